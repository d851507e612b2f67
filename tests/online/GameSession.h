#pragma once
#include <functional>
#include <string>
#include <vector>

// The real game, started as the runner starts it (engine services, a store file, the start-up
// scene) and stepped frame by frame, with every log line kept. Restart stops the game and starts it
// again on the same store file, as a player closing and reopening the game does.
class GameSession {
public:
    struct Setup {
        std::string storePath;
        std::string server; // host:port
        std::string platform = "STANDALONE_LINUX";
        bool offline = false;
    };

    explicit GameSession(Setup setup);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    void Start();
    void Stop();
    void Restart() {
        Stop();
        Start();
    }
    // Points the game (now and after a restart) at another server, as if it had been started
    // with that --server.
    void UseServer(const std::string& address);

    void Frames(int count);
    // A key pressed for one frame and released in the next.
    void PressKey(const std::string& keyName);
    // A pointer down at the centre of the visible widget KEY, held for `frames` frames, then up in
    // a frame of its own, as the runner's click and hold do; false when KEY is not visible.
    bool Hold(const std::string& key, int frames);
    bool Click(const std::string& key) { return Hold(key, 1); }
    // The pointer goes down on visible widget KEY and stays there (frames pass as the test runs
    // them) until PointerUp lets it go where it went down.
    bool PointerDown(const std::string& key);
    void PointerUp();
    // The text of input field KEY, typed as the runner's type does.
    bool Type(const std::string& key, const std::string& text);
    // Steps frames (waiting a little real time for the server between them) until `done` holds;
    // false when it did not within `seconds` of real time.
    // `seconds` of real time bound a hang only: a loaded two-core machine under the sanitizers is slow.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60);
    // Steps until a new log line starts with `prefix`.
    bool RunUntilLog(const std::string& prefix, double seconds = 60);

    const std::vector<std::string>& Log() const { return log_; }
    bool Logged(const std::string& prefix) const;
    int CountLogged(const std::string& prefix) const;
    void ClearLog() { log_.clear(); }

private:
    Setup setup_;
    std::vector<std::string> log_;
    int listener_ = 0;
    float downX_ = 0, downY_ = 0;
    bool running_ = false;
};

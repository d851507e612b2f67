#pragma once
#include "engine/Input.h"

#include <regex>
#include <string>
#include <vector>

namespace engine {

// Plays a script in the headless runner, one command a line ('#' starts a comment). Before each
// frame it runs commands until one that lets frames pass, and hands over that frame's events.
class ScriptRunner {
public:
    // Reads the script; false with `error` set when the file cannot be read.
    bool Load(const std::string& path, std::string& error);
    void LoadText(const std::string& text);
    // The `option` lines at the top of a script (a recording's seed, size, platform, ...), as
    // command-line words that the options on the real command line override.
    static std::vector<std::string> ReadOptions(const std::string& path);
    // The `preset KEY VALUE` lines that follow them (a recording's store, VALUE as JSON): put
    // into the store before the game starts. False when a preset line is malformed.
    static bool ApplyPresets(const std::string& path, std::string& error);
    static bool HasPresets(const std::string& path);
    ~ScriptRunner();

    // Fills the events of the next frame. False when the run is over (see failed()).
    bool NextFrame(std::vector<InputEvent>& events);
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

private:
    struct Line {
        int number;
        std::string text;
    };
    bool runCommand(const Line& line, std::vector<InputEvent>& events);
    void fail(const Line& line, const std::string& message);
    void watchLog();

    std::vector<Line> lines_;
    size_t next_ = 0;
    long framesLeft_ = 0;
    double waitUntil_ = -1;
    std::vector<InputEvent> nextFrameEvents_;
    // expect-log
    bool expecting_ = false;
    std::string expectPattern_;
    std::regex expectRegex_;
    double expectDeadline_ = 0;
    Line expectLine_{0, ""};
    std::vector<std::string> newLines_;
    int listener_ = 0;
    bool failed_ = false, done_ = false;
    std::string failure_;
};

} // namespace engine

#pragma once
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Options.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes a session as a runner script: first the options that make it repeat (seed, size,
// platform, frame time) as `option` lines and the store it started from, then every frame's input
// events, the script commands that wrote the state directly, and each server answer in the frame
// it arrived in (the replay takes it from there instead of asking the server again).
class ReplayRecorder {
public:
    ~ReplayRecorder() { Close(); }
    bool Open(const std::string& path, const Options& options);
    void Frame(const std::vector<InputEvent>& events);
    // A command that changes the state before the next frame (set-int, type, ...), as its line.
    void Command(const std::string& line);
    // A server answer, arrived in the frame that is running.
    void Answer(const HttpRequest& request);
    void Close();

    // The script line of one event.
    static std::string EventLine(const InputEvent& event);
    // What a recording keeps of text typed into a password field: one character for each typed
    // one, so the field shows and limits the same, and nothing of the password itself. A replay
    // takes the server's answers from the recording, so it signs in without the password.
    static std::string SecretStandIn(std::string_view typed);
    // The script line of an answer. Session tokens in it are replaced by stand-ins whose check
    // values are the same, so a replay computes the same records without carrying the secret.
    static std::string AnswerLine(std::uint64_t number, long status, const std::string& error,
                                  const std::string& body);

private:
    void flushIdle();
    std::FILE* file_ = nullptr;
    long framesPending_ = 0;
};

} // namespace engine

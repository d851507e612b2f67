#pragma once
#include "engine/Input.h"
#include "engine/Options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// Writes a session as a runner script: first the options that make it repeat (seed, size,
// platform, frame time) as `option` lines, then every frame's input events.
class ReplayRecorder {
public:
    ~ReplayRecorder() { Close(); }
    bool Open(const std::string& path, const Options& options);
    void Frame(const std::vector<InputEvent>& events);
    void Close();

    // The script line of one event.
    static std::string EventLine(const InputEvent& event);

private:
    void flushIdle();
    std::FILE* file_ = nullptr;
    long framesPending_ = 0;
};

} // namespace engine

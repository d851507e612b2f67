#pragma once
#include <string>
#include <vector>

namespace engine {

// What a windowed run measured of itself, for the benchmark script: when frames were shown,
// how often the loop woke and stepped, how long the first frame took, and where memory went.
class FrameStats {
public:
    // A frame reached the screen (a still frame that was not sent again does not count).
    void Shown(double now);
    // One turn of the loop, with the logic steps it ran.
    void Turned(int steps);
    // The figures count from `now` on: frames, turns, steps and processor use before are left
    // out. Without it they count from the first frame shown.
    void Restart(double now);
    // One block of lines: frames shown, loop turns and logic steps, frame-time percentiles,
    // processor use while measured (start-up left out), the first frame's time since start, the
    // peak memory and a breakdown of what the engine holds.
    std::string Report(double now) const;

private:
    std::vector<double> shown_;
    long turns_ = 0, steps_ = 0;
    bool restarted_ = false;
    double from_ = -1;       // when measuring began: the restart, or the first frame shown
    double cpuAtFrom_ = 0;   // the process's processor seconds then
    double firstShown_ = -1; // the run's first frame, restart or not
};

} // namespace engine

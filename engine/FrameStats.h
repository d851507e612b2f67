#pragma once
#include <string>
#include <vector>

namespace engine {

// What a windowed run measured of itself, for the benchmark script: when frames were shown,
// how long the first took, and where memory went.
class FrameStats {
public:
    void Shown(double now);
    // One block of lines: frames, frames a second, frame-time percentiles, processor use while
    // frames were shown (start-up left out), the first frame's time since start, the peak memory
    // and a breakdown of what the engine holds.
    std::string Report(double now) const;

private:
    std::vector<double> shown_;
    double cpuAtFirst_ = 0; // the process's processor seconds when the first frame was shown
};

} // namespace engine

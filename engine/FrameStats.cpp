/*
 * Times a windowed run and prints the result as one block of text. The loop reports its turns and
 * the frames that reached the screen; counting begins at the first shown frame or at a restart,
 * and a negative from_ means it has not begun. Report leaves the gathered figures as they are and
 * derives rates and frame gaps from them, adding the processor time and memory read at the moment
 * of the call.
 */
#include "engine/FrameStats.h"

#include "engine/Audio.h"
#include "engine/FramePacer.h"
#include "engine/Graphics.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace engine {
namespace {
// Close enough to the process's start: statics are made before main.
const double processStart = SteadySeconds();

std::string mb(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
    return text;
}

// A line of /proc/self/status such as "VmHWM:  81234 kB", in bytes; 0 where there is none.
double statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon keeps a key from matching a longer one. atof skips the blanks and stops at the
    // unit: "VmHWM:  81234 kB" gives 81234 * 1024 = 83183616.
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) * 1024.0;
    return 0;
}
// Processor seconds of every thread of the process.
double cpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}
} // namespace

void FrameStats::Shown(double now) {
    if (firstShown_ < 0) firstShown_ = now;
    // After a Restart from_ is already set, so the next frame does not move the start.
    if (from_ < 0) {
        from_ = now;
        cpuAtFrom_ = cpuSeconds();
    }
    shown_.push_back(now);
}

void FrameStats::Turned(int steps) {
    // The loop reports a turn before it draws, so the turn that shows the very first frame is not
    // counted.
    if (from_ < 0) return;
    ++turns_;
    steps_ += steps;
}

void FrameStats::Restart(double now) {
    // Dropping the old times also keeps the gap across the restart out of the percentiles.
    // firstShown_ stays, as it belongs to the whole run.
    shown_.clear();
    turns_ = steps_ = 0;
    restarted_ = true;
    from_ = now;
    cpuAtFrom_ = cpuSeconds();
}

std::string FrameStats::Report(double now) const {
    std::string out;
    char line[256];
    std::vector<double> gaps;
    for (size_t i = 1; i < shown_.size(); ++i)
        gaps.push_back((shown_[i] - shown_[i - 1]) * 1000.0);
    std::sort(gaps.begin(), gaps.end());
    auto percentile = [&](double p) {
        if (gaps.empty()) return 0.0;
        // Nearest rank: with 10 gaps p50 takes index 4 and p99 index 9. The empty case has
        // returned already, since size() - 1 would wrap around.
        size_t at = std::min(gaps.size() - 1, static_cast<size_t>(std::ceil(p / 100.0 * gaps.size())) - 1);
        return gaps[at];
    };
    double measured = from_ < 0 ? 0 : now - from_;
    auto perSecond = [measured](double count) { return measured > 0 ? count / measured : 0.0; };
    std::snprintf(line, sizeof line, "frames shown: %zu in %.1f s, %.1f frames/s\n", shown_.size(), measured,
                  perSecond(static_cast<double>(shown_.size())));
    out += line;
    std::snprintf(line, sizeof line, "loop turns: %ld, %.1f a second; logic steps: %ld, %.1f a second\n",
                  turns_, perSecond(static_cast<double>(turns_)), steps_,
                  perSecond(static_cast<double>(steps_)));
    out += line;
    // upper_bound needs the sorted gaps and counts only those strictly above 20 ms.
    std::snprintf(line, sizeof line,
                  "frame time ms: p50 %.2f, p90 %.2f, p99 %.2f, max %.2f; over 20 ms: %zu\n", percentile(50),
                  percentile(90), percentile(99), gaps.empty() ? 0.0 : gaps.back(),
                  static_cast<size_t>(gaps.end() - std::upper_bound(gaps.begin(), gaps.end(), 20.0)));
    out += line;
    // Time is summed over all threads, so 3 processor seconds in 2 measured seconds print as 150
    // %.
    std::snprintf(line, sizeof line, "processor: %.1f %% of a core while %s\n",
                  measured > 0 ? (cpuSeconds() - cpuAtFrom_) / measured * 100.0 : 0.0,
                  restarted_ ? "measured" : "frames were shown");
    out += line;
    std::snprintf(line, sizeof line, "first frame shown: %.0f ms after start\n",
                  firstShown_ < 0 ? 0.0 : (firstShown_ - processStart) * 1000.0);
    out += line;
    out += "memory: peak " + mb(statusBytes("VmHWM")) + "; now " + mb(statusBytes("VmRSS")) + " (anonymous " +
           mb(statusBytes("RssAnon")) + ", files " + mb(statusBytes("RssFile")) + ", shared " +
           mb(statusBytes("RssShmem")) + "); textures " + mb(static_cast<double>(TextureBytes())) +
           ", renderer copies and frame " + mb(static_cast<double>(Graphics::RendererBytes())) +
           ", decoded sound " + mb(static_cast<double>(AudioClip::CachedBytes())) + "\n";
    return out;
}

} // namespace engine

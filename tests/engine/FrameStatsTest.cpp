#include "engine/FrameStats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string lineOf(const std::string& report, const std::string& start) {
    size_t at = report.find(start);
    if (at == std::string::npos) return {};
    return report.substr(at, report.find('\n', at) - at);
}

// Frames that reached the screen and turns of the loop are counted apart: a still screen turns
// and steps without showing anything.
TEST(FrameStats, CountsFramesShownApartFromLoopTurnsAndSteps) {
    engine::FrameStats stats;
    stats.Shown(10.0);
    for (int turn = 0; turn < 10; ++turn)
        stats.Turned(turn % 2);
    stats.Shown(10.5);
    std::string report = stats.Report(11.0);
    EXPECT_EQ(lineOf(report, "frames shown:"), "frames shown: 2 in 1.0 s, 2.0 frames/s");
    EXPECT_EQ(lineOf(report, "loop turns:"), "loop turns: 10, 10.0 a second; logic steps: 5, 5.0 a second");
}

// After a restart only what follows counts; the first frame's time stays the run's.
TEST(FrameStats, ARestartCountsFromThereOn) {
    engine::FrameStats stats;
    stats.Shown(1.0);
    stats.Turned(1);
    stats.Restart(2.0);
    stats.Turned(1);
    stats.Turned(0);
    std::string report = stats.Report(4.0);
    EXPECT_EQ(lineOf(report, "frames shown:"), "frames shown: 0 in 2.0 s, 0.0 frames/s");
    EXPECT_EQ(lineOf(report, "loop turns:"), "loop turns: 2, 1.0 a second; logic steps: 1, 0.5 a second");
    EXPECT_NE(lineOf(report, "processor:").find("while measured"), std::string::npos);
}

} // namespace

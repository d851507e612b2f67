#include "engine/FramePacer.h"
#include "engine/Options.h"

#include <gtest/gtest.h>

namespace {

using engine::FramePacer;
constexpr double step = 1.0 / 60;

// The loop's decisions at given moments: steps due, whether a frame is drawn, when it wakes.
TEST(FramePacer, StepsOnTimeDrawsOncePerStepAndSleepsBetween) {
    FramePacer pacer(step, 0, 10.0);
    EXPECT_EQ(pacer.StepsDue(10.0), 1); // the first step at once
    EXPECT_TRUE(pacer.ShouldDraw(10.0));
    pacer.Drew(10.001);
    // Woken early, or again before the next step: nothing to do, no second frame of one step.
    EXPECT_EQ(pacer.StepsDue(10.005), 0);
    EXPECT_FALSE(pacer.ShouldDraw(10.005));
    EXPECT_NEAR(pacer.NextWake(), 10.0 + step, 1e-9);
    EXPECT_EQ(pacer.StepsDue(10.0 + step), 1);
    EXPECT_TRUE(pacer.ShouldDraw(10.0 + step));
}

TEST(FramePacer, ALongStallCatchesUpAFewStepsThenDropsTheRest) {
    FramePacer pacer(step, 0, 0.0);
    EXPECT_EQ(pacer.StepsDue(0.0), 1);
    pacer.Drew(0.0);
    EXPECT_EQ(pacer.StepsDue(3 * step + 0.001), 3); // a late wake: the missed steps, one frame
    EXPECT_TRUE(pacer.ShouldDraw(3 * step + 0.001));
    pacer.Drew(3 * step + 0.002);
    EXPECT_EQ(pacer.StepsDue(2.0), FramePacer::MaxCatchUpSteps); // a two-second stall
    EXPECT_EQ(pacer.StepsDue(2.0), 0);                           // the rest is dropped
    EXPECT_LE(pacer.NextWake(), 2.0);                            // and a frame is owed at once
    pacer.Drew(2.0);
    EXPECT_NEAR(pacer.NextWake(), 2.0 + step, 1e-9);
}

// After a sleep past its steps the loop owes the game the time it slept (bounded), in one step,
// and the next step is due at once.
TEST(FramePacer, ResumingAfterASleepOwesTheSleptTimeAndStepsAtOnce) {
    FramePacer pacer(step, 0, 0.0);
    EXPECT_EQ(pacer.StepsDue(0.0), 1);
    pacer.Drew(0.0);
    EXPECT_NEAR(pacer.Resume(0.2, 0.5), 0.2 - step, 1e-9);
    EXPECT_EQ(pacer.StepsDue(0.2), 1);
    pacer.Drew(0.2);
    EXPECT_NEAR(pacer.NextWake(), 0.2 + step, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.Resume(0.2 + step / 2, 0.5), 0) << "woken before the next step";
    EXPECT_DOUBLE_EQ(pacer.Resume(5.0, 0.5), 0.5) << "a long absence is not made up";
}

TEST(FramePacer, ACapDrawsLessOftenThanTheStepsRun) {
    FramePacer pacer(step, 30, 0.0);
    int frames = 0;
    for (int i = 0; i < 60; ++i) {
        double now = i * step;
        pacer.StepsDue(now);
        if (pacer.ShouldDraw(now)) {
            ++frames;
            pacer.Drew(now);
        }
    }
    EXPECT_EQ(frames, 30);
}

// Frames are shown at a steady time after their step: the time the slowest recent one took (and
// a little), so a slow frame now and then is not late, and never more than half a step.
TEST(FramePacer, FramesAreShownAtASteadyTimeAfterTheirStep) {
    FramePacer pacer(step, 0, 0.0);
    for (int i = 0; i < 100; ++i) {
        pacer.StepsDue(i * step);
        pacer.Rendered(i % 25 == 0 ? 0.006 : 0.002); // a slow frame in 25
        pacer.Drew(i * step + 0.002);
    }
    EXPECT_NEAR(pacer.ShowAt() - pacer.LastStepDue(), 0.0065, 1e-9);
    for (int i = 100; i < 200; ++i) {
        pacer.StepsDue(i * step);
        pacer.Rendered(0.030); // every frame slower than a step
    }
    EXPECT_NEAR(pacer.ShowAt() - pacer.LastStepDue(), step / 2, 1e-9);
}

TEST(FramePacer, TheCapIsAnOption) {
    std::string error;
    auto options = engine::ParseOptions({"--max-fps", "30", "--frame-stats"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->maxFramesPerSecond, 30);
    EXPECT_TRUE(options->frameStats);
    for (const char* bad : {"-1", "fast", "5000"}) {
        EXPECT_FALSE(engine::ParseOptions({"--max-fps", bad}, error)) << bad;
        EXPECT_NE(error.find("--max-fps"), std::string::npos) << bad;
    }
}

} // namespace

/*
 * Steps a TitleRing by hand at sixty frames a second and checks its fade-in, the speed a drag
 * leaves it with and the signals for the whoosh and the trails. Step takes the frame time and the
 * pointer's state, and returns signals that belong to that one step, so a test has to look at each
 * result it cares about. A ring turns only after BeginFadeIn, which is why the drag tests start
 * with a very short fade.
 */
#include "menus/TitleRing.h"

#include <gtest/gtest.h>

using menus::TitleRing;

namespace {
constexpr float frame = 1.0f / 60.0f;

// Drags the pointer from `from` degrees by `step` degrees a frame for `frames` frames, then lets go.
TitleRing::StepResult Drag(TitleRing& ring, float from, float step, int frames) {
    // The flags stand for held, pressed in this frame and released in this frame; the last value
    // is the pointer's angle in degrees.
    ring.Step(frame, {true, true, false, from});
    float angle = from;
    for (int i = 0; i < frames; ++i) {
        angle += step;
        ring.Step(frame, {true, false, false, angle});
    }
    return ring.Step(frame, {false, false, true, angle + step});
}
} // namespace

TEST(TitleRing, FadesInOverOneAndAHalfSecondsWhileSpeedingUp) {
    TitleRing ring;
    ring.BeginFadeIn(1.5f);
    // 45 frames are 0.75 s, half the fade: alpha is 0.5 and the speed 15 of the final 30.
    for (int i = 0; i < 45; ++i)
        ring.Step(frame, {});
    EXPECT_NEAR(ring.Alpha(), 0.5f, 0.01f);
    EXPECT_NEAR(ring.rotationSpeed(), 15, 0.3f);
    // This makes 91 frames, one more than the 90 in 1.5 s, so rounding cannot leave the fade
    // unfinished.
    for (int i = 0; i < 46; ++i)
        ring.Step(frame, {});
    EXPECT_EQ(ring.stage(), TitleRing::Stage::Spinning);
    EXPECT_FLOAT_EQ(ring.Alpha(), 1);
    EXPECT_FLOAT_EQ(ring.rotationSpeed(), 30);
    // A second showing fades in again from nothing.
    ring.SetIdle();
    ring.BeginFadeIn(1.5f);
    ring.Step(frame, {});
    EXPECT_LT(ring.Alpha(), 0.02f);
}

TEST(TitleRing, AFastReleaseWhooshesAndTrailsUntilTheRingSlowsBelowTheLimit) {
    TitleRing ring;
    // The fade is shorter than one frame, so a single step completes it.
    ring.BeginFadeIn(0.01f);
    ring.Step(frame, {});
    const TitleRing::StepResult release = Drag(ring, 10, 20, 10); // 20° a frame: 1200 °/s
    EXPECT_TRUE(release.whoosh);
    EXPECT_NEAR(ring.rotationSpeed(), 1200, 1);
    int frames = 0;
    // The trails may start with the release or in a later step, so both are collected.
    bool started = release.startTrails, stopped = false;
    while (!stopped && frames < 600) {
        const auto result = ring.Step(frame, {});
        started = started || result.startTrails;
        stopped = result.stopTrails;
        ++frames;
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(stopped);
    EXPECT_NEAR(frames * frame, 200.0f / 60.0f, 0.05f); // 1200 → 1000 at 60 °/s²
    EXPECT_FALSE(ring.emittingVoid());
}

TEST(TitleRing, ASlowReleaseKeepsQuiet) {
    TitleRing ring;
    ring.BeginFadeIn(0.01f);
    ring.Step(frame, {});
    const auto release = Drag(ring, 0, 1, 10); // 60 °/s
    EXPECT_FALSE(release.whoosh);
    EXPECT_FALSE(release.startTrails);
    EXPECT_EQ(ring.stage(), TitleRing::Stage::Spun);
}

TEST(TitleRing, DraggingAcrossTheHalfTurnLineMeasuresTheShorterArc) {
    TitleRing ring;
    ring.BeginFadeIn(0.01f);
    ring.Step(frame, {});
    ring.Step(frame, {true, true, false, 179});
    ring.Step(frame, {true, false, false, -179}); // two degrees on, not 358 back
    const auto release = ring.Step(frame, {false, false, true, -177});
    // Two degrees in a frame are 2 x 60 = 120 °/s. The long way round would give 358 x 60 = 21480
    // and a whoosh.
    EXPECT_NEAR(ring.rotationSpeed(), 120, 0.5f);
    EXPECT_FALSE(release.whoosh);
}

TEST(TitleRing, DoesNotTurnBeforeTheAnimationStarts) {
    TitleRing ring;
    ring.Step(frame, {true, true, false, 90});
    EXPECT_EQ(ring.angle(), 0);
    EXPECT_EQ(ring.stage(), TitleRing::Stage::Idle);
}

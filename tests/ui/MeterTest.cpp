/*
 * Tests the meter's arithmetic without a scene: MeterFill moves a percentage over time, and
 * MeterLayoutFor turns a percentage into mask and fill positions. Time passes only through
 * Advance, so each test picks its own frame length.
 */
#include "ui/MeterFill.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(MeterFill, SetPercentageClamps) {
    MeterFill fill;
    fill.SetPercentage(1.4f);
    EXPECT_FLOAT_EQ(fill.Percentage(), 1);
    fill.SetPercentage(-0.2f);
    EXPECT_FLOAT_EQ(fill.Percentage(), 0);
}

TEST(MeterFill, ZeroSpeedJumps) {
    MeterFill fill;
    fill.SlidePercentage(0.5f, 0);
    EXPECT_FLOAT_EQ(fill.Percentage(), 0.5f);
    EXPECT_EQ(fill.RunningRoutines(), 0);
}

TEST(MeterFill, SlidesAtItsSpeedAndLandsExactlyOnTheTarget) {
    MeterFill fill;
    fill.SlidePercentage(1, 2);
    int frames = 0;
    // The cap of 1000 frames ends the loop even if a slide fails to finish.
    while (fill.RunningRoutines() > 0 && frames < 1000) {
        fill.Advance(1.0f / 60.0f);
        ++frames;
        if (fill.RunningRoutines() > 0) {
            EXPECT_LT(fill.Percentage(), 1);
        }
    }
    EXPECT_EQ(fill.Percentage(), 1.0f);
    EXPECT_NEAR(frames, 30, 1); // half a second
}

TEST(MeterFill, SlidesDownwardAndNeverBelowEmpty) {
    MeterFill fill;
    fill.SetPercentage(0.3f);
    fill.SlidePercentage(-0.5f, 1);
    // The target of -0.5 counts as 0. The slide needs 0.3 seconds at speed 1, and the loop grants
    // 5.
    for (int i = 0; i < 100; ++i)
        fill.Advance(0.05f);
    EXPECT_EQ(fill.Percentage(), 0.0f);
    EXPECT_EQ(fill.RunningRoutines(), 0);
}

TEST(MeterFill, ASecondSlideWhileOneRunsStepsTwicePerFrame) {
    MeterFill fill;
    fill.SlidePercentage(1, 1);
    fill.Advance(0.1f);
    EXPECT_NEAR(fill.Percentage(), 0.1f, 1e-6);
    fill.SlidePercentage(1, 1);
    fill.Advance(0.1f);
    // Both slides step in the second frame: 0.1 + 2 * 0.1 = 0.3.
    EXPECT_NEAR(fill.Percentage(), 0.3f, 1e-6);
}

TEST(MeterLayout, BarShowsFromTheLeftRoundFromTheBottom) {
    const Vec2 size{200, 40};
    const MeterLayout bar = MeterLayoutFor("BAR", size, 0.25f);
    EXPECT_EQ(bar.maskSize, (Vec2{50, 40}));
    // mask spans from the meter's left edge to a quarter of its width
    EXPECT_FLOAT_EQ(bar.maskPosition.x - bar.maskSize.x / 2, -100);
    // Positions are centres relative to the meter's centre: a mask 50 wide at x = -75 spans -100
    // to -50.
    EXPECT_FLOAT_EQ(bar.maskPosition.x + bar.maskSize.x / 2, -50);
    const MeterLayout round = MeterLayoutFor("CIRCLE", {80, 80}, 0.25f);
    EXPECT_EQ(round.maskSize, (Vec2{80, 80}));
    // mask top sits a quarter up the meter; the fill stays where the meter is
    EXPECT_FLOAT_EQ(round.maskPosition.y + 40, -20);
    // The mask sits at y = -60, so the fill inside it needs +60 to stay on the meter's centre.
    EXPECT_FLOAT_EQ(round.maskPosition.y + round.fillPosition.y, 0);
}

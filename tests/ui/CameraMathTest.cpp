/*
 * Tests the arithmetic beneath the camera manager without a scene: the flower zoom's destination,
 * the glide towards it, the cover's fade, the effects counter and the viewport conversion. The
 * glide and the fade are small state machines that are started once and then advanced by a frame
 * time until they report the end.
 */
#include "ui/CameraMath.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(FlowerZoom, PlantOfThreeAtSixtyPercentFramesFiveUnits) {
    // The size 3 at a share of 0.6 gives 3 / 0.6 = 5 units. At a distance of 6.4952 a 60-degree
    // view spans 2 * 6.4952 * tan 30 = 7.5 units, half as much again.
    const Vec3 d = FlowerZoomDestination(3, 0.6f, 60);
    EXPECT_FLOAT_EQ(d.x, -1000);
    EXPECT_NEAR(d.y, -998.75f, 1e-3);
    EXPECT_NEAR(d.z, -6.4952f, 1e-3);
}

TEST(CameraGlide, ReachesTheDestinationExactly) {
    CameraGlide glide;
    const Vec3 from{-1000, -997.5f, -10};
    const Vec3 to = FlowerZoomDestination(3, 0.6f, 60);
    // False means that there is a glide to run; a time of zero answers true, as the last line
    // shows.
    ASSERT_FALSE(glide.Start(from, to, 0.5f));
    Vec3 position = from;
    int frames = 0;
    for (;;) {
        const auto frame = glide.Advance(position, 1.0f / 60.0f);
        position = frame.position;
        ++frames;
        // Leaves before the strict bounds below, because the last frame lands on the destination
        // itself and would fail them.
        if (frame.finished) break;
        // moving monotonically toward the destination
        EXPECT_GT(position.z, from.z);
        EXPECT_LT(position.z, to.z);
    }
    // An exact comparison: the last step sets the destination instead of adding up to it.
    EXPECT_EQ(position, to);
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_TRUE(glide.Start(from, to, 0)); // no time: finished at once
}

TEST(CoverFade, FadeInRisesToOpaqueAndFadeOutEndsHidden) {
    CoverFade fade;
    CoverFade::Frame frame;
    // binary-exact times, so the frame count is not at the mercy of rounding
    fade.FadeIn(0.25f);
    std::vector<float> alphas;
    while (fade.Advance(0.0625f, frame))
        alphas.push_back(frame.alpha);
    // Four steps of 0.0625 fill the 0.25 s, but there are five alphas, because the first frame
    // shows the starting value before any time counts.
    EXPECT_EQ(alphas, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_FALSE(frame.hideCover);

    fade.FadeOut(0.25f);
    alphas.clear();
    while (fade.Advance(0.0625f, frame))
        alphas.push_back(frame.alpha);
    EXPECT_EQ(alphas, (std::vector<float>{1, 0.75f, 0.5f, 0.25f, 0}));
    EXPECT_FLOAT_EQ(alphas.back(), 0);
    // Only a fade-out asks for the cover to be hidden at its end; after the fade-in above the flag
    // was false.
    EXPECT_TRUE(frame.hideCover);
}

TEST(CoverFade, StopEndsAFadeAtOnce) {
    CoverFade fade;
    CoverFade::Frame frame;
    fade.FadeOut(0.15f);
    fade.Advance(1.0f / 60, frame);
    fade.Stop();
    EXPECT_FALSE(fade.Advance(1.0f / 60, frame));
}

TEST(EffectsCount, CameraStaysOnWhileAnyEffectNeedsIt) {
    EffectsCount count;
    // Add answers true only on going from 0 to 1, and Remove only on going from 1 to 0, the two
    // moments when the camera has to be switched.
    EXPECT_TRUE(count.Add());
    EXPECT_FALSE(count.Add());
    EXPECT_FALSE(count.Remove());
    EXPECT_TRUE(count.Remove());
    EXPECT_EQ(count.Count(), 0);
}

TEST(ViewportToCanvas, CentreIsOriginCornersAreHalfTheCanvas) {
    const Vec2 canvas{1066.6667f, 600};
    EXPECT_EQ(ViewportToCanvas({0.5f, 0.5f}, canvas), (Vec2{0, 0}));
    const Vec2 corner = ViewportToCanvas({1, 0}, canvas);
    // (1 - 0.5) * 1066.67 = 533.33 across and (0 - 0.5) * 600 = -300 down, so viewport y 0 is the
    // bottom edge.
    EXPECT_NEAR(corner.x, 533.333f, 1e-3);
    EXPECT_FLOAT_EQ(corner.y, -300);
}

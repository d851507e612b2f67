/*
 * Runs trail and line renderers through fixture frames and checks which points they keep, how
 * width and colour change along them, and what vertices they draw. A typical test builds a trail
 * with makeTrail, pushes its object along with move and reads the recorded points back. Recording
 * happens while frames run, so emitting and the active flag are set before the move they should
 * affect. The drawing tests call Draw themselves on a context that records the calls.
 */
#include "engine/Trail.h"
#include "EffectsFixture.h"

using engine::Color;
using engine::GameObject;
using engine::TrailRenderer;
using engine::Vec3;

namespace {

class TrailTest : public effects_test::EffectsTest {
protected:
    // With a threshold of 0.1, steps of 0.25 or 1 unit each record a point on their own frame.
    // Tests that must not lose points to ageing pass 10 seconds, longer than they run.
    TrailRenderer* makeTrail(float seconds = 0.5f) {
        auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
        trail->time = seconds;
        trail->minVertexDistance = 0.1f;
        return trail;
    }
    // Moves the trail's object by `step` every frame for `count` frames.
    void move(TrailRenderer* trail, Vec3 step, int count) {
        // The step comes before the frame, so the first point lies one step from the start and not
        // at the origin.
        for (int i = 0; i < count; ++i) {
            trail->transform().Translate(step);
            Frames(1);
        }
    }
};

TEST_F(TrailTest, RecordsAPointEachTimeTheObjectMovesFarEnough) {
    auto* trail = makeTrail(10);
    move(trail, {0.25f, 0, 0}, 8);
    EXPECT_EQ(trail->positionCount(), 8);
    EXPECT_EQ(trail->GetPosition(0), Vec3(0.25f, 0, 0));
    EXPECT_EQ(trail->GetPosition(7), Vec3(2, 0, 0));
    // Small steps add a point only once they add up to the minimum distance.
    move(trail, {0.03f, 0, 0}, 3);
    // Three steps make 0.09, short of 0.1; the fourth makes 0.12 and adds the ninth point.
    EXPECT_EQ(trail->positionCount(), 8);
    move(trail, {0.03f, 0, 0}, 1);
    EXPECT_EQ(trail->positionCount(), 9);
}

TEST_F(TrailTest, PointsAgeOutAfterTheTrailTime) {
    auto* trail = makeTrail(0.5f);
    move(trail, {1, 0, 0}, 20);
    EXPECT_EQ(trail->positionCount(), 20);
    // Resting: no new points, and each old one goes 0.5 s after it was made.
    Frames(20);
    // Point n is made on frame n, and 30 frames fill the half second. At frame 40, points 1 to 10
    // are at least 30 frames old and gone, so the oldest one left is at x = 11.
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_EQ(trail->GetPosition(0), Vec3(11, 0, 0));
    Frames(11);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, NotEmittingAddsNothingAndClearForgetsEverything) {
    auto* trail = makeTrail(10);
    move(trail, {1, 0, 0}, 5);
    trail->emitting = false;
    move(trail, {1, 0, 0}, 5);
    EXPECT_EQ(trail->positionCount(), 5);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    move(trail, {1, 0, 0}, 1);
    EXPECT_EQ(trail->positionCount(), 1);
    // Five recorded steps, five unrecorded ones and one more put the object at 11.
    EXPECT_EQ(trail->GetPosition(0), Vec3(11, 0, 0));
}

TEST_F(TrailTest, InactiveTrailsDoNotRecord) {
    auto* trail = makeTrail(10);
    trail->gameObject().SetActive(false);
    move(trail, {1, 0, 0}, 5);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, WidthAndColourRunFromHeadToTail) {
    auto* trail = makeTrail();
    trail->SetWidths(0.15f, 0);
    trail->SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    EXPECT_FLOAT_EQ(trail->startWidth(), 0.15f);
    EXPECT_FLOAT_EQ(trail->endWidth(), 0);
    EXPECT_FLOAT_EQ(trail->WidthAt(0.5f), 0.075f);
    // A quarter of the way from head to tail, red has gone from 1 to 0.75, blue from 0 to 0.25 and
    // alpha from 1 to 0.75.
    EXPECT_EQ(trail->ColorAt(0.25f), Color(0.75f, 0, 0.25f, 0.75f));
    trail->material.color = {1, 1, 1, 0.5f};
    EXPECT_FLOAT_EQ(trail->ColorAt(0).a, 0.5f);
}

TEST_F(TrailTest, DrawsAStripThatNarrowsAndFadesTowardsTheTail) {
    auto* camera = OrthoCamera(); // 72 pixels per unit
    auto* trail = makeTrail(10);
    trail->SetWidths(1, 0);
    trail->SetColors({1, 1, 1, 1}, {1, 1, 1, 0});
    move(trail, {1, 0, 0}, 4); // points at x = 1..4, the head at 4
    effects_test::RecordingDrawContext context(camera);
    trail->Draw(context);
    ASSERT_EQ(context.calls.size(), 1u);
    const auto& v = context.calls[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    // Each point gives two vertices, and the three gaps between four points take two triangles
    // each: 3 * 6 indices.
    EXPECT_EQ(context.calls[0].indices.size(), 18u);
    EXPECT_NE(context.calls[0].texture, 0) << "plain colour through a white texture: no blending surfaces";
    // Head first: full width across, opaque; tail: no width, clear.
    EXPECT_NEAR(v[1].position.y - v[0].position.y, 72, 0.01f);
    EXPECT_NEAR(v[0].position.x, 640 + 4 * 72, 0.01f);
    EXPECT_FLOAT_EQ(v[0].color.a, 1);
    // The second point is a third of the way down the trail, so 2/3 of the 72 pixels remain.
    EXPECT_NEAR(v[3].position.y - v[2].position.y, 48, 0.01f);
    EXPECT_NEAR(v[7].position.y - v[6].position.y, 0, 0.01f);
    EXPECT_FLOAT_EQ(v[7].color.a, 0);
}

TEST_F(TrailTest, CopiesRecordOnce) {
    auto* trail = makeTrail(10);
    GameObject* copy = GameObject::Copy(trail->gameObject());
    Frames(1);
    std::vector<engine::TrailRecorder*> recorders;
    copy->GetComponentsInChildren(recorders);
    EXPECT_EQ(recorders.size(), 1u);
    auto* copied = copy->GetComponent<TrailRenderer>();
    // Clear drops whatever the copy has recorded so far, so the three moves below must give
    // exactly three points.
    copied->Clear();
    for (int i = 0; i < 3; ++i) {
        copy->transform().Translate({1, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(copied->positionCount(), 3);
}

TEST_F(TrailTest, LineRendererDrawsItsPointsInTheObjectsSpace) {
    auto* camera = OrthoCamera();
    auto* line = GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    line->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    line->useWorldSpace = false;
    line->loop = true;
    line->SetWidths(0.5f, 0.5f);
    line->transform().SetPosition({2, 0, 0});
    effects_test::RecordingDrawContext context(camera);
    line->Draw(context);
    ASSERT_EQ(context.calls.size(), 1u);
    const auto& v = context.calls[0].vertices;
    ASSERT_EQ(v.size(), 8u) << "closed: back to the first point";
    // The middle of the first vertex pair lies on the line itself: local x 0 plus the object's 2
    // units, 144 pixels right of 640.
    EXPECT_NEAR((v[0].position.x + v[1].position.x) / 2, 640 + 2 * 72, 0.01f);
}

} // namespace

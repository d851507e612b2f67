/*
 * Tests drawer movement and placement as plain arithmetic, with no widgets. DrawerGeometryFor
 * turns a corner code, a slide direction, an offset, a size and a gutter into open and closed
 * positions; DrawerSlide then moves between two such positions and reports each frame's
 * displacement, which is what the children have to be moved by. A slide must be initialized first,
 * and it starts out open. The tests insist on exact end positions, because the slide's state
 * depends on them.
 */
#include "ui/DrawerGeometry.h"
#include "ui/DrawerSlide.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Runs frames until the slide ends; answers the total displacement and the frame count.
std::pair<Vec2, int> RunSlide(DrawerSlide& slide, float frame = kFrame) {
    Vec2 total;
    int frames = 0;
    // The cap of 1000 frames turns a slide that never ends into a failed check instead of a hang.
    while (slide.IsMoving() && frames < 1000) {
        total = total + slide.Advance(frame).displacement;
        ++frames;
    }
    return {total, frames};
}
} // namespace

TEST(DrawerSlide, OpensFromClosedInAboutPointOneFiveSecondsAndLandsExactly) {
    DrawerSlide slide;
    slide.Initialize({-10, -10}, {-160, -10}, 0.15f);
    // A newly initialized slide is open, so it has to be hidden before there is anything to open.
    slide.Hide();
    EXPECT_FALSE(slide.IsOpen());
    ASSERT_TRUE(slide.Open());
    const auto [moved, frames] = RunSlide(slide);
    EXPECT_EQ(slide.Position(), (Vec2{-10, -10}));
    // The displacements add up to open minus closed, -10 - (-160) = 150, so children moved by them
    // end up where the drawer does.
    EXPECT_NEAR(moved.x, 150, 1e-4);
    EXPECT_NEAR(frames, 9, 1); // 0.15 s of 1/60 s frames
    EXPECT_TRUE(slide.IsOpen());
}

TEST(DrawerSlide, SecondOpenAndCloseDuringASlideAreIgnored) {
    DrawerSlide slide;
    slide.Initialize({0, 0}, {-100, 0}, 0.15f);
    slide.Hide();
    EXPECT_TRUE(slide.Open());
    slide.Advance(kFrame);
    // Calls made during a slide are dropped, not queued: the slide ends open although Close was
    // called after Open.
    EXPECT_FALSE(slide.Open());
    EXPECT_FALSE(slide.Close());
    RunSlide(slide);
    EXPECT_EQ(slide.Position(), (Vec2{0, 0}));
    EXPECT_TRUE(slide.IsOpen());
}

TEST(DrawerSlide, OpeningAnOpenDrawerDoesNotOvershoot) {
    DrawerSlide slide;
    slide.Initialize({0, 0}, {-100, 0}, 0.15f);
    EXPECT_FALSE(slide.Open());
    // The refused call starts no movement, so advancing yields a zero displacement.
    EXPECT_EQ(slide.Advance(kFrame).displacement, (Vec2{}));
    EXPECT_EQ(slide.Position(), (Vec2{0, 0}));
}

TEST(DrawerSlide, LastFrameCoversWhatIsLeftEvenWithLongFrames) {
    DrawerSlide slide;
    slide.Initialize({0, 0}, {0, -90}, 0.15f);
    ASSERT_TRUE(slide.Close());
    // The speed is 90 / 0.15 = 600 units a second, so 0.1 s covers 60. Another full step would
    // overshoot by 30, so the second one is cut to the 30 that are left.
    auto step = slide.Advance(0.1f);
    EXPECT_FALSE(step.finished);
    EXPECT_NEAR(step.displacement.y, -60, 1e-4);
    step = slide.Advance(0.1f);
    EXPECT_TRUE(step.finished);
    EXPECT_NEAR(step.displacement.y, -30, 1e-4);
    EXPECT_EQ(slide.Position(), (Vec2{0, -90}));
}

TEST(DrawerSlide, HideAndShowJumpOnlyFromTheOtherState) {
    DrawerSlide slide;
    slide.Initialize({5, 5}, {-95, 5}, 0.15f);
    EXPECT_EQ(slide.Show(), (Vec2{}));
    // Hide returns the jump from open to closed, -95 - 5 = -100, for the caller to apply to the
    // children. A repeated Hide returns zero, so they are not shifted twice.
    EXPECT_EQ(slide.Hide(), (Vec2{-100, 0}));
    EXPECT_EQ(slide.Hide(), (Vec2{}));
    // A child added while the drawer is closed needs the same jump; once the drawer is open the
    // offset is zero.
    EXPECT_EQ(slide.ChildOffsetOnAdd(), (Vec2{-100, 0}));
    EXPECT_EQ(slide.Show(), (Vec2{100, 0}));
    EXPECT_EQ(slide.ChildOffsetOnAdd(), (Vec2{}));
}

// The code and the slide direction vary by row, while the offset, size and gutter are fixed in the
// test body.
struct DrawerCase {
    const char* code;
    const char* slide;
    DrawerGeometry expected;
};

class DrawerGeometryTable : public testing::TestWithParam<DrawerCase> {};

TEST_P(DrawerGeometryTable, FollowsCodeAndSlide) {
    const DrawerCase c = GetParam();
    // offset (3, 4), w 150, h 200, gutter 20
    const DrawerGeometry g = DrawerGeometryFor(c.code, c.slide, {3, 4}, 150, 200, 20);
    EXPECT_EQ(g.pivot, c.expected.pivot) << c.code << " " << c.slide;
    EXPECT_EQ(g.openPosition, c.expected.openPosition) << c.code << " " << c.slide;
    EXPECT_EQ(g.closePosition, c.expected.closePosition) << c.code << " " << c.slide;
    EXPECT_EQ(g.size, c.expected.size) << c.code << " " << c.slide;
}

// Expected values are pivot, open position, closed position and size. For "LL" sliding
// horizontally the open x is 3 - 10 = -7, the closed x is -7 - (150 + 20) = -177, and the size is
// 150 + 20 + 10 = 180 by 200 + 10 = 210. The last four rows are pairs with no special placement:
// the offset and size are used as given, and the closed position is the offset minus the whole
// size, (3 - 150, 4 - 200) = (-147, -196).
INSTANTIATE_TEST_SUITE_P(
    Codes, DrawerGeometryTable,
    testing::Values(DrawerCase{"LL", "HORIZONTAL", {{0, 0}, {-7, -6}, {-177, -6}, {180, 210}}},
                    DrawerCase{"LR", "HORIZONTAL", {{1, 0}, {13, -6}, {183, -6}, {160, 210}}},
                    DrawerCase{"LR", "VERTICAL", {{1, 0}, {13, -6}, {-7, -206}, {160, 210}}},
                    DrawerCase{"UR", "HORIZONTAL", {{1, 1}, {13, 14}, {183, 14}, {160, 190}}},
                    DrawerCase{"UR", "VERTICAL", {{1, 1}, {13, 14}, {33, 214}, {160, 190}}},
                    DrawerCase{"UL", "VERTICAL", {{0, 1}, {-7, 14}, {13, 214}, {180, 190}}},
                    DrawerCase{"LL", "VERTICAL", {{0, 0}, {3, 4}, {-147, -196}, {150, 200}}},
                    DrawerCase{"UL", "HORIZONTAL", {{0, 1}, {3, 4}, {-147, -196}, {150, 200}}},
                    DrawerCase{"UC", "VERTICAL", {{0, 0}, {3, 4}, {-147, -196}, {150, 200}}},
                    DrawerCase{"CENTER", "HORIZONTAL", {{0, 0}, {3, 4}, {-147, -196}, {150, 200}}}));

TEST(DrawerGeometry, ChildOfClosedLeftDrawerMovesByWidthPlusGutter) {
    const float gutter = 66.5f;
    // Joins both halves: the geometry's two positions go straight into the slide, and the child
    // offset is their difference, -(150 + 66.5) = -216.5.
    const DrawerGeometry g = DrawerGeometryFor("LL", "HORIZONTAL", {0, 0}, 150, 300, gutter);
    DrawerSlide slide;
    slide.Initialize(g.openPosition, g.closePosition, 0.15f);
    slide.Hide();
    EXPECT_FLOAT_EQ(slide.ChildOffsetOnAdd().x, -(150 + gutter));
    EXPECT_FLOAT_EQ(slide.ChildOffsetOnAdd().y, 0);
}

TEST(DrawerSlide, ASecondOpenAfterTheSlideDoesNothing) {
    DrawerSlide slide;
    // These coordinates have no exact binary form, and frames of 1/61 s do not divide 0.15 s
    // evenly, so adding up steps would miss the end slightly. The position must still equal the
    // open one exactly, or a second Open could start another slide.
    slide.Initialize({0.1f, 0.3f}, {-149.7f, 0.3f}, 0.15f);
    slide.Hide();
    slide.Open();
    RunSlide(slide, 1.0f / 61.0f);
    EXPECT_EQ(slide.Position(), (Vec2{0.1f, 0.3f}));
    EXPECT_FALSE(slide.Open());
}

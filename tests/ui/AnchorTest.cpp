/*
 * Checks the pure layout functions that turn an anchor code, a position, a size and a gutter into
 * a box with pivot, anchored position and size. A table covers the general rule for widgets,
 * further tests compute the gutter from the screen size, and the last two cover sliders and scroll
 * panels, which treat some codes differently. No engine is started: each call depends on its
 * arguments alone.
 */
#include "ui/Anchor.h"

#include <gtest/gtest.h>

using namespace ui;

// The sign says which way the gutter pushes a box: +1 to the right for left-hand codes, -1 to the
// left for right-hand codes, 0 for centred ones.
struct AnchorCase {
    const char* code;
    Vec2 point;
    float insetSign;
};

class AnchorTable : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTable, PivotAndInsetFollowTheCode) {
    const AnchorCase c = GetParam();
    const float gutter = 66.5f;
    const BoxPlacement placed = PlaceByAnchor(c.code, {-20, 30}, {100, 50}, gutter);
    EXPECT_EQ(placed.pivot, c.point) << c.code;
    // With x at -20 and a gutter of 66.5, a left code gives 46.5, a right code -86.5 and a centred
    // one stays at -20. The gutter acts only sideways, so y keeps its 30 throughout.
    EXPECT_FLOAT_EQ(placed.anchoredPosition.x, -20 + c.insetSign * gutter) << c.code;
    EXPECT_FLOAT_EQ(placed.anchoredPosition.y, 30) << c.code;
    EXPECT_EQ(placed.size, (Vec2{100, 50}));
}

INSTANTIATE_TEST_SUITE_P(Codes, AnchorTable,
                         testing::Values(AnchorCase{"LL", {0, 0}, +1}, AnchorCase{"UL", {0, 1}, +1},
                                         AnchorCase{"LR", {1, 0}, -1}, AnchorCase{"UR", {1, 1}, -1},
                                         AnchorCase{"MR", {1, 0.5f}, -1}, AnchorCase{"ML", {0, 0.5f}, +1},
                                         AnchorCase{"UC", {0.5f, 1}, 0}, AnchorCase{"LC", {0.5f, 0}, 0},
                                         AnchorCase{"CENTER", {0.5f, 0.5f}, 0},
                                         // unknown codes, a listed code in lower case among them, centre
                                         AnchorCase{"ll", {0.5f, 0.5f}, 0}, AnchorCase{"", {0.5f, 0.5f}, 0},
                                         AnchorCase{"TOP", {0.5f, 0.5f}, 0}));

TEST(Gutter, ZeroUpTo16By9AndHalfTheExtraWidthBeyond) {
    EXPECT_FLOAT_EQ(GutterOffsetFor(1280, 720), 0);
    EXPECT_FLOAT_EQ(GutterOffsetFor(1920, 1080), 0);
    // A 4:3 screen is narrower than the widest layout, and the result stops at zero instead of
    // going negative.
    EXPECT_FLOAT_EQ(GutterOffsetFor(1024, 768), 0);
    EXPECT_FLOAT_EQ(GutterOffsetFor(720, 1280), 0); // portrait
    // At 2:1 the canvas is 1200 by 600 and the 16:9 frame 1066.7 wide. The 133.3 left over are
    // split between the two sides.
    EXPECT_NEAR(GutterOffsetFor(2000, 1000), 66.6667f, 1e-3);
    // 2560x1080: canvas 1422.2 wide, frame 1066.7: 177.8 each side
    EXPECT_NEAR(GutterOffsetFor(2560, 1080), 177.7778f, 1e-2);
}

TEST(Gutter, LeftWidgetAtZeroSitsInsideTheFrameOnAWideScreen) {
    const float gutter = GutterOffsetFor(2000, 1000);
    const Vec2 canvas = CanvasSizeFor(2000, 1000);
    EXPECT_FLOAT_EQ(canvas.y, 600);
    EXPECT_FLOAT_EQ(canvas.x, 1200);
    // the frame is 1066.7 wide, centred: its left edge is the gutter
    EXPECT_NEAR((canvas.x - 600 * kWidestLayoutRatio) / 2, gutter, 1e-3);
    EXPECT_NEAR(PlaceByAnchor("LL", {0, 0}, {10, 10}, gutter).anchoredPosition.x, 66.667f, 1e-3);
    // Centred codes ignore the gutter, because the middle of the frame is also the middle of the
    // canvas.
    EXPECT_FLOAT_EQ(PlaceByAnchor("LC", {0, 0}, {10, 10}, gutter).anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(PlaceByAnchor("UC", {5, 0}, {10, 10}, gutter).anchoredPosition.x, 5);
}

TEST(SliderPlacement, KnowsNoUpperCentre) {
    // UC, which widgets place at the upper centre, falls back to the middle pivot here, and
    // neither the position nor the gutter shifts it. Side codes keep their inset: LR at -10 with a
    // gutter of 30 gives -40.
    const BoxPlacement slider = PlaceSlider("UC", {10, -40}, {200, 20}, 30);
    EXPECT_EQ(slider.pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(slider.anchoredPosition, (Vec2{10, -40}));
    EXPECT_EQ(PlaceSlider("LR", {-10, 0}, {1, 1}, 30).anchoredPosition, (Vec2{-40, 0}));
}

TEST(ScrollPanelPlacement, SideCodesWidenOverTheGutterWithoutInset) {
    const float gutter = GutterOffsetFor(2000, 1000);
    const BoxPlacement ur = PlaceScrollPanel("UR", {-20, -30}, {400, 300}, gutter);
    EXPECT_EQ(ur.pivot, (Vec2{1, 1}));
    // The panel grows by the gutter, 400 + 66.667, while its position stays as given. A widget
    // with the same code would move inwards and keep its width.
    EXPECT_NEAR(ur.size.x, 466.667f, 1e-3);
    EXPECT_FLOAT_EQ(ur.size.y, 300);
    EXPECT_EQ(ur.anchoredPosition, (Vec2{-20, -30}));
    // Centred panels get no extra width.
    EXPECT_FLOAT_EQ(PlaceScrollPanel("UC", {}, {400, 300}, gutter).size.x, 400);
    EXPECT_EQ(PlaceScrollPanel("CENTER", {}, {400, 300}, gutter).pivot, (Vec2{0.5f, 0.5f}));
    // an unknown code anchors at the lower left, not the centre
    const BoxPlacement unknown = PlaceScrollPanel("middle", {}, {400, 300}, gutter);
    EXPECT_EQ(unknown.pivot, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(unknown.size.x, 400);
}

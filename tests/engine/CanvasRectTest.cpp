/*
 * Checks how anchors, pivots, offsets and scale become rectangles, in canvas units and in screen
 * pixels. The tests set layout fields and read the result at once without stepping a frame, so a
 * rectangle must follow from the values at the time it is asked for. Both kinds of coordinates
 * have their origin in the lower left here.
 */
#include "CanvasFixture.h"
#include "engine/UiImage.h"

using namespace engine;

namespace {

void expectRect(const CanvasRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

class CanvasRectTest : public CanvasFixture {};

TEST_F(CanvasRectTest, CanvasIs600UnitsHighAndFollowsTheAspect) {
    EXPECT_FLOAT_EQ(canvas->size().y, 600);
    EXPECT_NEAR(canvas->size().x, 1066.667f, 1e-2f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.2f);
    // The height stays 600, so the scale becomes 1080 / 600 = 1.8 and the width 2560 / 1.8 =
    // 1422.222. The pixel 1280 is then unit 711.111.
    Device::SetScreenSize(2560, 1080);
    EXPECT_NEAR(canvas->size().x, 1422.222f, 1e-2f);
    EXPECT_NEAR(canvas->ScreenToCanvas({1280, 540}).x, 711.111f, 1e-2f);
    EXPECT_FLOAT_EQ(canvas->CanvasToScreen({0, 300}).y, 540);
}

TEST_F(CanvasRectTest, AnchorsAndPivotsPlaceTheBox) {
    struct Case {
        Vec2 anchor;
        Vec2 position;
        float x, y;
    } cases[] = {
        {{0, 0}, {10, 20}, 10, 20},                 // lower left
        {{1, 1}, {-20, -20}, 1066.667f - 120, 530}, // upper right: its corner 20 in from the frame's
        {{0.5f, 0.5f}, {0, 0}, 533.333f - 50, 275},
        {{0.5f, 0}, {0, 5}, 533.333f - 50, 5},
    };
    for (const Case& c : cases) {
        UiRect* rect = UiFactory::CreateElement("box", *root);
        rect->SetAnchor(c.anchor);
        // With pivot equal to anchor, the box is offset from the frame by matching points. In the
        // upper right its corner is at 600 - 20 = 580, so its lower edge is at 530.
        rect->pivot = c.anchor;
        rect->anchoredPosition = c.position;
        rect->sizeDelta = {100, 50};
        expectRect(rect->canvasRect(), c.x, c.y, 100, 50);
    }
}

TEST_F(CanvasRectTest, StretchedChildrenFollowTheirParentAndScale) {
    UiRect* parent = UiFactory::CreateElement("panel", *root);
    parent->SetAnchor({0, 0});
    parent->pivot = {0, 0};
    parent->anchoredPosition = {100, 100};
    parent->sizeDelta = {200, 100};
    UiRect* child = UiFactory::CreateElement("fill", parent->transform());
    child->anchorMin = {0, 0};
    child->anchorMax = {0.5f, 1};
    // The anchors span half the parent's width and all its height, 100 x 100 units, and sizeDelta
    // is added to that, giving 90 x 90.
    child->sizeDelta = {-10, -10};
    child->pivot = {0, 0};
    child->anchoredPosition = {5, 5};
    expectRect(child->canvasRect(), 105, 105, 90, 90);
    EXPECT_EQ(child->size(), (Vec2{90, 90}));
    // Sets the final size, not the difference from the anchors' span.
    child->SetSize({50, 20});
    expectRect(child->canvasRect(), 105, 105, 50, 20);

    // The parent's scale (about its pivot) reaches its children.
    parent->transform().SetLocalScale({2, 2, 1});
    // The pivot is the lower-left corner, which therefore stays put, while the child's offset of 5
    // doubles to 10 along with its size.
    expectRect(parent->canvasRect(), 100, 100, 400, 200);
    expectRect(child->canvasRect(), 110, 110, 100, 40);
}

TEST_F(CanvasRectTest, ScreenRectAndVisibility) {
    UiRect* rect = UiFactory::CreateElement("box", *root);
    rect->SetAnchor({0, 0});
    rect->pivot = {0, 0};
    rect->anchoredPosition = {100, 50};
    rect->sizeDelta = {100, 100};
    PixelRect screen = rect->ScreenRect();
    EXPECT_FLOAT_EQ(screen.x, 120);
    EXPECT_FLOAT_EQ(screen.y, 60);
    EXPECT_FLOAT_EQ(screen.w, 120);
    ASSERT_TRUE(rect->VisibleScreenRect());

    rect->anchoredPosition = {-150, 50}; // wholly off the left edge
    EXPECT_FALSE(rect->VisibleScreenRect());
    // Brought back into view first, so that only the inactive object can be the reason for the
    // next result; the same goes for reactivating it before the canvas is switched off.
    rect->anchoredPosition = {100, 50};
    rect->gameObject().SetActive(false);
    EXPECT_FALSE(rect->VisibleScreenRect());
    rect->gameObject().SetActive(true);
    canvas->gameObject().SetActive(false);
    EXPECT_FALSE(rect->VisibleScreenRect());
}

} // namespace

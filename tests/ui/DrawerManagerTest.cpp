/*
 * Checks drawers together with the widgets they carry. A drawer starts closed, and adding a child
 * shifts that child by the drawer's closed offset, so widgets are created at their open position
 * first and added afterwards. Opening then moves drawer and children frame by frame, with the
 * child buttons disabled until the slide ends. Pooling drops the child list and leaves the
 * children where they are.
 */
#include "WidgetFixture.h"

#include "ui/ButtonManager.h"
#include "ui/DrawerManager.h"

using ui::Drawer;
using ui::DrawerManager;

namespace {
class Drawers : public WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        // A screen of 2:1 gives a 1200-unit canvas; half of what exceeds the 1066.67 of a 16:9
        // screen is (1200 - 1066.67) / 2 = 66.67.
        Boot(1200, 600); // 2:1: a gutter of 66.7 units
    }
};
} // namespace

TEST_F(Drawers, NewDrawerStartsClosedBehindEveryWidget) {
    // Created before the drawer, so that index 0 below shows the drawer being put behind an
    // existing widget and not merely being the first one.
    ui::ButtonManager::CreateButton("first", "A", 0, 0, 100, 50, "DEFAULT", 20, "LL", true, nullptr);
    Drawer* drawer = DrawerManager::CreateDrawer("sideDrawer", {0, 0}, 150, 300, engine::Color::Clear(), "LL",
                                                 "HORIZONTAL");
    EXPECT_FALSE(drawer->IsOpen());
    EXPECT_EQ(drawer->transform().GetSiblingIndex(), 0);
    EXPECT_FLOAT_EQ(DrawerManager::GetDefaultMoveTime(), 0.15f);
    EXPECT_FLOAT_EQ(drawer->GetMoveTime(), 0.15f);
}

TEST_F(Drawers, ChildOfAClosedDrawerWaitsOffScreenAndComesBackWithIt) {
    const float gutter = ui::TextManager::gutterOffset();
    ASSERT_NEAR(gutter, 66.667f, 1e-2);
    Drawer* drawer = DrawerManager::CreateDrawer("sideDrawer", {0, 0}, 150, 300, engine::Color::Clear(), "LL",
                                                 "HORIZONTAL");
    engine::UiButton* button = ui::ButtonManager::CreateButton("sideButton", "GO", 10, 10, 100, 50, "DEFAULT",
                                                               20, "LL", true, nullptr);
    // Taken before the button is added, since AddChild moves it at once.
    const float openX = Box(button).x;
    drawer->AddChild(button);
    // The closed drawer lies its width plus the gutter to the left, 150 + 66.67 = 216.67, so on a
    // wide screen nothing peeks out of the gutter.
    EXPECT_NEAR(Box(button).x, openX - (150 + gutter), 1e-3);

    drawer->Open();
    Frames(1);
    EXPECT_TRUE(drawer->IsMoving());
    EXPECT_FALSE(button->enabled()); // no touches while sliding
    drawer->Open();                  // a second press while sliding is ignored
    drawer->Close();                 // and so is a close
    // With the frame already run this makes 13, against about nine for a slide of 0.15 s.
    Frames(12);
    EXPECT_FALSE(drawer->IsMoving());
    EXPECT_TRUE(drawer->IsOpen());
    EXPECT_TRUE(button->enabled());
    EXPECT_NEAR(Box(button).x, openX, 1e-3);
}

TEST_F(Drawers, UnusableButtonKeepsItsGreyThroughTheSlide) {
    Drawer* drawer = DrawerManager::CreateDrawer("bottomDrawer", {0, 0}, 400, 100, engine::Color::Clear(),
                                                 "LL", "VERTICAL");
    engine::UiButton* locked = ui::ButtonManager::CreateButton("lockedButton", "NO", 0, 0, 100, 50, "DEFAULT",
                                                               20, "LL", false, nullptr);
    drawer->AddChild(locked);
    auto* image = locked->gameObject().GetComponent<engine::UiImage>();
    const engine::Color style = image->color;
    // Looks at the colour that is actually drawn, with the button's state tint applied, while
    // image->color holds the style's own colour.
    const auto shown = [&] { return image->drawColor(); };
    const engine::Color dimmed = shown();
    EXPECT_NEAR(dimmed.r, 0.25f * 0.4f, 1e-4); // the default style's grey, dimmed
    drawer->Open();
    Frames(2);
    // Sliding turns enabled off for a while, whereas interactable is the lasting state of the
    // button. The drawn grey must not change when only the first one does.
    EXPECT_FALSE(locked->enabled());
    EXPECT_NEAR(shown().r, dimmed.r, 1e-4);
    EXPECT_NEAR(shown().a, dimmed.a, 1e-4);
    Frames(15);
    EXPECT_TRUE(locked->enabled());
    EXPECT_FALSE(locked->interactable());
    // The dimming is never written into the style colour; otherwise each slide would darken the
    // button further.
    EXPECT_EQ(image->color, style);
    EXPECT_NEAR(shown().r, dimmed.r, 1e-4);
}

TEST_F(Drawers, PoolingForgetsTheChildrenWithoutMovingThem) {
    Drawer* drawer =
        DrawerManager::CreateDrawer("topDrawer", {0, 0}, 300, 80, engine::Color::Clear(), "UR", "VERTICAL");
    engine::UiText* text = ui::TextManager::CreateText("heading", {0, 0}, {100, 30},
                                                       engine::TextAlignment::MiddleCenter, "UR", 20, true);
    drawer->AddChild(text);
    // The position while shifted off screen. Pooling must not undo the shift, so a caller who
    // keeps the widget has to place it again.
    const engine::CanvasRect parked = Box(text);
    EXPECT_EQ(DrawerManager::DestroyAndPool(drawer), nullptr);
    EXPECT_EQ(drawer->ChildCount(), 0u);
    EXPECT_EQ(Box(text).x, parked.x);
    EXPECT_EQ(DrawerManager::GetDrawer("topDrawer"), nullptr);
    EXPECT_EQ(drawer->gameObject().name(), "PooledDrawer");
}

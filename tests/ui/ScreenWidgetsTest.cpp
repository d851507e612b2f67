#include "WidgetFixture.h"

#include "engine/Behaviour.h"
#include "ui/ButtonManager.h"
#include "ui/ScreenLayout.h"
#include "ui/ScreenWidgets.h"

namespace {

// A screen with one button: what every screen on the owner does.
class OneButtonScreen : public engine::Behaviour {
public:
    static constexpr ui::Placement kPlace{{"LR", {-25, 25}, {180, 90}},
                                          ui::Spot{"LC", {0, 40}, {120, 60}, 0.5f}};
    void Show() {
        widgets.BeginShow();
        button = widgets.Own(ui::ButtonManager::CreateButton("oneButton", "GO", -25, 25, 180, 90, "DEFAULT",
                                                             20, "LR", true, nullptr),
                             ui::ScreenWidgets::Pool::Button, kPlace);
    }
    void Hide() { widgets.HideAfter(0.15f); }
    ui::ScreenWidgets widgets{*this};
    ui::WidgetHandle<engine::UiButton> button;
};

class ScreenWidgetsTest : public WidgetWorld {
protected:
    OneButtonScreen& screen() {
        if (!screen_) screen_ = engine::GameObject::Create("screen")->AddComponent<OneButtonScreen>();
        return *screen_;
    }
    OneButtonScreen* screen_ = nullptr;
};

TEST_F(ScreenWidgetsTest, ShownAgainWhileTheLastHideSlidesOutKeepsTheNewVisitsWidgets) {
    Boot();
    screen().Show();
    ASSERT_TRUE(screen().button);
    screen().Hide();
    Frames(3); // the slide is still under way
    screen().Show();
    Frames(30); // long past the old visit's pool time
    ASSERT_TRUE(screen().button);
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("oneButton"));
    EXPECT_TRUE(screen().button->gameObject().activeInHierarchy());
    EXPECT_TRUE(screen().widgets.Showing());
}

TEST_F(ScreenWidgetsTest, AHandleReadsEmptyOnceItsWidgetIsPooled) {
    Boot();
    screen().Show();
    const ui::WidgetHandle<engine::UiButton> kept = screen().button;
    screen().Hide();
    EXPECT_TRUE(kept); // still sliding out
    Frames(30);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(screen().button);
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("oneButton"));
}

TEST_F(ScreenWidgetsTest, ATurnedScreenPlacesItsWidgetsForTheNewOrientationAndBack) {
    Boot(1280, 720);
    Frames(1); // the follower has started at the first size
    screen().Show();
    const engine::CanvasRect landscape = Box(screen().button.Get());
    engine::Device::SetScreenSize(720, 1280);
    Frames(1); // the follower places the showing screens in the frame the shape changes
    const engine::CanvasRect upright = Box(screen().button.Get());
    EXPECT_NEAR(upright.w, 60, 1e-3); // 120 at half scale
    EXPECT_NEAR(upright.y, 40, 1e-3);
    EXPECT_NEAR(upright.x + upright.w / 2, ui::CanvasSizeFor(720, 1280).x / 2, 1e-3);
    engine::Device::SetScreenSize(1280, 720);
    Frames(1);
    const engine::CanvasRect back = Box(screen().button.Get());
    EXPECT_NEAR(back.x, landscape.x, 1e-3);
    EXPECT_NEAR(back.y, landscape.y, 1e-3);
    EXPECT_NEAR(back.w, landscape.w, 1e-3);
}

TEST(ScreenLayout, AFingersTargetFollowsTheScreensDensity) {
    struct Case {
        float width, height, dpi, units;
    };
    // 48 dp: 126 px at 420 dpi, 48 px at 160 dpi; the canvas is 600 units high.
    for (const Case& c : {Case{720, 1280, 420, 59.0625f}, Case{1080, 2340, 420, 32.3077f},
                          Case{1280, 720, 160, 40.0f}, Case{1080, 2340, 0, 0}})
        EXPECT_NEAR(ui::MinimumTouchUnits(c.width, c.height, c.dpi), c.units, 1e-3)
            << c.width << "x" << c.height;
    EXPECT_EQ(ui::OrientationFor(720, 1280), ui::Orientation::Portrait);
    EXPECT_EQ(ui::OrientationFor(1024, 1024), ui::Orientation::Landscape);
}

} // namespace

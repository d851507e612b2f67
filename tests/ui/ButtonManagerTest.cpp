/*
 * Exercises keyed buttons on a booted game of 1280 by 720 pixels, whose canvas is 600 units high.
 * The tests create buttons through ButtonManager, then look up the label, image or meter by key
 * and read back boxes, colours and log lines. Pooling runs through several of them: DestroyAndPool
 * drops the key and renames the object, yet the component lives on, so an old pointer can still be
 * inspected. The log is captured from before the boot, so a test comparing the whole log also
 * counts start-up lines.
 */
#include "WidgetFixture.h"

#include "engine/RunnerHooks.h"
#include "ui/ButtonManager.h"
#include "ui/ButtonStyle.h"
#include "ui/ImageManager.h"
#include "ui/Meter.h"

using ui::ButtonColors;
using ui::ButtonManager;

namespace {
class Buttons : public WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        Boot();
    }
    // Defaults to a 200 by 80 button at (20, 30) with the caption PLAY. Keys must differ within a
    // test, because a key already registered returns the existing button.
    engine::UiButton* Make(const char* key, const char* style = "DEFAULT", bool interactable = true,
                           ButtonManager::Action action = nullptr) {
        return ButtonManager::CreateButton(key, "PLAY", 20, 30, 200, 80, style, 30, "LL", interactable,
                                           std::move(action));
    }
};
} // namespace

TEST_F(Buttons, BackButtonIsAnArrowOfFixedSizeWithoutText) {
    // The style overrides what the caller asks for: 200 by 80 becomes 100 by 100 and the caption
    // is dropped. The label object is still made, named after the key plus "Text", so looking it
    // up stays valid.
    engine::UiButton* back = ButtonManager::CreateButton("backButton", "BACK", 0, 0, 200, 80, "BACK_BUTTON",
                                                         30, "UL", true, nullptr);
    EXPECT_FLOAT_EQ(Box(back).w, 100);
    EXPECT_FLOAT_EQ(Box(back).h, 100);
    EXPECT_EQ(ButtonManager::GetButtonText("backButton")->text(), "");
    EXPECT_EQ(ButtonManager::GetButtonText("backButton")->gameObject().name(), "backButtonText");
    auto* image = back->gameObject().GetComponent<engine::UiImage>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name.find("back_arrow") != std::string::npos, true) << image->sprite->name;
}

TEST_F(Buttons, LabelTurnsGreyWithTheButton) {
    Make("lockedButton", "DEFAULT", false);
    engine::UiText* label = ButtonManager::GetButtonText("lockedButton");
    // The grey comes from creating the button non-interactable; SetInteractable later recolours
    // this same label, so the pointer is fetched only once.
    EXPECT_EQ(label->color, (engine::Color{0.4f, 0.4f, 0.4f, 1}));
    EXPECT_FALSE(ButtonManager::GetButton("lockedButton")->interactable());
    ButtonManager::SetInteractable("lockedButton", true);
    EXPECT_EQ(label->color, engine::Color::White());
    EXPECT_TRUE(ButtonManager::GetButton("lockedButton")->interactable());
    ButtonManager::SetInteractable("noSuchButton", true); // silently ignored
    EXPECT_TRUE(log.empty());
}

TEST_F(Buttons, ClickRunsTheActionAndPoolingForgetsIt) {
    int clicks = 0;
    engine::UiButton* button = Make("playButton", "ROUNDED", true, [&] { ++clicks; });
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->listenerCount(), 2); // the action, then the button sound
    // The null result lets a caller clear its own pointer in the same statement.
    EXPECT_EQ(ButtonManager::DestroyAndPool(button), nullptr);
    EXPECT_EQ(button->gameObject().name(), "PooledButton");
    EXPECT_FALSE(ButtonManager::ButtonExists("playButton"));
    engine::UiButton* other = Make("otherButton");
    // The pool hands back the very same component, so anything left over from "playButton" would
    // show up here.
    EXPECT_EQ(other, button);
    // This button was made without an action, so a count still at 1 proves the first lambda was
    // removed when the button was pooled.
    other->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ButtonManager::GetButtonText("otherButton")->gameObject().name(), "otherButtonText");
}

TEST_F(Buttons, RegisteredKeyKeepsItsGeometryStyleAndAction) {
    int first = 0, second = 0;
    engine::UiButton* a = Make("startButton", "SQUARE", true, [&] { ++first; });
    // Every argument but the key differs from the first call, and the checks below find the first
    // call's values: x stays 20 rather than 400, and the SQUARE black stays.
    engine::UiButton* b = ButtonManager::CreateButton("startButton", "OTHER", 400, 400, 50, 50, "ROUNDED", 10,
                                                      "UR", false, [&] { ++second; });
    EXPECT_EQ(a, b);
    b->Click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FLOAT_EQ(Box(b).x, 20);
    EXPECT_EQ(b->gameObject().GetComponent<engine::UiImage>()->color, engine::Color::Black());
}

TEST_F(Buttons, StylesSetBackgroundAndFeedbackColours) {
    engine::UiButton* square = Make("square", "SQUARE");
    engine::UiButton* blank = Make("blank", "BLANK");
    engine::UiButton* plain = Make("plain", "DEFAULT");
    EXPECT_EQ(square->gameObject().GetComponent<engine::UiImage>()->color, engine::Color::Black());
    EXPECT_EQ(blank->gameObject().GetComponent<engine::UiImage>()->color, engine::Color::Clear());
    EXPECT_EQ(blank->gameObject().GetComponent<engine::UiImage>()->sprite, nullptr);
    EXPECT_EQ(plain->gameObject().GetComponent<engine::UiImage>()->color,
              (engine::Color{0.25f, 0.25f, 0.25f, 0.5f}));
    EXPECT_EQ(plain->colors.pressedColor, ButtonColors::pressed);
    EXPECT_EQ(plain->colors.highlightedColor, ButtonColors::highlighted);
    EXPECT_NE(ButtonColors::highlighted, ButtonColors::normal) << "hover shows";
    // a press reads at a glance: the pressed tint is far darker than both the rest and the hover
    for (const engine::Color lit : {ButtonColors::normal, ButtonColors::highlighted})
        EXPECT_GT((lit.r + lit.g + lit.b) -
                      (ButtonColors::pressed.r + ButtonColors::pressed.g + ButtonColors::pressed.b),
                  0.9f);
    EXPECT_EQ(plain->colors.disabledColor, (engine::Color{0.4f, 0.4f, 0.4f, 1}));
    EXPECT_FLOAT_EQ(plain->colors.fadeDuration, 0);
}

TEST_F(Buttons, MenuIconOnTheRightInSlotTwo) {
    engine::UiButton* icon =
        ButtonManager::CreateMenuIcon("optionsIcon", "OPTIONS", "options_icon", "RIGHT", 2, true, nullptr);
    const engine::CanvasRect box = Box(icon);
    // The canvas keeps 600 units of height, so its width follows the screen's shape: 600 * 1280 /
    // 720 is about 1066.67. With a margin of 25 the icon spans about 941.67 to 1041.67.
    const float canvasWidth = 600.0f * 1280 / 720;
    EXPECT_NEAR(box.x + box.w, canvasWidth - 25, 0.01f);
    EXPECT_NEAR(box.y, 265, 0.01f);
    EXPECT_FLOAT_EQ(box.w, 100);
    const engine::CanvasRect label = Box(ButtonManager::GetButtonText("optionsIcon"));
    EXPECT_FLOAT_EQ(label.w, 150);
    // Half of the icon's 100 units is 50, so the caption is centred on the icon's bottom edge, at
    // y 265.
    EXPECT_NEAR(label.center().y, box.center().y - 50, 0.01f);
    EXPECT_EQ(ButtonManager::GetButtonText("optionsIcon")->fontSize, 20);

    // A long caption shrinks to its box instead of running off the screen's edge.
    ButtonManager::CreateMenuIcon("boardIcon", "LEADERBOARD", "globe_icon", "RIGHT", 1, true, nullptr);
    // The caption's size is fitted to its text: OPTIONS keeps 20, while this longer one must end
    // below 20 with at least 20 units of its box left free.
    engine::UiText* caption = ButtonManager::GetButtonText("boardIcon");
    EXPECT_LT(caption->fontSize, 20);
    EXPECT_LE(caption->preferredWidth(), Box(caption).w - 20) << "clear of the screen's edge";
}

TEST_F(Buttons, ImageOnTheLeftLeavesTheRestToTheLabel) {
    engine::UiButton* button = ButtonManager::CreateButton("coinButton", "BUY", 0, 0, 300, 80, "DEFAULT", 30,
                                                           "CENTER", true, nullptr);
    engine::UiImage* image = ButtonManager::AddImageToButton("coinButton", "coin", 20, 0, 60, 60, "ML");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->gameObject().name(), "coinButtonImage");
    EXPECT_EQ(image->transform().parent(), &button->transform());
    const engine::CanvasRect buttonBox = Box(button);
    EXPECT_NEAR(Box(image).x - buttonBox.x, 20, 0.01f);
    // The image covers 20 to 80 inside the button. The label begins at 100, which leaves the same
    // gap of 20 after the image, and takes the remaining 300 - 100 = 200 units.
    const engine::CanvasRect label = Box(ButtonManager::GetButtonText("coinButton"));
    EXPECT_FLOAT_EQ(label.w, 200);
    EXPECT_NEAR(label.x - buttonBox.x, 100, 0.01f);
    EXPECT_EQ(ButtonManager::GetButtonText("coinButton")->alignment, engine::TextAlignment::MiddleLeft);

    // pooling the button pools its image too
    ButtonManager::DestroyAndPool(button);
    // The image is registered under the button's key plus "Image". It must also leave the button's
    // transform, or the next user of the pooled button would inherit it.
    EXPECT_EQ(ui::ImageManager::GetImage("coinButtonImage"), nullptr);
    EXPECT_EQ(image->gameObject().name(), "PooledImage");
    EXPECT_NE(image->transform().parent(), &button->transform());
}

TEST_F(Buttons, UnregisteredKeysAreLogged) {
    EXPECT_EQ(ButtonManager::AddImageToButton("ghost", "coin", 0, 0, 10, 10, "ML"), nullptr);
    // A failed meter logs the same text as a failed image, which is why that line is expected
    // twice below.
    EXPECT_EQ(ButtonManager::AddMeterToButton("ghost", 0, 0, 10, 10, "BAR", "CENTER", engine::Color::White()),
              nullptr);
    ButtonManager::UpdateButtonImage("ghost", "coin");
    Make("real");
    // "LL" is accepted when placing a button on the canvas, but not as an image's pivot inside a
    // button; "ML" is one that works.
    ButtonManager::AddImageToButton("real", "circle", 0, 0, 10, 10, "LL");
    // The whole log is compared, so the order of the calls above matters and an extra line from
    // anywhere fails the test.
    EXPECT_EQ(log, (std::vector<std::string>{"Error adding image to button: button does not exist",
                                             "Error adding image to button: button does not exist",
                                             "Error updating button image: button does not exist",
                                             "ERROR: Pivot location does not exist - LL"}));
}

TEST_F(Buttons, MeterInAButtonIsDrawnBehindTheLabelAndPooledWithIt) {
    engine::UiButton* button = Make("growButton");
    ui::Meter* meter = ButtonManager::AddMeterToButton("growButton", 0, 0, 180, 20, "BAR", "CENTER",
                                                       engine::Color{0, 1, 0, 1});
    ASSERT_NE(meter, nullptr);
    // Siblings are drawn in order, so index 0 puts the meter under the label even though it was
    // added after it.
    EXPECT_EQ(meter->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(meter->gameObject().name(), "growButtonMeter");
    ButtonManager::DestroyAndPool(button);
    EXPECT_EQ(meter->gameObject().name(), "PooledMeter");
}

TEST_F(Buttons, ATapOnTheScreenReachesTheButton) {
    int clicks = 0;
    engine::UiButton* button = ButtonManager::CreateButton("tapButton", "TAP", 0, 0, 200, 80, "DEFAULT", 30,
                                                           "CENTER", true, [&] { ++clicks; });
    // Pointer events are in screen pixels, so the target comes from ScreenRect and not from Box,
    // which gives canvas units.
    const engine::PixelRect r = button->gameObject().GetComponent<engine::UiRect>()->ScreenRect();
    const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    // One hand-driven frame. The input has to be set before the world steps, since the step is
    // what delivers it to the button.
    const auto frame = [](engine::InputEvent event) {
        engine::Time::BeginFrame(1.0 / 60);
        engine::Input::BeginFrame({event});
        engine::World::Step();
    };
    // Press and release go into separate frames so that the held state can be seen in between; the
    // click is counted after the release.
    frame(engine::InputEvent::OfPointer(engine::InputEvent::Type::TouchDown, centre));
    EXPECT_TRUE(button->isPressed());
    frame(engine::InputEvent::OfPointer(engine::InputEvent::Type::TouchUp, centre));
    EXPECT_EQ(clicks, 1);
    // The same tap on the same spot must now leave the count at 1.
    ButtonManager::SetInteractable("tapButton", false);
    frame(engine::InputEvent::OfPointer(engine::InputEvent::Type::TouchDown, centre));
    frame(engine::InputEvent::OfPointer(engine::InputEvent::Type::TouchUp, centre));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, TheRunnerFindsWidgetsByKey) {
    engine::RunnerHooks& hooks = engine::RunnerHooks::Get();
    // Stops the test here if a hook is not installed, before any of them is called.
    ASSERT_TRUE(hooks.widgetCenter && hooks.text && hooks.typeText);
    engine::UiButton* button =
        ButtonManager::CreateButton("okButton", "OK", 0, 0, 200, 80, "DEFAULT", 30, "CENTER", true, nullptr);
    const engine::PixelRect r = button->gameObject().GetComponent<engine::UiRect>()->ScreenRect();
    const auto centre = hooks.widgetCenter("okButton");
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, r.x + r.w / 2, 0.5f);
    EXPECT_NEAR(centre->y, r.y + r.h / 2, 0.5f);
    EXPECT_EQ(hooks.text("okButton"), std::optional<std::string>("OK"));
    ui::TextManager::CreateInputField("nameField", "NAME", engine::InputContentType::Standard, 0, -100, 300,
                                      50, "CENTER", true);
    // The result tells whether the key named something that takes typing: true for the input
    // field, false for the button below.
    EXPECT_TRUE(hooks.typeText("nameField", "alice"));
    EXPECT_EQ(hooks.text("nameField"), std::optional<std::string>("alice"));
    EXPECT_FALSE(hooks.typeText("okButton", "x"));
    ButtonManager::DestroyAndPool(button);
    // The hooks look keys up at the time of the call, so a pooled button is no longer found.
    EXPECT_FALSE(hooks.widgetCenter("okButton").has_value());
}

/*
 * Opens the controls, advanced controls and difficulty screens in a running theme world and works
 * them as a player would, by swipes and button clicks. Results are read from the settings store,
 * the current menu and the button images. Other tests resize the screen and check that measured
 * text stays within the canvas. Locks depend on the stored high_speed, so tests set it before the
 * action that needs it.
 */
#include "ThemeWorld.h"

#include "engine/Device.h"
#include "engine/Store.h"
#include "engine/UiImage.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/ControlsMenu.h"
#include "puzzle/DifficultyMenu.h"
#include "puzzle/GameManager.h"
#include "puzzle/SwipeMarkerManager.h"
#include "shell/MenuManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

using engine::InputEvent;
using puzzle::ControlsMenu;
using shell::MenuManager;

namespace {

// Press, move and release go into separate frames, so the screen sees a drag and not a single
// jump. A negative dx is a leftward swipe.
void Swipe(float dx) {
    const float y = 300, x0 = 700;
    ThemeWorld::Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseDown, {x0, y})});
    ThemeWorld::Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseMove, {x0 + dx, y})});
    ThemeWorld::Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseUp, {x0 + dx, y})});
}

// Name of the sprite on the close button, or an empty string when it has none. The button must
// exist, so the controls screen has to be open.
std::string backImage() {
    const auto* image =
        ui::ButtonManager::GetButton("controlsClose")->gameObject().GetComponent<engine::UiImage>();
    return image->sprite ? image->sprite->name : "";
}

bool backInteractable() {
    return ui::ButtonManager::GetButton("controlsClose")->interactable();
}

} // namespace

// Sets a high score so that a game started from here does not begin with the tutorial.
class ControlScreensTest : public ThemeWorld {
protected:
    void SetUp() override {
        ThemeWorld::SetUp();
        engine::Store::SetInt("high_score", 1);
    }
};

TEST_F(ControlScreensTest, SwipesCycleTheSchemesAndTheBackButtonTellsAChange) {
    // Stored before the screen opens, because the scheme found then is the one later changes are
    // compared with.
    engine::Store::SetString("mobile_control", "CLASSIC");
    MenuManager::ShowMenu("CONTROLS");
    EXPECT_EQ(ControlsMenu::controlItemIndex, 1);
    EXPECT_EQ(puzzle::SwipeMarkerManager::numDots(), 3);
    EXPECT_FALSE(ui::ButtonManager::GetButton("controlsMenuAdvanced")->gameObject().activeSelf());
    EXPECT_EQ(backImage(), "Sprites/back_arrow");
    // Leftward swipes go forward, cycling: CLASSIC, MODERN, BALANCED.
    Swipe(-150);
    EXPECT_EQ(engine::Store::GetString("mobile_control"), "MODERN");
    // The icon differs as soon as the chosen scheme is not the one the screen opened with, and
    // turns back into the arrow when the player returns to it.
    EXPECT_EQ(backImage(), "Sprites/switch_icon");
    // MODERN is still locked: stored, but the way back waits for another scheme.
    EXPECT_FALSE(backInteractable());
    // The third scheme. One more step forward would lead round to CLASSIC, and the two rightward
    // swipes below undo both steps.
    Swipe(-150);
    EXPECT_EQ(engine::Store::GetString("mobile_control"), "BALANCED");
    EXPECT_TRUE(backInteractable());
    Swipe(150); // rightward: back to MODERN
    Swipe(150); // and to CLASSIC, the scheme the screen opened with
    EXPECT_EQ(ControlsMenu::controlItemIndex, 1);
    EXPECT_EQ(backImage(), "Sprites/back_arrow");
    // A finger that travels less than the swipe distance changes nothing.
    Swipe(-80);
    EXPECT_EQ(engine::Store::GetString("mobile_control"), "CLASSIC");
}

TEST_F(ControlScreensTest, TheUnlockedModernSchemeOffersItsAdvancedSettings) {
    // Enough to unlock MODERN, which the test above finds locked without it.
    engine::Store::SetInt("high_speed", 40);
    engine::Store::SetString("mobile_control", "MODERN");
    MenuManager::ShowMenu("CONTROLS");
    // Asserted, since the click that follows makes sense just when the button is shown.
    ASSERT_TRUE(ui::ButtonManager::GetButton("controlsMenuAdvanced")->gameObject().activeSelf());
    ui::ButtonManager::GetButton("controlsMenuAdvanced")->Click();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "ADVANCED_CONTROLS");
    // The lock's box is as plain to see on the black screen as the audio screen's mute box.
    auto* box = ui::ButtonManager::GetButton("advancedControlsMenuModernLock")
                    ->gameObject()
                    .GetComponent<engine::UiImage>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->color, engine::Color::White());
    // The box is a toggle: the first click stores 1 and shows an X, the second stores 0 again.
    ui::ButtonManager::GetButton("advancedControlsMenuModernLock")->Click();
    EXPECT_EQ(engine::Store::GetInt("modern_lock"), 1);
    EXPECT_EQ(ui::ButtonManager::GetButtonText("advancedControlsMenuModernLock")->text(), "X");
    ui::ButtonManager::GetButton("advancedControlsMenuModernLock")->Click();
    EXPECT_EQ(engine::Store::GetInt("modern_lock"), 0);
    ui::ButtonManager::GetButton("advancedControlsClose")->Click();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "CONTROLS");
}

TEST_F(ControlScreensTest, TheSensitivityLinesStayOnOneLineInsideEveryScreen) {
    engine::Store::SetInt("high_speed", 40);
    engine::Store::SetString("mobile_control", "MODERN");
    engine::Store::SetInt("modern_vertical_sensitivity", 100); // the longest line
    // Wide, tall and nearly square screens, as the canvas width changes with the shape of the
    // screen.
    for (auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {1024, 768}}) {
        engine::Device::SetScreenSize(width, height);
        MenuManager::ShowMenu("ADVANCED_CONTROLS");
        Frames(20);
        // Text is measured in canvas units and not in pixels, so the limit has to be the canvas
        // width for this screen size.
        const float canvasWidth = ui::CanvasSizeFor(static_cast<float>(width), static_cast<float>(height)).x;
        for (const char* key : {"advancedControlsMenuHorizontalSensitivityText",
                                "advancedControlsMenuVerticalSensitivityText"}) {
            engine::UiText* line = ui::TextManager::GetText(key);
            ASSERT_NE(line, nullptr) << key;
            const std::string where =
                std::string(key) + " at " + std::to_string(width) + "x" + std::to_string(height);
            // Checked apart from the edges, because a wrapped line would fit the width and still
            // be wrong.
            EXPECT_EQ(line->lineCount(), 1) << where;
            const engine::CanvasRect drawn = line->textRect();
            EXPECT_GE(drawn.x, 0) << where;
            EXPECT_LE(drawn.x + drawn.w, canvasWidth) << where;
        }
        // Leaves the screen so that the next pass opens it anew at the new size.
        MenuManager::ShowMenu("OPTIONS");
        Frames(20);
    }
}

TEST_F(ControlScreensTest, TheDifficultysDescriptionIsOnEveryScreen) {
    for (auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}, {720, 1280}}) {
        engine::Device::SetScreenSize(width, height);
        MenuManager::ShowMenu("DIFFICULTY");
        Frames(20);
        engine::UiText* description = ui::TextManager::GetText("difficultyDescriptionText");
        ASSERT_NE(description, nullptr);
        const float canvasWidth = ui::CanvasSizeFor(static_cast<float>(width), static_cast<float>(height)).x;
        const engine::CanvasRect drawn = description->textRect();
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        // Text without width would pass both edge checks, so it must first be shown to be there.
        EXPECT_GT(drawn.w, 0) << where;
        EXPECT_GE(drawn.x, 0) << where;
        EXPECT_LE(drawn.x + drawn.w, canvasWidth) << where;
        MenuManager::ShowMenu("OPTIONS");
        Frames(20);
    }
}

TEST_F(ControlScreensTest, HardWaitsForSpeedThirtyAndTheChoiceIsTheNextGamesDifficulty) {
    MenuManager::ShowMenu("DIFFICULTY");
    puzzle::DifficultyMenu::clickHard();
    // Difficulty 2 is what was set before the click; a locked Hard leaves it alone.
    EXPECT_EQ(puzzle::GameManager::difficulty(), 2) << "locked";
    puzzle::DifficultyMenu::clickEasy();
    EXPECT_EQ(puzzle::GameManager::difficulty(), 1);
    engine::Store::SetInt("high_speed", 30);
    // The stored speed is looked up at the click, so the screen need not be reopened after it
    // changes.
    puzzle::DifficultyMenu::clickHard();
    EXPECT_EQ(puzzle::GameManager::difficulty(), 3);
    puzzle::DifficultyMenu::clickBack();
    Seconds(0.3);
    puzzle::GameManager::StartNewGameFromMenu();
    Seconds(0.5);
    // Read again once the game is running, to show that starting it does not reset the choice.
    EXPECT_EQ(puzzle::GameManager::difficulty(), 3);
}

/*
 * Plays through pausing a running game: by button, by key and by the application losing focus or
 * being sent away. Each test starts a game, causes one of these and checks both the paused flag
 * and the current menu, because a session can be paused without the pause screen being shown. Keys
 * have a meaning that depends on the platform, on the bindings and on whether a binding is being
 * entered.
 */
#include "ThemeWorld.h"

#include "engine/Store.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/PauseMenu.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"

using engine::InputEvent;
using puzzle::GameManager;
using shell::MenuManager;

namespace {

// Down and up are sent in separate frames, so the key counts as pressed for one whole frame before
// it is let go.
void PressKey(engine::Key key) {
    ThemeWorld::Frames(1, {InputEvent::OfKey(InputEvent::Type::KeyDown, key)});
    ThemeWorld::Frames(1, {InputEvent::OfKey(InputEvent::Type::KeyUp, key)});
}

} // namespace

class PauseMenuTest : public ThemeWorld {
protected:
    // Returns nothing because ASSERT macros leave the function with a plain return. The second of
    // play lets the game get going before a test pauses it.
    void StartGame() {
        engine::Store::SetInt("high_score", 1); // no tutorial
        GameManager::StartNewGameFromMenu();
        Seconds(1);
        ASSERT_FALSE(GameManager::IsGameOver());
    }
};

TEST_F(PauseMenuTest, TheControlsButtonLeadsToTheControlsAndBackToThePause) {
    StartGame();
    GameManager::DoPause();
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("pauseMenuNewGame"));
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("pauseMenuAudio"));
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("pauseMenuMainMenu"));
    ASSERT_TRUE(ui::ButtonManager::ButtonExists("pauseMenuControls"));
    puzzle::PauseMenu::clickControls();
    // A menu of its own, apart from CONTROLS, so that closing it leads to PAUSE. The game stays
    // paused throughout.
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "CONTROLS_PAUSE");
    Seconds(0.3);
    ui::ButtonManager::GetButton("controlsClose")->Click();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "PAUSE");
    EXPECT_TRUE(GameManager::IsPaused());
    Seconds(0.3);
    puzzle::PauseMenu::clickUnpause();
    EXPECT_FALSE(GameManager::IsPaused());
    // The pause screen's buttons are gone after resuming, not merely hidden behind the game.
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("pauseMenuClose"));
}

TEST_F(PauseMenuTest, APauseTheTutorialHoldsIsLeftAloneByTheKeysAndTheWindow) {
    // Sets the flag directly and skips DoPause, so the current menu stays GAME. Neither Escape nor
    // the loss of focus may then resume the game or bring up the pause screen.
    StartGame();
    // The tutorial pauses the session without the pause screen.
    GameManager::Session().SetPaused(true);
    PressKey(engine::Key::Escape);
    puzzle::PauseMenu::instance->OnApplicationFocus(false);
    EXPECT_TRUE(GameManager::IsPaused());
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "GAME");
}

TEST_F(PauseMenuTest, AKeyBoundToAMoveKeepsThatMeaning) {
    StartGame();
    // Bound before the press: P now rotates, so it must not pause as well. Escape is unbound and
    // still does.
    puzzle::ControlsManager::instance->rotateCWKey = engine::Key::P;
    PressKey(engine::Key::P);
    EXPECT_FALSE(GameManager::IsPaused());
    PressKey(engine::Key::Escape);
    EXPECT_TRUE(GameManager::IsPaused());
}

class PhonePauseMenuTest : public PauseMenuTest {
protected:
    // Set in the constructor, which runs before SetUp, so the world is built for the phone
    // platform from the start.
    PhonePauseMenuTest() { platform = "ANDROID"; }
};

TEST_F(PhonePauseMenuTest, PhonesHaveNoPauseKeysButPauseWhenSentAway) {
    StartGame();
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(GameManager::IsPaused());
    // Stands for the system sending the app to the background; unlike the tutorial's pause, it
    // opens the pause screen.
    puzzle::PauseMenu::instance->OnApplicationPause(true);
    EXPECT_TRUE(GameManager::IsPaused());
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "PAUSE");
    // Coming back leaves the game paused for the player to resume.
    puzzle::PauseMenu::instance->OnApplicationPause(false);
    EXPECT_TRUE(GameManager::IsPaused());
}

TEST_F(PauseMenuTest, AKeyBeingBoundOnTheControlsScreenIsNoPauseKey) {
    StartGame();
    GameManager::DoPause();
    puzzle::PauseMenu::clickControls();
    Seconds(0.3);
    ui::ButtonManager::GetButton("controlsMenuKeyboard")->Click();
    // The click makes this entry wait for a key. The next key press belongs to the binding, so
    // neither Escape nor P acts on the menu or the pause.
    ui::ButtonManager::GetButton("keyBindingKey3")->Click();
    PressKey(engine::Key::Escape); // keeps the binding, and the screen
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "CONTROLS_PAUSE");
    // Escape ended the waiting, so the entry has to be clicked again before P can be bound.
    ui::ButtonManager::GetButton("keyBindingKey3")->Click();
    PressKey(engine::Key::P); // becomes the hard drop
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "CONTROLS_PAUSE");
    EXPECT_EQ(engine::Store::GetString("hard_drop_key"), "P");
    // Not waiting, Escape leads back to the pause screen as before.
    PressKey(engine::Key::Escape);
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "PAUSE");
}

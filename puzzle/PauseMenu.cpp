#include "puzzle/PauseMenu.h"

#include "engine/Gamepad.h"
#include "engine/Input.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/ControlsMenu.h"
#include "puzzle/GameManager.h"
#include "puzzle/TutorialManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"

namespace puzzle {

using puzzle::GameManager;
using shell::MenuManager;
using ui::ButtonManager;

namespace {
// The controls screen joins the pause screen once it is part of the game.
bool controlsScreenBuilt() {
    return MenuManager::HasScreen("CONTROLS_PAUSE");
}

bool gameRunning() {
    return GameManager::instance && !GameManager::IsGameOver() && !puzzle::TutorialManager::TutorialActive();
}
} // namespace

void PauseMenu::Awake() {
    instance = this;
}

void PauseMenu::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    pauseButton = audioButton = controlsButton = newGameButton = mainMenuButton = nullptr;
}

void PauseMenu::Show() {
    pauseButton = ButtonManager::CreateButton("pauseMenuClose", "", -25, -10, 100, 100, "PLAY_BUTTON", 24,
                                              "UR", true, clickUnpause);
    newGameButton = ButtonManager::CreateButton("pauseMenuNewGame", "NEW GAME", 0, 110, 250, 70, "ROUNDED",
                                                24, "CENTER", true, clickNewGame);
    audioButton = ButtonManager::CreateButton("pauseMenuAudio", "AUDIO", 0, 30, 250, 70, "ROUNDED", 24,
                                              "CENTER", true, clickAudio);
    // Without the controls screen its button stays away and MAIN MENU closes the gap.
    const bool withControls = controlsScreenBuilt();
    if (withControls)
        controlsButton = ButtonManager::CreateButton("pauseMenuControls", "CONTROLS", 0, -50, 250, 70,
                                                     "ROUNDED", 24, "CENTER", true, clickControls);
    mainMenuButton =
        ButtonManager::CreateButton("pauseMenuMainMenu", "MAIN MENU", 0, withControls ? -130 : -50, 250, 70,
                                    "ROUNDED", 24, "CENTER", true, clickMainMenu);
    if (!ui::CameraManager::ScreenActive()) {
        ui::CameraManager::SetScreen("BLANK");
        ui::CameraManager::FadeInScreen();
    }
}

void PauseMenu::Hide() {
    if (!pauseButton) return;
    // Back to a running game: its controls come back. Leaving for the audio screen keeps the game
    // paused and the controls away; quitting or a new game leaves no game for them.
    const bool resuming = GameManager::instance && !GameManager::IsGameOver() && !GameManager::IsPaused();
    if (resuming && puzzle::BlockControlManager::instance) {
        puzzle::BlockControlManager::InitializeControlButtons();
        puzzle::BlockControlManager::ShowControlButtons();
    }
    ui::CameraManager::SetScreen("EFFECTS");
    pauseButton = ButtonManager::DestroyAndPool(pauseButton);
    audioButton = ButtonManager::DestroyAndPool(audioButton);
    controlsButton = ButtonManager::DestroyAndPool(controlsButton);
    newGameButton = ButtonManager::DestroyAndPool(newGameButton);
    mainMenuButton = ButtonManager::DestroyAndPool(mainMenuButton);
    if (!GameManager::instance || GameManager::IsGameOver())
        ui::CameraManager::ShowScreen();
    else
        ui::CameraManager::FadeOutScreen();
}

void PauseMenu::clickUnpause() {
    GameManager::DoPause();
}
void PauseMenu::clickNewGame() {
    GameManager::UnpauseAndStartNewGame();
}
void PauseMenu::clickAudio() {
    MenuManager::ShowMenu("AUDIO_PAUSE");
}
void PauseMenu::clickControls() {
    MenuManager::ShowMenu("CONTROLS_PAUSE");
}
void PauseMenu::clickMainMenu() {
    GameManager::QuitActiveGame();
}

bool PauseMenu::CanPause() {
    return gameRunning() && !GameManager::IsPaused() && MenuManager::GetCurrentMenu() == "GAME";
}

void PauseMenu::PauseRunningGame() {
    if (CanPause()) GameManager::DoPause();
}

bool PauseMenu::pauseKeyDown() {
    using engine::Input;
    using engine::Key;
    // A key the player bound to a move keeps that meaning.
    auto free = [](Key key) {
        const puzzle::ControlsManager* keys = puzzle::ControlsManager::instance;
        if (!keys) return true;
        for (Key bound : {keys->leftKey, keys->rightKey, keys->softDropKey, keys->hardDropKey,
                          keys->rotateCWKey, keys->rotateCCWKey})
            if (bound == key) return false;
        return true;
    };
    return (Input::GetKeyDown(Key::Escape) && free(Key::Escape)) ||
           (Input::GetKeyDown(Key::P) && free(Key::P));
}

void PauseMenu::Update() {
    // A gamepad that goes mid-game leaves the player without controls: the game waits for them.
    if (engine::Gamepad::Unplugged()) PauseRunningGame();
    if (puzzle::ControlsMenu::WaitsForKey()) return; // Escape or P is being bound, or kept
    const bool keyboard =
        puzzle::BlockControlManager::instance && puzzle::BlockControlManager::instance->useKeyboardInputs;
    if (keyboard && puzzle::ControlsMenu::WaitsForKey()) return; // Escape or P is being bound, or kept
    // Start on a gamepad pauses and resumes as Escape does, on every platform.
    if (!(keyboard && pauseKeyDown()) && !engine::Gamepad::GetButtonDown(engine::PadButton::Start)) return;
    const std::string& menu = MenuManager::GetCurrentMenu();
    if (menu == "GAME") {
        PauseRunningGame();
    } else if (menu == "PAUSE") {
        if (gameRunning() && GameManager::IsPaused()) GameManager::DoPause();
    } else if ((menu == "AUDIO_PAUSE" || menu == "CONTROLS_PAUSE") && gameRunning()) {
        MenuManager::ShowMenu("PAUSE");
    }
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (paused) PauseRunningGame();
}

void PauseMenu::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) PauseRunningGame();
}

} // namespace puzzle

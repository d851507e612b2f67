#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/UiButton.h"

namespace puzzle {

// The pause screen ("PAUSE") over a paused game: resume, audio, controls, a new game and the way
// back to the main menu. It also owns the desktop's ways into a pause: Escape and P pause and
// resume, and a game pauses itself when the window loses focus or is minimised.
class PauseMenu : public engine::Behaviour {
public:
    static inline PauseMenu* instance = nullptr;

    // Handles, not pointers: a world torn down with the pause screen up (a test, the game's end)
    // takes the buttons with it, and a later Hide must find nothing rather than freed memory.
    static inline engine::Weak<engine::UiButton> pauseButton;
    static inline engine::Weak<engine::UiButton> audioButton;
    static inline engine::Weak<engine::UiButton> controlsButton;
    static inline engine::Weak<engine::UiButton> newGameButton;
    static inline engine::Weak<engine::UiButton> mainMenuButton;

    void Awake() override;
    void OnDestroy() override;
    // Escape and P on builds that read a keyboard, a gamepad's Start everywhere; a gamepad
    // unplugged mid-game pauses it.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

    static void Show();
    static void Hide();

    static void clickUnpause();
    static void clickNewGame();
    static void clickAudio();
    static void clickControls();
    static void clickMainMenu();

    // A running game on its screen, not paused (the tutorial keeps its own pace).
    static bool CanPause();
    // Pauses a running game, as the pause control does; nothing otherwise.
    static void PauseRunningGame();

private:
    static bool pauseKeyDown();
};

} // namespace puzzle

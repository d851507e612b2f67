#pragma once
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "puzzle/ControlButtons.h"
#include "puzzle/TouchInputPass.h"
#include "rules/ControlInput.h"

#include <string>

namespace puzzle {

// The player's commands to the falling pair: the keyboard pass of each frame and the moves it
// makes (the moves themselves belong to the session's piece control).
class BlockControlManager : public engine::Component {
public:
    static inline BlockControlManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Chooses the input modes for the running platform.
    static void Initialize();
    // Takes the six keys from the key bindings and stores the bindings string.
    static void UpdateControls();
    // This frame's keyboard commands from the bound keys; nothing when the keyboard is not read.
    static ControlInput ReadKeyboard();
    // The keyboard's commands and a gamepad's (read on every platform) together.
    static ControlInput ReadControls();

    static void doLeft();
    static void doRight();
    static void doRotate(int direction);
    static void setSoftDrop(bool shouldSoftDrop);
    static void doFullDrop();
    static void ResetOrientation();
    static int GetOrientation();

    // The on-screen controls of the touch schemes.
    static void InitializeControlButtons();
    static void UpdateControlScheme(std::string_view newControlScheme);
    // The screen's shape changed: the controls move for the new ratio.
    static void FollowScreen();
    static void UpdateControlSensitivity();
    static void ShowControlButtons();
    static void HideControlButtons();
    static void ShowControlButtonsHidePause();
    static void HideControlButtonsShowPause();
    static void ShowControlButtons(std::string_view key);
    static void HideControlButtons(std::string_view key);
    static engine::SpriteRenderer* GetDropRenderer(std::string_view type);
    static void releaseButtons();
    static void setButtonColors();
    static ControlButtons& Buttons() { return instance->buttons; }

    ControlButtons buttons;
    TouchInputPass touchPass{buttons};

    bool useMouseInputs = false;
    bool useKeyboardInputs = false;
    std::string controlScheme;
    engine::Key leftKey = engine::Key::LeftArrow;
    engine::Key rightKey = engine::Key::RightArrow;
    engine::Key rotateCWKey = engine::Key::RightShift;
    engine::Key rotateCCWKey = engine::Key::Space;
    engine::Key hardDropKey = engine::Key::UpArrow;
    engine::Key softDropKey = engine::Key::DownArrow;
};

} // namespace puzzle

#pragma once
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "puzzle/ControlLayout.h"
#include "puzzle/ControlLooks.h"
#include "puzzle/SwipeTracker.h"
#include "puzzle/TouchHandlers.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puzzle {

// The on-screen controls of the touch schemes: the control objects beside the well with their
// touch areas and looks, and the touch, swipe and pointer passes that turn fingers into moves.
class ControlButtons {
public:
    // Rebuilds the controls for the stored scheme (hidden until the game shows them).
    void InitializeControlButtons(float screenRatio);
    void UpdateControlScheme(std::string_view newControlScheme, float screenRatio);
    void UpdateControlSensitivity();
    // The screen's shape changed: every control moves to its place for the new ratio, keeping
    // whether it shows and how it looks.
    void FollowScreen(float screenRatio);

    void ShowControlButtons();
    void HideControlButtons();
    void ShowControlButtonsHidePause();
    void HideControlButtonsShowPause();
    // The tutorial's: "MOVE", "ROTATE", "SOFT_DROP", "HARD_DROP" (hiding only the two drops).
    void ShowControlButtons(std::string_view key);
    void HideControlButtons(std::string_view key);
    engine::SpriteRenderer* GetDropRenderer(std::string_view type) const;

    void pushButton(TouchControl control);
    void releaseButton(TouchControl control);
    void releaseButtons();
    void setButtonColors(engine::Color fontColor);

    // The touch-mode pass over this frame's touches. Answers false when a touch paused the game:
    // the input pass stops at once.
    bool processTouches(PairCommands& commands, int& currentRotation);
    bool processTouch(engine::Vec2 touchPosition, engine::TouchPhase phase, PairCommands& commands);
    void processSwipes(const engine::Touch& touch, PairCommands& commands, int& currentRotation);
    // The pointer-mode pass (development editor): buttons, then swipes, while the button is held.
    bool processPointer(PairCommands& commands);
    bool processMouse(PairCommands& commands);
    void processMouseSwipes(PairCommands& commands);

    engine::GameObject* Object(TouchControl control) const { return objects_[IndexOf(control)].Get(); }
    // The control whose touch area lies under a screen point, if any.
    std::optional<TouchControl> ControlAt(engine::Vec2 screenPoint) const;

    std::string controlScheme;
    ControlLayoutKind layout = ControlLayoutKind::Balanced;
    ControlColors colors = ControlColors::FromFontColor(engine::Color::White());
    std::vector<const engine::Sprite*> moveButtonSprites, rotateButtonSprites;
    SwipeTracker swipes;
    float modernHorizontalSensitivity = 0;
    float modernVerticalSensitivity = 0;
    bool modernLock = false;

private:
    void destroyControls();
    engine::GameObject* makeControl(TouchControl control, const ControlPlacement& placement);
    void applyLook(TouchControl control, bool pressed);
    void applyResponse(TouchControl control, const TouchResponse& response);
    void setShown(TouchControl control, bool shown);

    std::array<engine::Weak<engine::GameObject>, kTouchControlCount> objects_{};
    bool upright_ = false;
};

} // namespace puzzle

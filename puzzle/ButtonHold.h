#pragma once
#include "engine/Behaviour.h"
#include "engine/PointerEvents.h"

#include <functional>

namespace puzzle {

// Press and hold on a user-interface button: while a pointer holds the button down the hold
// action runs every frame (no repeat delay); when it lets go the stop action runs once.
class ButtonHold : public engine::Cloneable<ButtonHold, engine::Behaviour>, public engine::PointerHandler {
public:
    using Action = std::function<void()>;

    void UpdateHoldAction(Action newAction) { holdAction = std::move(newAction); }
    void UpdateStopAction(Action newStopAction) { stopAction = std::move(newStopAction); }

    void Update() override;
    void OnEnable() override { buttonDown = false; }

    unsigned pointerKinds() const override { return Press | Release; }
    void OnPointerDown(const engine::PointerEvent&) override { buttonDown = true; }
    void OnPointerUp(const engine::PointerEvent&) override { buttonDown = false; }

    bool isHolding = false;
    bool buttonDown = false;
    Action holdAction;
    Action stopAction;
};

} // namespace puzzle

/*
 * Waits out a delay and then ends the results screen on the first new press of a key, pad button,
 * finger or mouse.
 */
#include "puzzle/LeaveResultsOnTap.h"

#include "engine/Gamepad.h"
#include "engine/Input.h"
#include "puzzle/GameOverManager.h"

namespace puzzle {

bool ResultsTapped() {
    using engine::Input;
    if (Input::GetKeyDown(engine::Key::Return) || Input::GetKeyDown(engine::Key::Escape)) return true;
    if (engine::Gamepad::GetButtonDown(engine::PadButton::A) ||
        engine::Gamepad::GetButtonDown(engine::PadButton::B))
        return true;
    for (const engine::Touch& touch : Input::touches())
        if (touch.phase == engine::TouchPhase::Began) return true;
    return Input::GetMouseButtonDown(0);
}

engine::Routine LeaveResultsOnTap(float delay) {
    co_await engine::WaitSeconds{delay};
    // The test sees only presses that begin in the current frame, so a tap made during the delay
    // is not remembered.
    co_await engine::WaitUntil{ResultsTapped};
    GameOverManager::endGameOver();
}

} // namespace puzzle

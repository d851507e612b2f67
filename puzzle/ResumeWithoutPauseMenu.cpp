/*
 * Lets a paused game be resumed while the "PAUSE" menu has no screen. Update checks for that state
 * each frame, skips the first frame in which it sees it, and from then on resumes as soon as
 * ResumeAsked reports a press.
 */
#include "puzzle/ResumeWithoutPauseMenu.h"

#include "engine/Input.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/GameManager.h"
#include "shell/MenuManager.h"

namespace puzzle {

bool ResumeWithoutPauseMenu::ResumeAsked() {
    using engine::Input;
    if (Input::GetKeyDown(engine::Key::Escape) || Input::GetKeyDown(engine::Key::P)) return true;
    if (!BlockControlManager::instance) return false;
    for (const engine::Touch& touch : Input::touches())
        if (touch.phase == engine::TouchPhase::Began &&
            BlockControlManager::Buttons().ControlAt(touch.position) == TouchControl::Pause)
            return true;
    return false;
}

void ResumeWithoutPauseMenu::Update() {
    const bool pausedWithoutScreen =
        GameManager::instance && GameManager::IsPaused() && !GameManager::IsGameOver() &&
        shell::MenuManager::GetCurrentMenu() == "PAUSE" && !shell::MenuManager::HasScreen("PAUSE");
    if (!pausedWithoutScreen) {
        sawPause_ = false;
        return;
    }
    // The key or touch that paused the game may still count as new in this frame; acting on it
    // would resume at once.
    if (!sawPause_) {
        sawPause_ = true;
        // The control lets go of its pressed look, so the player sees what to press again.
        if (BlockControlManager::instance) BlockControlManager::Buttons().releaseButton(TouchControl::Pause);
        return;
    }
    if (ResumeAsked()) GameManager::DoPause();
}

} // namespace puzzle

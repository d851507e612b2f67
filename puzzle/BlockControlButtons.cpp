// The touch-scheme operations of BlockControlManager: they reach the controls on its instance.
#include "puzzle/BlockControlManager.h"

#include "puzzle/ControlBackdrop.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameTextColors.h"
#include "shell/MainManager.h"

namespace puzzle {

namespace {
// The lock limits rotations only in the modern scheme; the piece control checks both.
void shareLockWithPieceControl() {
    // Without a game manager there is no session to inform; the flags are then passed on by the
    // next call that finds one.
    if (!GameManager::instance) return;
    const ControlButtons& buttons = BlockControlManager::Buttons();
    PairControl& control = GameManager::Session().Control();
    control.modernScheme = buttons.controlScheme == kModernScheme;
    control.modernLock = buttons.modernLock;
}
} // namespace

// The colours come first because building the buttons paints them. The scheme is copied back
// afterwards, since the buttons may replace an unknown stored scheme, and the lock is shared last,
// when both flags are settled.
void BlockControlManager::InitializeControlButtons() {
    instance->buttons.colors = ControlColors::Over(GameFontColor(), ControlBackdrops());
    instance->buttons.InitializeControlButtons(shell::MainManager::ScreenRatio);
    instance->controlScheme = instance->buttons.controlScheme;
    shareLockWithPieceControl();
}

void BlockControlManager::UpdateControlScheme(std::string_view newControlScheme) {
    instance->buttons.colors = ControlColors::Over(GameFontColor(), ControlBackdrops());
    instance->buttons.UpdateControlScheme(newControlScheme, shell::MainManager::ScreenRatio);
    // Copied from the buttons, not from the argument: a name they refuse leaves the stored scheme
    // in force.
    instance->controlScheme = instance->buttons.controlScheme;
    shareLockWithPieceControl();
}

// Does nothing before the manager exists, whereas the forwarding calls below need a live instance.
void BlockControlManager::FollowScreen() {
    if (instance) instance->buttons.FollowScreen(shell::MainManager::ScreenRatio);
}

void BlockControlManager::UpdateControlSensitivity() {
    instance->buttons.UpdateControlSensitivity();
    // Must follow the buttons' update, which reads the lock from the Store; sharing it earlier
    // would pass on the old value.
    shareLockWithPieceControl();
}

void BlockControlManager::ShowControlButtons() {
    instance->buttons.ShowControlButtons();
}
void BlockControlManager::HideControlButtons() {
    instance->buttons.HideControlButtons();
}
void BlockControlManager::ShowControlButtonsHidePause() {
    instance->buttons.ShowControlButtonsHidePause();
}
void BlockControlManager::HideControlButtonsShowPause() {
    instance->buttons.HideControlButtonsShowPause();
}
void BlockControlManager::ShowControlButtons(std::string_view key) {
    instance->buttons.ShowControlButtons(key);
}
void BlockControlManager::HideControlButtons(std::string_view key) {
    instance->buttons.HideControlButtons(key);
}
engine::SpriteRenderer* BlockControlManager::GetDropRenderer(std::string_view type) {
    return instance->buttons.GetDropRenderer(type);
}
void BlockControlManager::releaseButtons() {
    instance->buttons.releaseButtons();
}
// Supplies the current font colour, from which the buttons work out their shades again.
void BlockControlManager::setButtonColors() {
    instance->buttons.setButtonColors(GameFontColor());
}

} // namespace puzzle

/*
 * Reads the bound keys and the gamepad into one ControlInput per call, and passes moves on to the
 * session's piece control. Initialize picks the input modes and hands the touch pass to that
 * control, so it needs both the instance and a running GameManager session. UpdateControls copies
 * the bindings in, and until then the default keys from the header apply. The session holds a bare
 * pointer to this object's touch pass, which OnDestroy takes back.
 */
#include "puzzle/BlockControlManager.h"

#include "engine/Device.h"
#include "engine/Gamepad.h"
#include "engine/Store.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GamepadBindings.h"

namespace puzzle {

namespace {
CommandState commandOf(engine::Key key) {
    return {engine::Input::GetKeyDown(key), engine::Input::GetKeyUp(key), engine::Input::GetKey(key)};
}

// A command from any of its gamepad buttons.
CommandState padCommandOf(std::string_view command) {
    // One command may have several buttons: any of them can press, hold or release it, and None
    // entries are empty places.
    CommandState state;
    for (engine::PadButton button : GamepadBindingFor(command).buttons) {
        if (button == engine::PadButton::None) continue;
        state.pressed = state.pressed || engine::Gamepad::GetButtonDown(button);
        state.released = state.released || engine::Gamepad::GetButtonUp(button);
        state.held = state.held || engine::Gamepad::GetButton(button);
    }
    return state;
}

// Held by either; let go only when neither holds it any more.
CommandState either(const CommandState& a, const CommandState& b) {
    CommandState state;
    state.pressed = a.pressed || b.pressed;
    state.held = a.held || b.held;
    // If the key goes up while the pad button is still down, held stays true and released false,
    // so a soft drop, say, isn't cut short.
    state.released = (a.released || b.released) && !state.held;
    return state;
}

PairControl& control() {
    return GameManager::Session().Control();
}
} // namespace

void BlockControlManager::Awake() {
    instance = this;
}

void BlockControlManager::OnDestroy() {
    // The touch pass is a member and goes with this object, so the session must not keep its
    // address. A pass set by another manager is left alone.
    if (GameManager::instance && GameManager::Session().Control().pointerPass == &touchPass)
        GameManager::Session().Control().pointerPass = nullptr;
    if (instance == this) instance = nullptr;
}

void BlockControlManager::Initialize() {
    const std::string& platform = engine::Device::Platform();
    // On a platform outside this list and the Mac editor both modes stay off, and ReadControls
    // then returns gamepad commands only.
    bool desktop = platform == "STANDALONE_LINUX" || platform == "STANDALONE_WINDOWS" ||
                   platform == "STANDALONE_MAC" || platform == "WEBGL";
#ifdef __APPLE__
    bool macEditor = platform == "EDITOR";
#else
    bool macEditor = false;
#endif
    instance->useMouseInputs = macEditor;
    instance->useKeyboardInputs = macEditor || desktop;
    // The touch pass has its own copies of the modes, so they must be set again whenever the
    // manager's change.
    instance->touchPass.useMouseInputs = instance->useMouseInputs;
    instance->touchPass.useKeyboardInputs = instance->useKeyboardInputs;
    control().pointerPass = &instance->touchPass;
}

void BlockControlManager::UpdateControls() {
    // Without a ControlsManager the current keys stay as they are; the bindings string is stored
    // either way.
    if (ControlsManager::instance) {
        const ControlsManager& keys = *ControlsManager::instance;
        instance->leftKey = keys.leftKey;
        instance->rightKey = keys.rightKey;
        instance->rotateCWKey = keys.rotateCWKey;
        instance->rotateCCWKey = keys.rotateCCWKey;
        instance->hardDropKey = keys.hardDropKey;
        instance->softDropKey = keys.softDropKey;
    }
    engine::Store::SetString("keyboard_control", ControlsManager::GetControlsString());
}

ControlInput BlockControlManager::ReadKeyboard() {
    ControlInput input;
    // The empty input has no command pressed, held or released, so ReadControls can still merge
    // the gamepad into it.
    if (!instance || !instance->useKeyboardInputs) return input;
    const BlockControlManager& self = *instance;
    input.left = commandOf(self.leftKey);
    input.right = commandOf(self.rightKey);
    input.softDrop = commandOf(self.softDropKey);
    input.hardDrop = commandOf(self.hardDropKey);
    input.rotateCCW = commandOf(self.rotateCCWKey);
    input.rotateCW = commandOf(self.rotateCWKey);
    return input;
}

ControlInput BlockControlManager::ReadControls() {
    // Starts from the keyboard and merges the pad command by command, so a move may begin on one
    // device and go on with the other.
    ControlInput input = ReadKeyboard();
    input.left = either(input.left, padCommandOf("LEFT"));
    input.right = either(input.right, padCommandOf("RIGHT"));
    input.softDrop = either(input.softDrop, padCommandOf("SOFT DROP"));
    input.hardDrop = either(input.hardDrop, padCommandOf("HARD DROP"));
    input.rotateCW = either(input.rotateCW, padCommandOf("ROTATE CW"));
    input.rotateCCW = either(input.rotateCCW, padCommandOf("ROTATE CCW"));
    return input;
}

void BlockControlManager::doLeft() {
    // The moves here and below only forward to the piece control, which keeps the orientation too;
    // they need a running session.
    control().doLeft();
}
void BlockControlManager::doRight() {
    control().doRight();
}
void BlockControlManager::doRotate(int direction) {
    control().doRotate(direction);
}
void BlockControlManager::setSoftDrop(bool shouldSoftDrop) {
    control().setSoftDrop(shouldSoftDrop);
}
void BlockControlManager::doFullDrop() {
    control().doFullDrop();
}
void BlockControlManager::ResetOrientation() {
    control().ResetOrientation();
}
int BlockControlManager::GetOrientation() {
    return control().GetOrientation();
}

} // namespace puzzle

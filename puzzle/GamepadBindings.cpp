/*
 * Looks up a command in the fixed binding table and writes its buttons as text for the controls
 * screen.
 */
#include "puzzle/GamepadBindings.h"

namespace puzzle {

const GamepadBinding& GamepadBindingFor(std::string_view command) {
    for (const GamepadBinding& binding : kGamepadBindings)
        if (binding.command == command) return binding;
    // An unknown command gets an empty binding; it is static so that the returned reference stays
    // valid.
    static constexpr GamepadBinding none{};
    return none;
}

namespace {
std::string_view shownName(engine::PadButton button) {
    using engine::PadButton;
    switch (button) {
    case PadButton::LeftShoulder:
        return "LB";
    case PadButton::RightShoulder:
        return "RB";
    case PadButton::DpadUp:
        return "D-PAD UP";
    case PadButton::DpadDown:
        return "D-PAD DOWN";
    case PadButton::DpadLeft:
        return "D-PAD LEFT";
    case PadButton::DpadRight:
        return "D-PAD RIGHT";
    case PadButton::Start:
        return "START";
    case PadButton::Back:
        return "BACK";
    // Buttons without a label of their own here, such as A or Y, use the engine's name.
    default:
        return engine::PadButtonName(button);
    }
}
} // namespace

std::string GamepadButtonsText(std::string_view command) {
    std::string text;
    for (engine::PadButton button : GamepadBindingFor(command).buttons) {
        // Commands with fewer than three buttons leave slots unused; skipping them before the
        // separator is added avoids a stray slash.
        if (button == engine::PadButton::None) continue;
        if (!text.empty()) text += " / ";
        text += shownName(button);
    }
    return text;
}

} // namespace puzzle

#pragma once
#include "engine/Input.h"

#include <array>
#include <string>
#include <string_view>

namespace puzzle {

// What each gamepad button does in a game (the left stick works the d-pad). Fixed: a pad has few
// buttons and every layout of them plays alike; the controls screen lists this table.
struct GamepadBinding {
    std::string_view command; // as the controls screen names it
    std::array<engine::PadButton, 3> buttons{};
};

inline constexpr std::array<GamepadBinding, 7> kGamepadBindings{{
    {"LEFT", {engine::PadButton::DpadLeft}},
    {"RIGHT", {engine::PadButton::DpadRight}},
    {"SOFT DROP", {engine::PadButton::DpadDown}},
    {"HARD DROP", {engine::PadButton::DpadUp}},
    {"ROTATE CW", {engine::PadButton::A, engine::PadButton::Y, engine::PadButton::RightShoulder}},
    {"ROTATE CCW", {engine::PadButton::B, engine::PadButton::X, engine::PadButton::LeftShoulder}},
    {"PAUSE", {engine::PadButton::Start}},
}};

// The bound buttons of a command, by its name in the table.
const GamepadBinding& GamepadBindingFor(std::string_view command);
// The commands in the order of the keyboard's six actions (MOVE LEFT ... ROTATE ANTICLOCKWISE).
inline constexpr std::array<std::string_view, 6> kGamepadActionCommands = {
    "LEFT", "RIGHT", "SOFT DROP", "HARD DROP", "ROTATE CW", "ROTATE CCW"};
// How the controls screen writes a command's buttons: "A / Y / RB", "D-PAD LEFT".
std::string GamepadButtonsText(std::string_view command);

} // namespace puzzle

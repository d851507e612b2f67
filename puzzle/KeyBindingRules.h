#pragma once
#include "engine/Input.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace puzzle {

// The six actions of the bindings string, in its order, as the controls screen names them.
inline constexpr std::array<std::string_view, 6> kKeyActionNames = {
    "MOVE LEFT", "MOVE RIGHT", "SOFT DROP", "HARD DROP", "ROTATE CLOCKWISE", "ROTATE ANTICLOCKWISE"};

using KeyBindingSet = std::array<engine::Key, 6>;

// The other action that key already steers, if any; a key steering the same action is no clash.
std::optional<std::size_t> ActionBoundTo(const KeyBindingSet& bindings, std::size_t action, engine::Key key);

// Whether the player may bind the key at all: Escape stays the way out of a pending binding.
bool CanBindKey(engine::Key key);

// The key as the screen shows it: "LEFT ARROW", "RIGHT SHIFT", "SPACE", "A", "0".
std::string KeyDisplayName(engine::Key key);

// Why a key was refused, for the player.
std::string DuplicateKeyMessage(engine::Key key, std::size_t otherAction);

} // namespace puzzle

#pragma once
#include <cstdint>
#include <string_view>

namespace puzzle {

// The kinds of block in the well. `None` marks an empty cell or an unknown type.
enum class Element : std::uint8_t { None, Earth, Air, Water, Fire, Void };

inline constexpr int kElementCount = 6;

// "earth", "air", "water", "fire", "void"; "" for None.
std::string_view ElementName(Element element);
// The inverse of ElementName; anything else reads as None.
Element ElementFromName(std::string_view name);

} // namespace puzzle

#pragma once
#include "engine/Math.h"

#include <string_view>

namespace puzzle {

// The element colours of the theme in play, which the game's counters and element totals take:
// the root object's until a theme hands over its own.
void SetPlayColors(engine::Color earth, engine::Color water, engine::Color fire, engine::Color air,
                   engine::Color voidColor);
void ResetPlayColors();
// "air", "fire", "water", "earth" or "void"; white for any other name.
engine::Color PlayColor(std::string_view element);

} // namespace puzzle

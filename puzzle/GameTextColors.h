#pragma once
#include "engine/Math.h"

namespace puzzle {

// The colours of the game's texts that world objects beside the well follow: the game font
// colour and the colour of inactive marks.
engine::Color GameFontColor();
engine::Color InactiveMarkColor();

} // namespace puzzle

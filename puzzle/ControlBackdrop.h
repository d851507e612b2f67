#pragma once
#include "engine/Math.h"

#include <vector>

namespace puzzle {

// The colours the touch controls stand on in the theme now: both ends of the backdrop's
// gradient, each seen through the panel in front of it.
std::vector<engine::Color> ControlBackdrops();

} // namespace puzzle

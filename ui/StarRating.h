#pragma once
#include <string>

namespace ui {

// A rating as a row of stars a player reads at a glance: the value rounded to whole stars, filled
// ones ("★") then empty ones ("☆"), `outOf` in all. Values outside 0..outOf (or not finite) are
// held to that range.
std::string StarsText(double value, int outOf = 5);

} // namespace ui

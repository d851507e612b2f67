#pragma once
#include "engine/Math.h"

#include <string_view>

namespace puzzle {

// The colours of the game's texts that world objects and results follow: the game font colour,
// the colour of inactive marks and the highlight.
engine::Color GameFontColor();
engine::Color InactiveMarkColor();
// The rich-text colour that highlights a word, such as a new best in the results.
std::string_view HighlightColorString();

} // namespace puzzle

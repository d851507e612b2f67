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

// The contrast between two opaque colours as people see it: 1 (the same) to 21 (black on white).
float ContrastRatio(engine::Color a, engine::Color b);
// Black or white, whichever stands out more around a text or icon of this colour: an outline of
// it keeps the colour readable on any background.
engine::Color ReadableOutlineFor(engine::Color color);

} // namespace puzzle

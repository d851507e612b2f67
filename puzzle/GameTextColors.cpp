/*
 * Supplies text colours from the current ui::TextManager settings and picks outlines by comparing
 * relative luminance.
 */
#include "puzzle/GameTextColors.h"

#include "engine/RichText.h"
#include "ui/TextManager.h"

#include <algorithm>
#include <cmath>

namespace puzzle {

namespace {
// Undoes the sRGB curve, since luminance must be summed from linear light; channels run from 0 to
// 1.
float linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
float luminance(engine::Color c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
} // namespace

engine::Color GameFontColor() {
    return ui::TextManager::fontColor();
}

engine::Color InactiveMarkColor() {
    engine::Color color = engine::Color::White();
    // A theme's unreadable colour string leaves the marks white rather than invisible.
    if (!engine::ParseHtmlColor(ui::TextManager::InvalidColorString, color)) return engine::Color::White();
    return color;
}

std::string_view HighlightColorString() {
    return ui::TextManager::HighlightColorString;
}

float ContrastRatio(engine::Color a, engine::Color b) {
    const float la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color ReadableOutlineFor(engine::Color color) {
    const engine::Color black = engine::Color::Black(), white = engine::Color::White();
    // Mid grey 0.5 has about 5.3 against black and 4.0 against white, so it gets black; a tie also
    // gives black.
    return ContrastRatio(color, black) >= ContrastRatio(color, white) ? black : white;
}

} // namespace puzzle

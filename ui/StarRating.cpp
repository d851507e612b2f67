/*
 * Builds a star row by clamping the value, rounding it and appending one glyph per place.
 */
#include "ui/StarRating.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::string StarsText(double value, int outOf) {
    outOf = std::max(outOf, 0);
    const double held = std::isfinite(value) ? std::clamp(value, 0.0, static_cast<double>(outOf)) : 0.0;
    // Halves round up here: 3.5 out of 5 gives four filled stars and one empty.
    const int filled = static_cast<int>(std::lround(held));
    std::string text;
    for (int i = 0; i < outOf; ++i)
        text += i < filled ? "\u2605" : "\u2606";
    return text;
}

} // namespace ui

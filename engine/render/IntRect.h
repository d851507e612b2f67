#pragma once

namespace engine::render {

// Whole pixels, half-open: x0 <= x < x1, y0 <= y < y1.
struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const IntRect&) const = default;
};

} // namespace engine::render

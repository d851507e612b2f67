#pragma once

namespace puzzle {

// Columns 0..5 from the left, rows 0..13 from the bottom; row 13 is the overflow row.
inline constexpr int kTowerWidth = 6;
inline constexpr int kTowerHeight = 13;
inline constexpr int kGridRows = kTowerHeight + 1;
inline constexpr int kGridCells = kTowerWidth * kGridRows;
// New pairs appear one row above the overflow row.
inline constexpr float kSpawnY = kTowerHeight + 1;

struct Vec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// A cell of the well.
struct Cell {
    int column = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

} // namespace puzzle

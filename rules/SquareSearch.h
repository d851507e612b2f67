#pragma once
#include "rules/BlockWell.h"
#include "rules/PointsGrid.h"
#include <array>

namespace puzzle {

// A 2x2 square of one element, by its lower-left cell.
struct Square {
    Cell corner;
    Element type = Element::None;
};

// Every 2x2 square of one element in the well, overlapping squares counted each: a 2x3 area of
// one element holds two squares, a 3x3 area four.
struct SquareSearchResult {
    // At most one square per lower-left cell.
    std::array<Square, kTowerWidth * kTowerHeight> squares{};
    int count = 0;
    Cell last;
};

// Scans columns 0..4 bottom-up; each square adds 3 points to each of its four cells.
void FindSquares(const BlockWell& well, PointsGrid& points, SquareSearchResult& result);

} // namespace puzzle

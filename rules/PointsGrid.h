#pragma once
#include "rules/WellGeometry.h"
#include <array>
#include <cstddef>

namespace puzzle {

// Points earned by each cell in one clearing step.
class PointsGrid {
public:
    int& operator()(int column, int row) { return cells_[index(column, row)]; }
    int operator()(int column, int row) const { return cells_[index(column, row)]; }
    void Reset() { cells_.fill(0); }

private:
    static std::size_t index(int column, int row) {
        return static_cast<std::size_t>(column * kGridRows + row);
    }
    std::array<int, kGridCells> cells_{};
};

// The lowest destroyed row of each column in one step; kNoneDestroyed where nothing went.
struct DestroyedFloor {
    static constexpr int kNoneDestroyed = 10000;
    std::array<int, kTowerWidth> row{};

    void Reset() { row.fill(kNoneDestroyed); }
    void Lower(int column, int r) {
        int& lowest = row[static_cast<std::size_t>(column)];
        if (r < lowest) lowest = r;
    }
    int At(int column) const { return row[static_cast<std::size_t>(column)]; }
};

} // namespace puzzle

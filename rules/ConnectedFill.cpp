/*
 * Walks a group of equal blocks with an explicit stack instead of recursion. It only marks points
 * and lowers floors and heights; the blocks stay in the grid, so overlapping groups can be filled
 * again.
 */
#include "rules/ConnectedFill.h"

#include <array>

namespace puzzle {

void FillConnected(BlockWell& well, Cell start, Element type, PointsGrid& points, DestroyedFloor& floor) {
    std::array<bool, kGridCells> visited{};
    std::array<Cell, kGridCells> pending;
    int pendingCount = 0;
    auto visit = [&](int c, int r) {
        if (c < 0 || c >= kTowerWidth || r < 0 || r >= kGridRows) return;
        bool& seen = visited[static_cast<std::size_t>(c * kGridRows + r)];
        if (seen || well.TypeAt(c, r) != type) return;
        // Marked when pushed, not when popped, so a cell enters the stack at most once and
        // kGridCells entries suffice.
        seen = true;
        pending[static_cast<std::size_t>(pendingCount++)] = {c, r};
    };
    visit(start.column, start.row);
    while (pendingCount > 0) {
        Cell cell = pending[static_cast<std::size_t>(--pendingCount)];
        points(cell.column, cell.row) += 1;
        floor.Lower(cell.column, cell.row);
        well.LowerHeight(cell.column, cell.row);
        visit(cell.column - 1, cell.row);
        visit(cell.column + 1, cell.row);
        visit(cell.column, cell.row - 1);
        visit(cell.column, cell.row + 1);
    }
}

} // namespace puzzle

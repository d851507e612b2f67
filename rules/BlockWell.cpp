/*
 * Stores landed blocks by cell beside a height per column, and returns discarded blocks to the
 * pool. Landing raises the height, while Take empties a cell and leaves the height to its caller,
 * so a clearing has to lower it separately. A void landing and an overflow are remembered until
 * they are consumed or the well is cleared.
 */
#include "rules/BlockWell.h"

#include "rules/Diagnostics.h"

#include <algorithm>
#include <string>

namespace puzzle {

Element BlockWell::TypeAt(int column, int row) const {
    if (column < 0 || column >= kTowerWidth || row < 0 || row >= kGridRows) return Element::None;
    BlockId id = At(column, row);
    return id == kNoBlock ? Element::None : pool_[id].type;
}

void BlockWell::LowerHeight(int column, int row) {
    int& height = heights_[static_cast<std::size_t>(column)];
    height = std::min(height, row);
}

int BlockWell::MaxHeight() const {
    return *std::max_element(heights_.begin(), heights_.end());
}

bool BlockWell::IsEmpty() const {
    // Packed columns make row 0 enough: a column with an empty floor cell holds nothing.
    for (int c = 0; c < kTowerWidth; ++c)
        if (At(c, 0) != kNoBlock) return false;
    return true;
}

bool BlockWell::AddBlockToColumn(BlockId id) {
    WellBlock& block = pool_[id];
    int c = block.column;
    int h = Height(c);
    if (block.type == Element::Void) {
        // Recorded before the full-column test, so a void block that finds no cell still reports
        // what it touched.
        voidTouch_.touched = true;
        voidTouch_.color = h > 0 ? TypeAt(c, h - 1) : Element::None;
        voidTouch_.position = {c, h};
    }
    block.isFalling = false;
    if (h >= kGridRows) {
        // The column is full: there is no cell for this block, so it leaves and the game ends.
        overflowed_ = true;
        pool_.Release(id);
        return false;
    }
    SetHeight(c, h + 1);
    block.x = static_cast<float>(c);
    // y is one more than the row: landing on height 3 fills row 3 with y = 4.
    block.y = static_cast<float>(h + 1);
    BlockId& cell = grid_[index(c, h)];
    if (cell != kNoBlock) {
        rules::Log("WARNING: GRID SPOT OCCUPIED: " + std::to_string(c) + ", " + std::to_string(h + 1));
        pool_.Release(cell);
    }
    cell = id;
    return true;
}

BlockId BlockWell::Take(int column, int row) {
    BlockId& cell = grid_[index(column, row)];
    BlockId id = cell;
    cell = kNoBlock;
    return id;
}

void BlockWell::ClearBlocks() {
    for (BlockId& cell : grid_) {
        if (cell != kNoBlock) pool_.Release(cell);
        cell = kNoBlock;
    }
    heights_.fill(0);
}

void BlockWell::Clear() {
    ClearBlocks();
    voidTouch_ = {};
    overflowed_ = false;
}

VoidTouch BlockWell::ConsumeVoidTouch() {
    VoidTouch touch = voidTouch_;
    voidTouch_ = {};
    return touch;
}

} // namespace puzzle

#pragma once
#include "rules/BlockPool.h"
#include "rules/WellGeometry.h"
#include <array>

namespace puzzle {

// What a landing void block touched: the element below it, or None on the floor.
struct VoidTouch {
    bool touched = false;
    Element color = Element::None;
    Cell position;
};

// The grid of landed blocks and the height of each column. Every column stays packed from row 0.
class BlockWell {
public:
    explicit BlockWell(BlockPool& pool) : pool_(pool) { Clear(); }

    BlockId At(int column, int row) const { return grid_[index(column, row)]; }
    // The element in a cell, None when empty or outside the grid.
    Element TypeAt(int column, int row) const;
    int Height(int column) const { return heights_[static_cast<std::size_t>(column)]; }
    void SetHeight(int column, int height) { heights_[static_cast<std::size_t>(column)] = height; }
    void LowerHeight(int column, int row);
    int MaxHeight() const;
    bool IsEmpty() const;

    // Snaps a block onto the top of its column and stores it there. Returns false when the
    // column is already full: the block is then released instead and the well counts as
    // overflowed, which ends the game after this drop.
    bool AddBlockToColumn(BlockId id);
    // Empties a cell without touching the height (the clearing lowers heights itself).
    BlockId Take(int column, int row);

    // Returns every landed block to the pool and zeroes the heights.
    void ClearBlocks();
    void Clear();

    bool Overflowed() const { return overflowed_; }
    // A void block landed since the last ConsumeVoidTouch.
    const VoidTouch& LastVoidTouch() const { return voidTouch_; }
    VoidTouch ConsumeVoidTouch();

    BlockPool& Pool() { return pool_; }
    const BlockPool& Pool() const { return pool_; }

private:
    static std::size_t index(int column, int row) {
        return static_cast<std::size_t>(column * kGridRows + row);
    }

    BlockPool& pool_;
    std::array<BlockId, kGridCells> grid_{};
    std::array<int, kTowerWidth> heights_{};
    VoidTouch voidTouch_;
    bool overflowed_ = false;
};

} // namespace puzzle

#pragma once
#include "rules/WellBlock.h"
#include <array>
#include <cstddef>

namespace puzzle {

// Every block of a session lives here. Freed blocks wait in a first-in first-out queue and are
// reused, oldest first, before a new one is made; the capacity covers a full well, a pair and
// the blocks shrinking away, so a session never allocates.
class BlockPool {
public:
    static constexpr int kCapacity = 128;

    // Reuses the oldest freed block or makes a new one: full size, falling, in use.
    BlockId Take();
    // Returns the block to the queue; a block already free is left alone.
    void Release(BlockId id);
    void ReleaseAll();

    WellBlock& operator[](BlockId id) { return blocks_[static_cast<std::size_t>(id)]; }
    const WellBlock& operator[](BlockId id) const { return blocks_[static_cast<std::size_t>(id)]; }
    // Blocks ever made: ids 0 .. Made() - 1.
    int Made() const { return made_; }
    int InUse() const { return made_ - freeCount_; }

private:
    std::array<WellBlock, kCapacity> blocks_{};
    std::array<BlockId, kCapacity> freeQueue_{};
    int made_ = 0;
    int freeHead_ = 0;
    int freeCount_ = 0;
};

} // namespace puzzle

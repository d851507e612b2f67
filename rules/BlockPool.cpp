/*
 * Hands out block ids from a ring of freed ones, and makes a fresh id only when that ring is
 * empty.
 */
#include "rules/BlockPool.h"

#include <stdexcept>

namespace puzzle {

BlockId BlockPool::Take() {
    BlockId id;
    if (freeCount_ > 0) {
        id = freeQueue_[static_cast<std::size_t>(freeHead_)];
        freeHead_ = (freeHead_ + 1) % kCapacity;
        --freeCount_;
    } else {
        if (made_ == kCapacity) throw std::length_error("block pool exhausted");
        id = static_cast<BlockId>(made_++);
    }
    WellBlock& block = (*this)[id];
    // Wipes what the previous use left behind.
    block = WellBlock{};
    block.inUse = true;
    block.isFalling = true;
    return id;
}

void BlockPool::Release(BlockId id) {
    WellBlock& block = (*this)[id];
    // Queuing an id twice would later hand one block to two owners.
    if (!block.inUse) return;
    block.inUse = false;
    block.isFalling = false;
    // The tail wraps round: head 126 with 3 waiting writes slot 1.
    freeQueue_[static_cast<std::size_t>((freeHead_ + freeCount_) % kCapacity)] = id;
    ++freeCount_;
}

void BlockPool::ReleaseAll() {
    for (int id = 0; id < made_; ++id)
        Release(static_cast<BlockId>(id));
}

} // namespace puzzle

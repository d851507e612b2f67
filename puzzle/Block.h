#pragma once
#include "engine/Behaviour.h"
#include "rules/Element.h"
#include "rules/WellBlock.h"

#include <string_view>

namespace puzzle {

// The behaviour on every block object: it shows one block of the session, which falls at the
// pair fall rate, lands on its column and reports the landing.
class Block : public engine::Cloneable<Block, engine::Behaviour> {
public:
    BlockId id() const { return id_; }
    void SetId(BlockId id) { id_ = id; }

    int column() const;
    Element element() const;
    // "earth", "air", "water", "fire" or "void".
    std::string_view type() const { return ElementName(element()); }
    bool isFalling() const;
    bool isLeft() const;
    float fallSpeedMultiplier() const;

    // The pair fall rate shared by every block, in world units per second.
    static void SetFallSpeed(float v);
    static float fallSpeed();
    // Lands the block now on top of its column.
    void AddBlockToColumn();

private:
    const WellBlock& state() const;
    BlockId id_ = kNoBlock;
};

} // namespace puzzle

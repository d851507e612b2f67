#pragma once
#include "rules/Element.h"
#include <cstdint>

namespace puzzle {

using BlockId = std::int16_t;
inline constexpr BlockId kNoBlock = -1;

// One block of the game: falling in a pair, dropping into a gap, resting in the well, or pooled.
// Position is in world units: a block resting in column c, row r stands at (c, r + 1).
struct WellBlock {
    Element type = Element::None;
    int column = 0;
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    bool inUse = false;
    bool isFalling = false;
    bool isLeft = false;
    bool doFastFall = false;
    // 1 for pair blocks, 10 for blocks that drop into gaps after a clear.
    float fallSpeedMultiplier = 1;
};

} // namespace puzzle

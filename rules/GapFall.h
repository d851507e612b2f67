#pragma once
#include "rules/BlockWell.h"
#include "rules/PointsGrid.h"

namespace puzzle {

// After a clear, the blocks sitting above each column's lowest destroyed row leave the grid and
// drop ten times faster than a pair; columns that lost nothing stay as they are. Returns how
// many blocks now fall.
int DropBlocksIntoGaps(BlockWell& well, const DestroyedFloor& floor);

// Blocks after a clear fall this much faster than the pair.
inline constexpr float kGapFallMultiplier = 10.0f;

} // namespace puzzle

/*
 * Lifts the blocks above each column's lowest destroyed row out of the grid and sets them falling;
 * the session's fall pass lands them again.
 */
#include "rules/GapFall.h"

namespace puzzle {

int DropBlocksIntoGaps(BlockWell& well, const DestroyedFloor& floor) {
    int falling = 0;
    for (int i = 0; i < kTowerWidth; ++i) {
        int lowest = floor.At(i);
        if (lowest == DestroyedFloor::kNoneDestroyed) continue;
        // With row 3 the lowest destroyed, rows 4 and up are taken, and empty cells are skipped.
        for (int j = lowest + 1; j < kGridRows; ++j) {
            BlockId id = well.Take(i, j);
            if (id == kNoBlock) continue;
            WellBlock& block = well.Pool()[id];
            block.fallSpeedMultiplier = kGapFallMultiplier;
            block.isFalling = true;
            ++falling;
        }
    }
    return falling;
}

} // namespace puzzle

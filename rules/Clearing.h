#pragma once
#include "rules/BlockWell.h"
#include "rules/PointsGrid.h"
#include "rules/SquareSearch.h"
#include <array>

namespace puzzle {

class GameSession;

// What a landed pair clears. A drop's clearing is a chain of steps: search -> shrink (0.2 s) ->
// drop into gaps -> wait for every landing -> all-clear test -> search with the next multiplier,
// until a search finds nothing; then the chain is reported and the well decides what comes next.
class Clearing {
public:
    explicit Clearing(GameSession& session) : session_(session) {}

    // Forgets any chain in progress (a new game, a cleared well).
    void Reset();

    // One search step with chain multiplier m.
    void CheckForDestroyBlocks(int m);
    // The void clearance: `type` is the element the void block landed on, None for the floor.
    void DoDiamondDestroy(Element type, int m, Cell diamondPosition);
    // Every landing reports here; the last block dropping into a gap finishes the step.
    void BlockLanded();
    // The shrink animation of destroyed blocks.
    void Update(float dt);

    bool IsBusy() const { return numBlocksToDestroy_ > 0 || numFallingBlocks_ > 0; }
    int ScoreMultiplier() const { return scoreMultiplier_; }
    const PointsGrid& Points() const { return pointsGrid_; }
    int NumBlocksToDestroy() const { return numBlocksToDestroy_; }
    BlockId BlockToDestroy(int k) const { return blocksToDestroy_[static_cast<std::size_t>(k)]; }

    // Shrink rate of destroyed blocks in scale units per second: gone after 0.2 s.
    static constexpr float kBlockDestroySpeed = 5.0f;

private:
    void startBlockDestroy();
    void listForDestruction(BlockId id);
    void spawnElementTrails(BlockId id);
    void endBlockDestroy();
    void finishDestroy();
    void logCombo();

    GameSession& session_;
    PointsGrid pointsGrid_;
    DestroyedFloor minHeightOfDestroyedBlocks_;
    SquareSearchResult squares_;
    std::array<BlockId, kGridCells> blocksToDestroy_{};
    int numBlocksToDestroy_ = 0;
    int scoreMultiplier_ = 1;
    int numFallingBlocks_ = 0;
    int pointsToAdd_ = 0;
    bool comboClear_ = false;
    // Element types destroyed in this drop's chain, by Element value.
    std::array<bool, 6> comboColors_{};
};

} // namespace puzzle

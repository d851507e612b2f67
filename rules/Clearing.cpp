/*
 * Runs the clearing chain as a state machine spread over frames. A search that finds squares takes
 * their connected blocks out of the grid and lists them; Update shrinks the list, then
 * endBlockDestroy scores and releases it and lets the blocks above fall. BlockLanded counts those
 * landings down, and finishDestroy searches again with a higher multiplier. A void clearance
 * enters the same path at the shrinking stage. The listed blocks belong to this class until they
 * are released, because the well no longer holds them.
 */
#include "rules/Clearing.h"

#include "rules/ConnectedFill.h"
#include "rules/GameSession.h"
#include "rules/GapFall.h"
#include "rules/Scoring.h"

namespace puzzle {

namespace {
Vec2 toVec(Cell cell) {
    return {static_cast<float>(cell.column), static_cast<float>(cell.row)};
}
} // namespace

// Only the counters and combo marks are reset: blocks still listed are not returned to the pool
// here. The multiplier needs no reset, as both entry points set it.
void Clearing::Reset() {
    numBlocksToDestroy_ = 0;
    numFallingBlocks_ = 0;
    pointsToAdd_ = 0;
    comboClear_ = false;
    comboColors_.fill(false);
}

void Clearing::CheckForDestroyBlocks(int m) {
    scoreMultiplier_ = m;
    numFallingBlocks_ = 0;
    pointsGrid_.Reset();
    FindSquares(session_.Well(), pointsGrid_, squares_);
    GameProgress& progress = session_.Progress();
    for (int k = 0; k < squares_.count; ++k) {
        const Square& square = squares_.squares[static_cast<std::size_t>(k)];
        progress.UpdateDestroyPosition(square.type, toVec(square.corner));
        session_.Events().SquareCleared(square.type, toVec(square.corner));
    }
    if (squares_.count > 0) {
        session_.Events().BlockSound("BREAK");
        if (m > 1) session_.Events().ChainStep(m);
        progress.AddPoints(SquarePoints(squares_.count, m, progress.speed), AwardType::DestroySquare,
                           toVec(squares_.last));
        startBlockDestroy();
        return;
    }
    // The chain of this drop has ended.
    if (m > 1) progress.BlocksDestroyed();
    logCombo();
    session_.CheckForGameOver();
}

void Clearing::startBlockDestroy() {
    numBlocksToDestroy_ = 0;
    minHeightOfDestroyedBlocks_.Reset();
    BlockWell& well = session_.Well();
    // All fills run before any block is taken, because a fill needs the whole group still in the
    // grid. Each square fills separately, so a group holding two squares gets 2 points per block
    // from the fills.
    for (int k = 0; k < squares_.count; ++k) {
        const Square& square = squares_.squares[static_cast<std::size_t>(k)];
        FillConnected(well, square.corner, square.type, pointsGrid_, minHeightOfDestroyedBlocks_);
    }
    for (int i = 0; i < kTowerWidth; ++i) {
        for (int j = 0; j < kGridRows; ++j) {
            // A positive score marks a cell for destruction; the sum is paid out when the shrink
            // ends.
            if (pointsGrid_(i, j) <= 0 || well.At(i, j) == kNoBlock) continue;
            pointsToAdd_ += pointsGrid_(i, j);
            BlockId id = well.Take(i, j);
            listForDestruction(id);
            spawnElementTrails(id);
        }
    }
}

void Clearing::listForDestruction(BlockId id) {
    blocksToDestroy_[static_cast<std::size_t>(numBlocksToDestroy_++)] = id;
}

void Clearing::spawnElementTrails(BlockId id) {
    const WellBlock& block = session_.Pool()[id];
    session_.Events().ElementTrails(block.type, {block.x, block.y}, {}, true, scoreMultiplier_, true);
}

void Clearing::Update(float dt) {
    if (numBlocksToDestroy_ <= 0) return;
    BlockPool& pool = session_.Pool();
    for (int k = 0; k < numBlocksToDestroy_; ++k) {
        WellBlock& block = pool[blocksToDestroy_[static_cast<std::size_t>(k)]];
        block.scaleX -= dt * kBlockDestroySpeed;
        block.scaleY -= dt * kBlockDestroySpeed;
    }
    // The listed blocks shrink by equal steps, so the first one stands for them all.
    if (pool[blocksToDestroy_[0]].scaleX <= 0) endBlockDestroy();
}

// Ends the shrink: pays the award, credits and releases the blocks, then starts the falls. The
// position and types are read before the release, since a released block may be reused.
void Clearing::endBlockDestroy() {
    BlockPool& pool = session_.Pool();
    GameProgress& progress = session_.Progress();
    if (numBlocksToDestroy_ > 0) {
        const WellBlock& first = pool[blocksToDestroy_[0]];
        // After a void clearance nothing is left to add: this award is 0 points.
        progress.AddPoints(pointsToAdd_ * scoreMultiplier_, AwardType::DestroyedAdjacentBlocks,
                           {first.x, first.y});
    }
    // Read before the sum is zeroed. After a void step it is false, so the blocks are released
    // without being counted here; the floor case has already counted its own.
    bool credited = pointsToAdd_ != 0;
    pointsToAdd_ = 0;
    for (int k = 0; k < numBlocksToDestroy_; ++k) {
        BlockId id = blocksToDestroy_[static_cast<std::size_t>(k)];
        Element type = pool[id].type;
        if (credited) {
            progress.AddBlocksDestroyed(1, type, scoreMultiplier_);
            comboColors_[static_cast<std::size_t>(type)] = true;
        }
        pool.Release(id);
    }
    // Zeroed before finishDestroy, whose search may fill the list again for the next step.
    numBlocksToDestroy_ = 0;
    numFallingBlocks_ += DropBlocksIntoGaps(session_.Well(), minHeightOfDestroyedBlocks_);
    // With nothing falling no landing would ever continue the chain, so it goes on at once;
    // otherwise the last BlockLanded does it.
    if (numFallingBlocks_ == 0) finishDestroy();
}

void Clearing::BlockLanded() {
    // Landings that belong to no gap fall, such as the pair's own, must not push the count below
    // zero.
    if (numFallingBlocks_ <= 0) return;
    if (--numFallingBlocks_ == 0) finishDestroy();
}

void Clearing::finishDestroy() {
    if (session_.Well().IsEmpty()) {
        GameProgress& progress = session_.Progress();
        progress.AddPoints(AllClearPoints(progress.speed), AwardType::AllClear, {2.5f, 0.0f});
        progress.AddClear();
        // Set before the next search, because that search can end the chain and log the combo
        // straight away.
        comboClear_ = true;
        session_.Events().AllClear();
    }
    CheckForDestroyBlocks(scoreMultiplier_ + 1);
}

// Starts a chain from a landed void block. Unlike a square clearing, it awards the points at once,
// leaving pointsToAdd_ at 0 for the shrink that follows.
void Clearing::DoDiamondDestroy(Element type, int m, Cell diamondPosition) {
    scoreMultiplier_ = m;
    numBlocksToDestroy_ = 0;
    numFallingBlocks_ = 0;
    pointsGrid_.Reset();
    minHeightOfDestroyedBlocks_.Reset();
    BlockWell& well = session_.Well();
    GameProgress& progress = session_.Progress();
    Vec2 landing = toVec(diamondPosition);

    // If row 0 holds no void block, control falls through to the general case, where None as the
    // type matches only void blocks.
    if (type == Element::None) {
        // A void block on the floor destroys itself alone for a fixed bonus.
        for (int i = 0; i < kTowerWidth; ++i) {
            if (well.TypeAt(i, 0) != Element::Void) continue;
            well.SetHeight(i, 0);
            minHeightOfDestroyedBlocks_.Lower(i, 0);
            BlockId id = well.Take(i, 0);
            listForDestruction(id);
            spawnElementTrails(id);
            session_.Events().ReservedBlockSound("TECH_BONUS");
            progress.AddPoints(TechBonusPoints(progress.speed), AwardType::TechBonus, landing);
            progress.AddBlocksDestroyed(1, Element::Void, 1);
            // Counts as an extra chain step: entered with m = 1, the multiplier becomes 2 and the
            // search after the shrink runs with 3.
            ++scoreMultiplier_;
            comboColors_[static_cast<std::size_t>(Element::Void)] = true;
            pointsToAdd_ = 0;
            return;
        }
    }

    // Every block of the touched element goes, and every void block with them; the k-th listed
    // block is worth k points.
    session_.Events().BlockSound("VOID");
    for (int i = 0; i < kTowerWidth; ++i) {
        for (int j = 0; j < kGridRows; ++j) {
            Element t = well.TypeAt(i, j);
            if (t == Element::None || (t != type && t != Element::Void)) continue;
            // Take leaves heights alone, so the column is lowered here to its lowest removed row.
            well.LowerHeight(i, j);
            minHeightOfDestroyedBlocks_.Lower(i, j);
            BlockId id = well.Take(i, j);
            // Listed before scoring, so the count already includes this block: three blocks give 1
            // + 2 + 3 = 6.
            listForDestruction(id);
            const WellBlock& block = session_.Pool()[id];
            session_.Events().ElementTrails(block.type, {block.x, block.y}, landing, false, scoreMultiplier_,
                                            false);
            pointsGrid_(i, j) += numBlocksToDestroy_;
            pointsToAdd_ += numBlocksToDestroy_;
        }
    }
    progress.AddPoints(pointsToAdd_, AwardType::Void, landing);
    pointsToAdd_ = 0;
    // Nothing to shrink (the void block found no cell): go straight on with the chain.
    if (numBlocksToDestroy_ == 0) endBlockDestroy();
}

void Clearing::logCombo() {
    // The multiplier is that of the final, empty search, one above the steps done: ending at 3
    // logs a chain of 2, and a single clear, ending at 2, logs nothing.
    if (scoreMultiplier_ > 2) session_.Events().ComboLogged(scoreMultiplier_ - 1, false);
    if (comboClear_) {
        int colors = 0;
        for (bool seen : comboColors_)
            colors += seen ? 1 : 0;
        session_.Events().ComboLogged(colors, true);
    }
    comboClear_ = false;
    comboColors_.fill(false);
}

} // namespace puzzle

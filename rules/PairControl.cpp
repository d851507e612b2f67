/*
 * Turns a frame's input into moves on the falling pair, either from live keys or from a replay's
 * moves. Both ways end in the same methods, which also write each move down while a recorder is
 * set. A shift tests both blocks before it moves either; a rotation tries the plain turn, then a
 * kick of the first block, and finally a swap of the two. One block may land before the other, so
 * a slot can be empty: shifts and drops then act on the remaining block, and rotations do nothing.
 */
#include "rules/PairControl.h"

#include "rules/GameSession.h"
#include "rules/Scoring.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace puzzle {

Vec2 OrientationOffset(int orientation) {
    switch (orientation) {
    case 0:
        return {1, 0};
    case 1:
        return {0, 1};
    case 2:
        return {-1, 0};
    default:
        return {0, -1};
    }
}

void PairControl::CheckInputs(const ControlInput& input, float dt) {
    // Soft drop holds only for frames in which some input asks for it.
    applySoftDrop(false);
    if (pointerPass && !pointerPass->Run(*this, input, dt)) return;
    // Press comes before hold: the press zeroes the hold time, and a hold in the same frame starts
    // counting from there.
    if (input.left.pressed) doLeft();
    if (input.right.pressed) doRight();
    if (input.left.held) doLeftHold(dt);
    if (input.right.held) doRightHold(dt);
    // A held key drops; only a key let go this frame ends a drop the pointer or a touch asked for,
    // so a mouse on the soft-drop area keeps working beside an idle keyboard.
    if (input.softDrop.held)
        setSoftDrop(true);
    else if (input.softDrop.released)
        setSoftDrop(false);
    // Shifts of the same frame have already been made, so the pair drops in the column they chose.
    if (input.hardDrop.pressed) doFullDrop();
    if (input.rotateCCW.pressed) doRotate(+1);
    if (input.rotateCW.pressed) doRotate(-1);
}

void PairControl::ApplyMoves(const rules::PairMove* moves, std::uint32_t count, float dt) {
    using rules::PairMove;
    // Both passes make this reset themselves and neither records it, so a replayed frame starts
    // from the same state as the live one.
    applySoftDrop(false);
    for (std::uint32_t k = 0; k < count; ++k) {
        switch (moves[k]) {
        case PairMove::Left:
            doLeft();
            break;
        case PairMove::Right:
            doRight();
            break;
        case PairMove::LeftHold:
            // Holds are replayed frame by frame with the frame's own time, so the repeat sets in
            // at the same frame as it did live.
            doLeftHold(dt);
            break;
        case PairMove::RightHold:
            doRightHold(dt);
            break;
        case PairMove::RotateCCW:
            doRotate(+1);
            break;
        case PairMove::RotateCW:
            doRotate(-1);
            break;
        case PairMove::SoftDropOn:
            setSoftDrop(true);
            break;
        case PairMove::SoftDropOff:
            setSoftDrop(false);
            break;
        case PairMove::HardDrop:
            doFullDrop();
            break;
        case PairMove::Pause:
            // The move says only that the pause was switched, not to which state, so it is applied
            // as a toggle.
            session_.SetPaused(!session_.IsPaused());
            break;
        }
    }
}

void PairControl::doLeft() {
    record(rules::PairMove::Left);
    tryHorizontalMove(-1);
    // Zeroed even when the shift was refused, so the repeat delay counts from this press.
    leftHoldTime = 0;
}

void PairControl::doRight() {
    record(rules::PairMove::Right);
    tryHorizontalMove(+1);
    rightHoldTime = 0;
}

void PairControl::doLeftHold(float dt) {
    record(rules::PairMove::LeftHold);
    // From a hold time of zero and at 0.0625 s a frame, the third frame reaches 0.1875 and does
    // nothing; the fourth reaches 0.25 and is the first to shift.
    leftHoldTime += dt;
    // The repeat does not reset the hold time: once past it, the pair shifts every frame.
    if (leftHoldTime > kHoldTime) tryHorizontalMove(-1);
}

void PairControl::doRightHold(float dt) {
    record(rules::PairMove::RightHold);
    rightHoldTime += dt;
    if (rightHoldTime > kHoldTime) tryHorizontalMove(+1);
}

// Moves the whole pair by one column or leaves it untouched, and answers which. A refused shift
// makes no sound.
bool PairControl::tryHorizontalMove(int d) {
    PairFlow& pairs = session_.Pairs();
    BlockPool& pool = session_.Pool();
    const BlockWell& well = session_.Well();
    if (pairs.LeftBlock != kNoBlock) {
        const WellBlock& first = pool[pairs.LeftBlock];
        int t = first.column + d;
        // With Height(t) at 2, the first block needs a y of at least 3 and the second at least 2,
        // so at 2.5 only the second would pass.
        if (t < 0 || t >= kTowerWidth || first.y < static_cast<float>(well.Height(t) + 1)) return false;
    }
    if (pairs.RightBlock != kNoBlock) {
        const WellBlock& second = pool[pairs.RightBlock];
        int t = second.column + d;
        // One unit more lenient than the first block's test: a pair may slide under an overhang.
        if (t < 0 || t >= kTowerWidth || second.y < static_cast<float>(well.Height(t))) return false;
    }
    // Both blocks have passed, so they can move without a further test; their heights stay as they
    // are and the fall goes on.
    for (BlockId id : {pairs.LeftBlock, pairs.RightBlock}) {
        if (id == kNoBlock) continue;
        WellBlock& block = pool[id];
        block.column += d;
        block.x = static_cast<float>(block.column);
    }
    session_.Events().BlockSound("MOVE");
    return true;
}

void PairControl::doRotate(int direction) {
    PairFlow& pairs = session_.Pairs();
    if (pairs.LeftBlock == kNoBlock || pairs.RightBlock == kNoBlock) return;
    // At a net 2 a further +1 would make 3 and is refused, while -1 leads back to 1 and is
    // allowed.
    if (modernScheme && modernLock && std::abs(currentRotation + direction) > 2) return;
    // Written after the lock: a replay turns the pair without the touch scheme's state.
    record(direction > 0 ? rules::PairMove::RotateCCW : rules::PairMove::RotateCW);
    session_.Events().BlockSound("ROTATE");
    // Counted before the turn is tried, because a blocked turn still ends in a kick or a swap.
    currentRotation += direction;
    BlockPool& pool = session_.Pool();
    const WellBlock& first = pool[pairs.LeftBlock];
    // Adding 4 keeps the remainder from going negative: orientation 0 turned by -1 gives 3, the
    // second block below the first.
    int turned = (orientation + direction + 4) % 4;
    Vec2 offset = OrientationOffset(turned);
    Vec2 target{first.x + offset.x, first.y + offset.y};
    if (target.x < 0 || target.x >= kTowerWidth) return trySwapRotate(direction);
    int c = static_cast<int>(std::floor(target.x));
    // The same limit as for the second block in a sideways shift, without the extra unit the first
    // block needs there.
    if (target.y < static_cast<float>(session_.Well().Height(c))) return trySwapRotate(direction);
    orientation = turned;
    WellBlock& second = pool[pairs.RightBlock];
    second.column = c;
    second.x = target.x;
    second.y = target.y;
}

// Example: the first block is in column 0 with the second above it (orientation 1), and a +1 turn
// would put the second at column -1. The opposite side is 0, so with room there the first block
// moves to column 1, the second takes its old place in column 0, and the orientation becomes 2,
// second on the left.
void PairControl::trySwapRotate(int direction) {
    PairFlow& pairs = session_.Pairs();
    if (pairs.LeftBlock == kNoBlock || pairs.RightBlock == kNoBlock) return;
    BlockPool& pool = session_.Pool();
    WellBlock& first = pool[pairs.LeftBlock];
    WellBlock& second = pool[pairs.RightBlock];
    // Kick away from the obstacle: the first block steps to the side opposite the blocked target.
    int opposite = (orientation - direction + 4) % 4;
    Vec2 offset = OrientationOffset(opposite);
    Vec2 target{first.x + offset.x, first.y + offset.y};
    if (target.x < 0 || target.x >= kTowerWidth) return doSwap();
    int c = static_cast<int>(std::floor(target.x));
    if (target.y < static_cast<float>(session_.Well().Height(c))) return doSwap();
    // This is the orientation the plain turn would have reached: for a direction of +1 or -1,
    // subtracting it and adding 2 equals adding it, modulo 4.
    orientation = (opposite + 2) % 4;
    // The second block takes over the first one's place, so this copy must come before the first
    // block is moved.
    second.column = first.column;
    second.x = first.x;
    second.y = first.y;
    first.column = c;
    first.x = target.x;
    first.y = target.y;
}

// Needs both blocks present, which its callers have tested. The pair keeps the two places it
// already holds, so no room has to be checked, and even a shaft one column wide allows it. A
// second block above (1) ends up below (3).
void PairControl::doSwap() {
    PairFlow& pairs = session_.Pairs();
    BlockPool& pool = session_.Pool();
    WellBlock& first = pool[pairs.LeftBlock];
    WellBlock& second = pool[pairs.RightBlock];
    orientation = (orientation + 2) % 4;
    std::swap(first.column, second.column);
    std::swap(first.x, second.x);
    std::swap(first.y, second.y);
}

void PairControl::setSoftDrop(bool shouldSoftDrop) {
    record(shouldSoftDrop ? rules::PairMove::SoftDropOn : rules::PairMove::SoftDropOff);
    applySoftDrop(shouldSoftDrop);
}

// Only sets the flag that fallBlocks passes on with the speed. It does not record, which lets the
// reset at the start of a frame stay out of the replay.
void PairControl::applySoftDrop(bool shouldSoftDrop) {
    PairFlow& pairs = session_.Pairs();
    for (BlockId id : {pairs.LeftBlock, pairs.RightBlock})
        if (id != kNoBlock) session_.Pool()[id].doFastFall = shouldSoftDrop;
}

void PairControl::doFullDrop() {
    record(rules::PairMove::HardDrop);
    PairFlow& pairs = session_.Pairs();
    BlockPool& pool = session_.Pool();
    const BlockWell& well = session_.Well();
    // Copied because LandBlock takes each block out of the pair while both ids are still needed.
    BlockId first = pairs.LeftBlock;
    BlockId second = pairs.RightBlock;
    Vec2 award{};
    if (first != kNoBlock && second != kNoBlock) {
        // The lower block lands first; with equal heights the second block does.
        BlockId lower = pool[first].y < pool[second].y ? first : second;
        BlockId upper = lower == first ? second : first;
        int column = pool[upper].column;
        // Read before the landings, so the award is placed at the height the column had without
        // the pair.
        award = {static_cast<float>(column), static_cast<float>(well.Height(column))};
        // For a pair standing in one column, the reverse order would stack the two blocks upside
        // down.
        session_.LandBlock(lower);
        session_.LandBlock(upper);
    } else if (first != kNoBlock || second != kNoBlock) {
        BlockId only = first != kNoBlock ? first : second;
        int column = pool[only].column;
        award = {static_cast<float>(column), static_cast<float>(well.Height(column))};
        session_.LandBlock(only);
    }
    GameProgress& progress = session_.Progress();
    progress.AddPoints(HardDropPoints(progress.speed), AwardType::Drop, award);
    session_.Events().BlockSound("DROP");
    session_.Events().HardDropped();
}

} // namespace puzzle

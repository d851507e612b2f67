/*
 * Takes falling pairs through their cycle: start delay, spawn from the preview, landing, next
 * spawn. Update drives it frame by frame and knows a pair is done when both block ids are empty.
 * Each spawn uses up the previewed elements and sets new ones, so the preview stays one pair
 * ahead.
 */
#include "rules/PairFlow.h"

#include "rules/ElementDraw.h"
#include "rules/GameSession.h"
#include "rules/Scoring.h"

namespace puzzle {

void PairFlow::StartNewGame() {
    session_.Control().ResetOrientation();
    queueDiamond = false;
    InitializePreviewBlocks();
    isStarting = true;
    startCountdown = kStartDelay;
}

void PairFlow::DoGameOver() {
    isActive = false;
    gameOver = true;
}

void PairFlow::InitializePreviewBlocks() {
    hasPreview = true;
    // The first pair of a game always has two different elements.
    previewLeftType = DrawElement(session_.Random());
    previewRightType = DrawElementOtherThan(previewLeftType, session_.Random());
    gameOver = false;
}

void PairFlow::InitializeBlockPair() {
    if (gameOver) return;
    isActive = true;
    LeftBlock = SpawnBlock(previewLeftType, kLeftSpawnColumn);
    RightBlock = SpawnBlock(previewRightType, kRightSpawnColumn);
    if (!hasPreview) {
        InitializePreviewBlocks();
    } else {
        // Left is drawn before right, and a queued void replaces the second draw; with a seeded
        // source, another order would give other pairs.
        previewLeftType = DrawElement(session_.Random());
        if (queueDiamond) {
            // A void block always comes as the second block, one pair after it was queued.
            queueDiamond = false;
            previewRightType = Element::Void;
        } else {
            previewRightType = DrawElement(session_.Random());
        }
    }
    fallSpeed = PairFallRate(session_.Progress().speed);
    session_.Pool()[LeftBlock].isLeft = true;
    session_.Pool()[RightBlock].isLeft = false;
}

BlockId PairFlow::SpawnBlock(Element type, int column) {
    BlockPool& pool = session_.Pool();
    BlockId id = pool.Take();
    WellBlock& block = pool[id];
    block.column = column;
    block.x = static_cast<float>(column);
    block.y = kSpawnY;
    block.type = type;
    session_.Control().ResetOrientation();
    return id;
}

// Only the id is forgotten, with no Release to the pool; once both ids are empty, Update takes the
// pair as landed.
void PairFlow::RemoveBlockFromPair(BlockId id) {
    if (LeftBlock == id) LeftBlock = kNoBlock;
    if (RightBlock == id) RightBlock = kNoBlock;
}

void PairFlow::ClearPairAndPreview() {
    for (BlockId* block : {&LeftBlock, &RightBlock}) {
        if (*block != kNoBlock) session_.Pool().Release(*block);
        *block = kNoBlock;
    }
    hasPreview = false;
}

bool PairFlow::Update(float dt, bool paused) {
    if (isStarting) {
        // Tested before dt is taken off: at 0.125 a frame, four calls count 0.5 down to 0 and the
        // fifth spawns the pair.
        if (startCountdown <= 0) {
            isStarting = false;
            playClock.Reset();
            isActive = true;
            // Cleared before the spawn, because InitializeBlockPair returns at once while it is
            // set.
            gameOver = false;
            session_.Events().GameStarted();
            InitializeBlockPair();
        } else {
            startCountdown -= dt;
        }
        return false;
    }
    if (!isActive || paused) return false;
    if (LeftBlock == kNoBlock && RightBlock == kNoBlock) {
        // Dropped before the check, since a spawn inside it sets the flag again; clearing it
        // afterwards would stop the new pair.
        isActive = false;
        session_.Progress().BlockDropped();
        // When nothing clears, the next pair spawns within this call.
        session_.CheckForDestroyBlocks(1);
    }
    playClock.Tick(dt);
    return true;
}

} // namespace puzzle

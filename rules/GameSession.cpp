/*
 * Runs a game frame by frame: the pair flow goes first and decides whether input is taken, then
 * falling blocks move and land, then the clearing advances. A landed block enters the well, leaves
 * the pair and is reported to the clearing. The drop cycle comes back through
 * CheckForDestroyBlocks and CheckForGameOver, which asks for the next pair or ends the game.
 * Recording wraps the same frame and must be switched on after the game has begun, since BeginGame
 * drops the recorder.
 */
#include "rules/GameSession.h"

#include "rules/Scoring.h"

#include <array>

namespace puzzle {

GameSession::GameSession(RandomSource& random, GameEvents& events) : random_(random), events_(events) {}
GameSession::~GameSession() = default;

void GameSession::StartNewGame() {
    BeginGame();
    pairs_.StartNewGame();
}

void GameSession::BeginGame() {
    stopRecording();
    gameOver_ = false;
    isPaused_ = false;
    progress_.Reset();
    clearing_.Reset();
    events_.get().ScoreChanged();
    ClearBlockWell();
}

// The recorder is dropped without being finished, so LastReplay keeps the text of an earlier game,
// and no GameOver notice goes out.
void GameSession::Abandon() {
    stopRecording();
    pairs_.DoGameOver();
    gameOver_ = true;
    isPaused_ = false;
}

void GameSession::ClearBlockWell() {
    well_.Clear();
    pairs_.ClearPairAndPreview();
    // Blocks still dropping into gaps or shrinking away belong to no cell: they go too, so a
    // game cleared in the middle of a chain starts from an empty well.
    pool_.ReleaseAll();
    clearing_.Reset();
}

void GameSession::Step(float dt, const ControlInput& input) {
    // The first frame of a different length ends the recording, while the game itself plays on.
    if (recorder_ && dt != recordedFrame_) stopRecording();
    if (!recorder_) {
        if (pairs_.Update(dt, isPaused_)) control_.CheckInputs(input, dt);
        if (!isPaused_) fallBlocks(dt);
        clearing_.Update(dt);
        return;
    }
    const bool pausedBefore = isPaused_;
    recorder_->BeginFrame(isPaused_);
    if (pairs_.Update(dt, isPaused_)) control_.CheckInputs(input, dt);
    // A pause switched during the input pass is written as a move of this frame. The recorder is
    // tested again because a game that ends within the pass drops it.
    if (isPaused_ != pausedBefore && recorder_) recorder_->Move(rules::PairMove::Pause);
    if (!isPaused_) fallBlocks(dt);
    clearing_.Update(dt);
    if (recorder_) recorder_->EndFrame();
}

// The order of these calls must stay that of Step, or a replay drifts away from the game it was
// recorded from.
void GameSession::StepReplay(float dt, const rules::PairMove* moves, std::uint32_t count) {
    if (pairs_.Update(dt, isPaused_)) control_.ApplyMoves(moves, count, dt);
    if (!isPaused_) fallBlocks(dt);
    clearing_.Update(dt);
}

void GameSession::RecordReplay(const rules::ReplaySettings& settings) {
    recorder_ = std::make_unique<rules::ReplayWriter>(settings);
    recordedFrame_ = settings.frameSeconds;
    // The control only borrows the recorder, so stopRecording clears this pointer together with
    // the owner.
    control_.recorder = recorder_.get();
}

void GameSession::stopRecording() {
    recorder_.reset();
    control_.recorder = nullptr;
}

void GameSession::fallBlocks(float dt) {
    // Lowest first, so blocks dropping into one column keep their order whatever the frame time;
    // blocks spawned by a landing in this pass wait for the next frame.
    std::array<BlockId, BlockPool::kCapacity> falling;
    int count = 0;
    for (int id = 0; id < pool_.Made(); ++id) {
        const WellBlock& block = pool_[static_cast<BlockId>(id)];
        if (!block.inUse || !block.isFalling) continue;
        // Insertion sort by height. The strict comparison leaves equal heights in id order: ids 0,
        // 1, 2 at heights 5, 3, 5 come out as 1, 0, 2.
        int k = count++;
        while (k > 0 && pool_[falling[static_cast<std::size_t>(k - 1)]].y > block.y) {
            falling[static_cast<std::size_t>(k)] = falling[static_cast<std::size_t>(k - 1)];
            --k;
        }
        falling[static_cast<std::size_t>(k)] = static_cast<BlockId>(id);
    }
    for (int k = 0; k < count; ++k) {
        BlockId id = falling[static_cast<std::size_t>(k)];
        WellBlock& block = pool_[id];
        // Tested again because a landing earlier in this loop may have changed the block.
        if (!block.inUse || !block.isFalling) continue;
        block.y -= BlockFallVelocity(pairs_.fallSpeed, block.fallSpeedMultiplier, block.doFastFall) * dt;
        // The column height is read afresh for each block, after the landings before it.
        if (block.y <= static_cast<float>(well_.Height(block.column) + 1)) LandBlock(id);
    }
}

void GameSession::LandBlock(BlockId id) {
    pool_[id].fallSpeedMultiplier = 1;
    // The clearing is told last, when the block already stands in the well and no longer belongs
    // to the pair.
    well_.AddBlockToColumn(id);
    pairs_.RemoveBlockFromPair(id);
    clearing_.BlockLanded();
}

void GameSession::CheckForDestroyBlocks(int scoreMultiplier) {
    // A pending void touch takes the place of the ordinary search for this call.
    if (well_.LastVoidTouch().touched) {
        VoidTouch touch = well_.ConsumeVoidTouch();
        clearing_.DoDiamondDestroy(touch.color, scoreMultiplier, touch.position);
    } else {
        clearing_.CheckForDestroyBlocks(scoreMultiplier);
    }
}

void GameSession::CheckForGameOver() {
    // A height equal to kTowerHeight still plays on; only a greater one or an overflow ends the
    // game.
    if (well_.Overflowed() || well_.MaxHeight() > kTowerHeight) {
        doGameOver();
    } else {
        pairs_.InitializeBlockPair();
    }
}

FinishedGame GameSession::Finished() const {
    FinishedGame game;
    game.score = progress_.score;
    game.speed = progress_.speed;
    game.clears = progress_.clears;
    game.difficulty = progress_.difficulty;
    game.seconds = pairs_.playClock.Seconds();
    // This is the order FinishedGame::Amounts expects, which differs from the enum's.
    const Element order[] = {Element::Water, Element::Earth, Element::Air, Element::Fire, Element::Void};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        game.earned[i] = progress_.Earned(order[i]);
        game.destroyed[i] = progress_.Destroyed(order[i]);
    }
    return game;
}

void GameSession::doGameOver() {
    // Keeps the GameOver notice to one per game, even if the check runs again.
    if (gameOver_) return;
    // No further pair falls, whoever shows the results.
    pairs_.DoGameOver();
    gameOver_ = true;
    FinishedGame game = Finished();
    // The text has to be taken before stopRecording destroys the writer, and before the notice
    // that carries it.
    if (recorder_) lastReplay_ = game.replay = recorder_->Finish();
    stopRecording();
    events_.get().GameOver(game);
}

} // namespace puzzle

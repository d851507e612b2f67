#pragma once
#include "rules/BlockPool.h"
#include "rules/BlockWell.h"
#include "rules/Clearing.h"
#include "rules/ControlInput.h"
#include "rules/GameEvents.h"
#include "rules/GameProgress.h"
#include "rules/PairControl.h"
#include "rules/PairFlow.h"
#include "rules/RandomSource.h"
#include "rules/Replay.h"
#include <functional>
#include <memory>

namespace puzzle {

// One block well and the game played in it, as plain logic: the well and its blocks, the score
// and speed, the pair flow, the player's moves and the clearing. Step advances it by one frame.
class GameSession {
public:
    GameSession(RandomSource& random, GameEvents& events);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The real start of a game: zeroed progress, an empty well, the first pair after 0.5 s.
    void StartNewGame();
    // The well's part of a start: zeroed progress and an empty well, no pair yet.
    void BeginGame();
    // Ends the running game without results (quit, or a new game from the pause screen).
    void Abandon();
    // One frame: the pair flow and the keyboard pass, then the falling blocks, then the shrink
    // of destroyed blocks.
    void Step(float dt, const ControlInput& input);
    // One frame of a replay: the same as Step, with the frame's recorded moves as the input pass.
    void StepReplay(float dt, const rules::PairMove* moves, std::uint32_t count);

    // Writes the game from here on as a replay with these settings, until it ends (the finished
    // game then carries it) or another game begins.
    void RecordReplay(const rules::ReplaySettings& settings);
    bool IsRecording() const { return recorder_ != nullptr; }
    // The replay of the last game that ended while recorded (empty before one has).
    const std::string& LastReplay() const { return lastReplay_; }

    // The drop cycle, called as the pair lands and the clearing ends.
    void CheckForDestroyBlocks(int scoreMultiplier);
    void CheckForGameOver();
    // A block reaches its resting place: it snaps onto its column and leaves the pair.
    void LandBlock(BlockId id);
    // Empties the well and forgets the pair and the preview.
    void ClearBlockWell();
    void SetPaused(bool paused) { isPaused_ = paused; }

    bool IsGameOver() const { return gameOver_; }
    // The game as it stands: its numbers and its playing time.
    FinishedGame Finished() const;
    bool IsPaused() const { return isPaused_; }

    BlockPool& Pool() { return pool_; }
    const BlockPool& Pool() const { return pool_; }
    BlockWell& Well() { return well_; }
    const BlockWell& Well() const { return well_; }
    GameProgress& Progress() { return progress_; }
    const GameProgress& Progress() const { return progress_; }
    PairFlow& Pairs() { return pairs_; }
    const PairFlow& Pairs() const { return pairs_; }
    PairControl& Control() { return control_; }
    Clearing& Clearer() { return clearing_; }
    const Clearing& Clearer() const { return clearing_; }
    RandomSource& Random() { return random_; }
    GameEvents& Events() { return events_; }
    void SetEvents(GameEvents& events) { events_ = std::ref(events); }
    void SetRandom(RandomSource& random) { random_ = std::ref(random); }

private:
    void doGameOver();
    void fallBlocks(float dt);
    void stopRecording();

    std::reference_wrapper<RandomSource> random_;
    std::reference_wrapper<GameEvents> events_;
    BlockPool pool_;
    BlockWell well_{pool_};
    GameProgress progress_{*this};
    PairFlow pairs_{*this};
    PairControl control_{*this};
    Clearing clearing_{*this};
    bool gameOver_ = true;
    bool isPaused_ = false;
    std::unique_ptr<rules::ReplayWriter> recorder_;
    std::string lastReplay_;
    // The frame length the replay was begun with: a game stepped at another cannot be replayed.
    float recordedFrame_ = 0;
};

} // namespace puzzle

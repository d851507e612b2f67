#include "rules/ReplayPlayer.h"

#include "rules/GameSession.h"

namespace rules {

ReplayOutcome PlayReplay(std::string_view replayText) {
    const std::optional<Replay> replay = ReadReplay(replayText);
    if (!replay) {
        ReplayOutcome outcome;
        outcome.fault = "not a replay";
        return outcome;
    }
    return PlayReplay(*replay);
}

namespace {
// The game as the session hands it on at its game over, in the middle of that frame.
class Ending final : public puzzle::GameEvents {
public:
    void GameOver(const puzzle::FinishedGame& game) override { finished = game; }
    puzzle::FinishedGame finished;
};
} // namespace

ReplayOutcome PlayReplay(const Replay& replay) {
    ReplayOutcome outcome;
    outcome.settings = replay.settings;
    puzzle::SeededRandom random(replay.settings.seed);
    Ending ending;
    puzzle::GameSession session(random, ending);
    // As the game starts one: the well's part, the settings, then the pairs' start delay.
    session.BeginGame();
    session.Progress().SetDifficulty(replay.settings.difficulty);
    session.Progress().gameType = replay.settings.gameType;
    session.Pairs().StartNewGame();
    const float dt = replay.settings.frameSeconds;
    for (const Replay::Frame& frame : replay.frames) {
        if (session.IsGameOver()) {
            outcome.fault = "frames after the game ended";
            break;
        }
        session.SetPaused(frame.paused);
        session.StepReplay(dt, replay.moves.data() + frame.first, frame.count);
        ++outcome.frames;
    }
    if (outcome.fault.empty() && !session.IsGameOver()) outcome.fault = "the game did not end";
    outcome.game = session.IsGameOver() ? ending.finished : session.Finished();
    return outcome;
}

} // namespace rules

/*
 * Feeds a recorded game back into a live session. Load parses the text, Begin seeds and starts the
 * session, and Advance plays frames from next_ on, so they must be called in that order.
 */
#include "puzzle/ReplayViewer.h"

namespace puzzle {

bool ReplayViewer::Load(std::string_view replayText) {
    replay_ = rules::ReadReplay(replayText);
    next_ = 0;
    ended_ = !replay_;
    fault_ = replay_ ? "" : "This replay cannot be read.";
    return replay_.has_value();
}

void ReplayViewer::Begin(GameSession& session) {
    if (!replay_) return;
    // As the game started it: the well's part, the settings, then the pairs' start delay.
    random_.emplace(replay_->settings.seed);
    session.SetRandom(*random_);
    session.BeginGame();
    session.Progress().SetDifficulty(replay_->settings.difficulty);
    session.Progress().gameType = replay_->settings.gameType;
    session.Pairs().StartNewGame();
    next_ = 0;
    // A replay without frames ends at once, which keeps Advance from indexing an empty list.
    ended_ = replay_->frames.empty();
}

void ReplayViewer::Advance(GameSession& session) {
    if (!replay_ || paused_ || ended_) return;
    const float dt = replay_->settings.frameSeconds;
    // ended_ is tested before each step: at speed 4 with two frames left, only two are played.
    for (int k = 0; k < speed_ && !ended_; ++k) {
        const rules::Replay::Frame& frame = replay_->frames[static_cast<std::size_t>(next_)];
        // This pause is part of the recorded game; paused_ stops the viewer itself.
        session.SetPaused(frame.paused);
        session.StepReplay(dt, replay_->moves.data() + frame.first, frame.count);
        ++next_;
        ended_ = session.IsGameOver() || next_ >= static_cast<long long>(replay_->frames.size());
    }
}

void ReplayViewer::NextSpeed() {
    speed_ = speed_ == 1 ? 2 : speed_ == 2 ? 4 : 1;
}

} // namespace puzzle

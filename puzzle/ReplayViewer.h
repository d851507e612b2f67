#pragma once
#include "rules/GameSession.h"
#include "rules/RandomSource.h"
#include "rules/Replay.h"

#include <optional>
#include <string>
#include <string_view>

namespace puzzle {

// Plays a replay in a game session as someone watches it: each shown frame steps the session by
// as many of the replay's frames as the chosen speed, none while paused. The session is the one
// the well shows, so what is watched is what the rules played (and the server verified).
class ReplayViewer {
public:
    static constexpr int kSpeeds[] = {1, 2, 4};

    // Reads the replay; false (with `Fault()` in words) when the text is not one.
    bool Load(std::string_view replayText);
    // Sets the session up as the replay's game began: its seed, difficulty and game type.
    void Begin(GameSession& session);
    // One shown frame.
    void Advance(GameSession& session);

    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }
    // ×1 → ×2 → ×4 → ×1.
    void NextSpeed();
    int Speed() const { return speed_; }
    // The replay played to its last frame, or its game ended.
    bool Ended() const { return ended_; }
    const std::string& Fault() const { return fault_; }
    long long FramesPlayed() const { return next_; }
    long long FrameCount() const { return replay_ ? static_cast<long long>(replay_->frames.size()) : 0; }

private:
    std::optional<rules::Replay> replay_;
    std::optional<SeededRandom> random_;
    std::string fault_;
    long long next_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    bool ended_ = false;
};

} // namespace puzzle

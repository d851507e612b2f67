#pragma once
#include "rules/FinishedGame.h"
#include "rules/Replay.h"

#include <string>
#include <string_view>

namespace rules {

// What a replay plays to, by the same rules the game played it with.
struct ReplayOutcome {
    // Empty when the replay played to its game over on its last frame; otherwise why not.
    std::string fault;
    puzzle::FinishedGame game;
    ReplaySettings settings;
    long long frames = 0;
    bool Played() const { return fault.empty(); }
};

// Plays a replay's frames from its seed with no one watching, to the end of the game.
ReplayOutcome PlayReplay(std::string_view replayText);
ReplayOutcome PlayReplay(const Replay& replay);

} // namespace rules

#pragma once

#include "server/records/RecordParser.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// What a record may claim, derived from the game's rules: the check value can be computed by
// anyone who reads the game, so the server checks that a record could have been played.
//  - its local time lies between 90 days ago and 14 hours ahead (the widest time zone) of now;
//  - its score is no more than its own points log holds (the log may also hold earlier games
//    played without an account, so it can be more, never less);
//  - a pair lands at most once per frame (60 per second of play), each pair raises the speed at
//    most once (twice with the destroy-counting game type) and brings two blocks, so the blocks
//    destroyed, the void blocks (one per ten speeds) and the speed are bounded by the play time;
//  - an element earned is its blocks destroyed times the chain multiplier, which cannot pass
//    2 + 84 / 4 (the well's 84 cells, four per clearing step);
//  - the score is bounded by what those blocks can score: a hard drop pays the speed per pair, a
//    clearing step with c squares pays c^3 x multiplier x speed (c at most 65, the squares the well
//    holds) plus at most 16 x multiplier per block, an all-clear and a floor void 100 x speed, a void
//    clearance at most 1 + 2 + ... + 84.
// Returns the reason a record is refused, or nothing when it is plausible.
std::optional<std::string> ImplausibleRecord(const ParsedRecord& parsed, std::int64_t now);

// A record's local time as seconds since the epoch, read as if it were UTC.
std::int64_t RecordSeconds(const common::RecordTime& time);

// At most this many games of one player may carry local times within one minute.
constexpr int maxGamesPerMinute = 12;

} // namespace server

#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace rules {

// The achievement ladders: for each kind ("SC" score, "SP" speed, "AO" "EO" "FO" "WO" "VO" the
// element totals) an increasing list of targets. The game shows the next target, the server
// counts the levels reached.
std::span<const int> AchievementLadder(std::string_view key);

// The target at `level` (a level past the end keeps the last target); 0 for an unknown key.
int LadderTargetAt(std::string_view key, int level);

// How many targets of the ladder `value` reaches.
int LadderLevel(std::string_view key, std::int64_t value);

} // namespace rules

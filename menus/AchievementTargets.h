#pragma once
#include <span>
#include <string_view>

namespace menus {

// The achievement ladders: for each kind an increasing list of targets, and the account's level on
// each, kept by the server in "achievements". The currency display reads the element ladders.
class AchievementTargets {
public:
    // The ladder of a key ("SC", "SP", "AO", "EO", "FO", "WO", "VO"); empty for any other key.
    static std::span<const int> Ladder(std::string_view key);
    // The next target on the ladder at the account's level (a missing level counts as 0). A level
    // past the end of the ladder keeps its last target. An unknown key logs "KEY ERROR: " and the
    // key and gives 0.
    static int GetTarget(std::string_view key);
    // The same at a given level.
    static int TargetAt(std::string_view key, int level);
};

} // namespace menus

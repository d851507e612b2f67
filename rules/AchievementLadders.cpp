/*
 * Looks up fixed, increasing target lists by key and converts between a value, the level it has
 * reached and the next target. With speed 25, LadderLevel passes 10 and 20 and gives 2, and
 * LadderTargetAt for level 2 gives 30.
 */
#include "rules/AchievementLadders.h"

#include <array>

namespace rules {

namespace {

constexpr std::array<int, 2> kScore{1000, 5000};
constexpr std::array<int, 4> kSpeed{10, 20, 30, 40};
// Air and earth: tenfold steps from 100.
constexpr std::array<int, 7> kTenfold{100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
// Fire and water: 200 doubling, sixteen targets.
constexpr std::array<int, 16> kDoubling = [] {
    // Runs at compile time; the last target is 200 * 2^15 = 6553600, and the one further doubling
    // still fits an int.
    std::array<int, 16> targets{};
    int target = 200;
    for (int& t : targets) {
        t = target;
        target *= 2;
    }
    return targets;
}();
constexpr std::array<int, 4> kVoid{100, 200, 400, 800};

} // namespace

// The spans view constants with static lifetime, so callers may keep them; an unknown key gives an
// empty span.
std::span<const int> AchievementLadder(std::string_view key) {
    if (key == "SC") return kScore;
    if (key == "SP") return kSpeed;
    if (key == "AO" || key == "EO") return kTenfold;
    if (key == "FO" || key == "WO") return kDoubling;
    if (key == "VO") return kVoid;
    return {};
}

int LadderTargetAt(std::string_view key, int level) {
    const std::span<const int> ladder = AchievementLadder(key);
    if (ladder.empty()) return 0;
    if (level < 0) level = 0;
    // Tested after the empty case, since size() - 1 would be no valid index there.
    if (static_cast<std::size_t>(level) >= ladder.size()) level = static_cast<int>(ladder.size()) - 1;
    return ladder[static_cast<std::size_t>(level)];
}

int LadderLevel(std::string_view key, std::int64_t value) {
    int level = 0;
    for (const int target : AchievementLadder(key))
        if (value >= target) ++level;
    return level;
}

} // namespace rules

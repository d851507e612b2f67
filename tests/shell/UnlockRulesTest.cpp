/*
 * Checks the unlock rules by giving EvaluateUnlock a key and a lookup function over a small map of
 * stored values. A value the map lacks reads as 0, so each test lists just the values that matter
 * to it. The result has three states: unlocked, locked, and no value for a key that has no rule.
 */
#include "shell/UnlockRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace shell;

namespace {
using Values = std::map<std::string, int, std::less<>>;

std::optional<bool> Unlocked(std::string_view key, const Values& values) {
    return EvaluateUnlock(key, [&](std::string_view k) {
        // The map's std::less<> lets find take the string_view directly, without building a
        // string.
        auto it = values.find(k);
        return it == values.end() ? 0 : it->second;
    });
}
} // namespace

TEST(UnlockRules, Thresholds) {
    struct Row {
        const char* key;
        Values values;
        bool unlocked;
    } rows[] = {
        {"TETRIS_THEME", {{"high_score", 5000}}, true},
        {"TETRIS_THEME", {{"high_score", 4999}}, false},
        {"CINDERVALE_THEME", {{"high_score", 10000}}, true},
        {"CINDERVALE_THEME", {{"high_score", 9999}}, false},
        {"HARD", {{"high_speed", 30}}, true},
        {"HARD", {{"high_speed", 29}}, false},
        {"MODERN_CONTROLS", {{"high_speed", 39}}, false},
        {"MODERN_CONTROLS", {{"high_speed", 40}}, true},
        {"FLOWER", {}, false},
        {"MENU", {{"high_score", 12}}, true},
        {"BOOST_BUTTON", {{"high_score", 12}}, true},
        {"BOOST", {}, true}, // no is_guest stored reads as 0: a full account
        {"VOID_MENU", {{"void_level", 1}}, true},
        {"AIR_MENU", {{"void_level", 1}}, false},
        {"FIRE_MENU", {{"fire_level", 2}}, true},
        {"WATER_MENU", {{"water_level", 1}}, true},
        {"EARTH_MENU", {{"earth_level", 0}}, false},
    };
    // An empty optional differs from false, so a key without a rule also fails the rows that
    // expect a locked result.
    for (const Row& row : rows)
        EXPECT_EQ(Unlocked(row.key, row.values), row.unlocked) << row.key;
}

TEST(UnlockRules, GuestAfterOneGameSeesGardenButNotSocialFeatures) {
    const Values guest{{"is_guest", 1}, {"high_score", 820}};
    EXPECT_EQ(Unlocked("FLOWER", guest), true);
    // The button and the feature behind it have separate rules: a guest gets BOOST_BUTTON but not
    // BOOST.
    EXPECT_EQ(Unlocked("BOOST_BUTTON", guest), true);
    EXPECT_EQ(Unlocked("BOOST", guest), false);
    EXPECT_EQ(Unlocked("FRIENDS", guest), false);
    EXPECT_EQ(Unlocked("LEADERBOARD", guest), false);
}

// Offered when the player can pay the seed's 100 coins.
TEST(UnlockRules, NewSeedNeedsItsPriceAndEveryElement) {
    Values v{{"coins", 100}, {"air_level", 1}, {"fire_level", 1}, {"water_level", 1}, {"earth_level", 1}};
    EXPECT_EQ(Unlocked("PLANT_NEW_SEED", v), true);
    v["coins"] = 99;
    EXPECT_EQ(Unlocked("PLANT_NEW_SEED", v), false);
    v["coins"] = 10;
    EXPECT_EQ(Unlocked("PLANT_NEW_SEED", v), false);
    // Coins go back to the full price, so the missing water level is the only reason left for a
    // refusal.
    v["coins"] = 100;
    v["water_level"] = 0;
    EXPECT_EQ(Unlocked("PLANT_NEW_SEED", v), false);
}

TEST(UnlockRules, UnknownKeysAreNotRules) {
    // Keys are case-sensitive: a speed of 99 would unlock HARD, but the lower-case key has no
    // rule.
    EXPECT_EQ(Unlocked("hard", {{"high_speed", 99}}), std::nullopt);
    EXPECT_EQ(Unlocked("", {}), std::nullopt);
}

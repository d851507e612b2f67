// The game's side of the economy's rules: the texts the boost screen shows and the achievement
// targets read from the account's levels in the local store.
#include "economy/BoostTexts.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "menus/AchievementTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace economy {
namespace {

TEST(BoostTexts, BonusTextsByLevelWithAndWithoutAGem) {
    // Indexed by level, 0 to 3. One gem adds 100 points at each of them: level 2 goes from + 150%
    // to + 250%.
    const char* plain[] = {"+ 0%", "+ 50%", "+ 150%", "+ 300%"};
    const char* oneGem[] = {"+ 100%", "+ 150%", "+ 250%", "+ 400%"};
    for (int level = 0; level <= 3; ++level) {
        EXPECT_EQ(BonusText(BoostBonus(level, 0)), plain[level]) << "level " << level;
        EXPECT_EQ(BonusText(BoostBonus(level, 1)), oneGem[level]) << "level " << level;
    }
}

TEST(BoostTexts, LevelsParseLeniently) {
    const BoostLevels levels = ParseBoostLevels(R"({"AIR":2,"FIRE":1,"GEM":3})");
    EXPECT_EQ(levels.air, 2);
    EXPECT_EQ(levels.fire, 1);
    EXPECT_EQ(levels.water, 0) << "a missing level is 0";
    EXPECT_EQ(levels.gem, 3);
    // Text that cannot be parsed gives level 0 too, instead of an error.
    EXPECT_EQ(ParseBoostLevels("not json").air, 0);
}

TEST(AchievementTargets, EachLadderGivesTheTargetAtTheAccountsLevel) {
    engine::Store::OpenMemory();
    // The store is fresh and holds no achievements, so the lookup falls to the first step of the
    // ladder.
    EXPECT_EQ(menus::AchievementTargets::GetTarget("AO"), 100) << "no level yet";
    engine::Store::SetString("achievements", R"({"AO":2,"FO":15,"VO":9,"WO":1})");
    EXPECT_EQ(menus::AchievementTargets::GetTarget("AO"), 10000);
    EXPECT_EQ(menus::AchievementTargets::GetTarget("EO"), 100);
    // Levels count from 0, so 15 picks the sixteenth step; 6553600 is 200 x 2^15.
    EXPECT_EQ(menus::AchievementTargets::GetTarget("FO"), 6553600) << "the sixteenth doubling target";
    EXPECT_EQ(menus::AchievementTargets::GetTarget("WO"), 400);
    EXPECT_EQ(menus::AchievementTargets::GetTarget("VO"), 800) << "past the end keeps the last";

    std::vector<std::string> log;
    // Added after the valid lookups, so that the comparison sees just the line of the unknown key.
    // The listener holds a reference to the local vector and has to be removed before that goes
    // out of scope.
    const int listener = engine::AddLogListener([&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(menus::AchievementTargets::GetTarget("XX"), 0);
    engine::RemoveLogListener(listener);
    EXPECT_EQ(log, std::vector<std::string>{"KEY ERROR: XX"});
}

} // namespace
} // namespace economy

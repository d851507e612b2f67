// The figures the economy's rules must give: coins per score and speed, boosted elements, the
// transfer rate, the release clock, boost bonuses and the achievement ladders.
#include "economy/ConversionRules.h"
#include "economy/BoostRules.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "menus/AchievementTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace economy {
namespace {

TEST(ConversionRules, CoinsComeOnePerThousandPointsAndPerFiveSpeedLevels) {
    struct Case {
        int value, coins;
    };
    // The values sit on both sides of a step, so 999 and 1999 would expose rounding up.
    for (Case c : {Case{0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {2000, 2}, {12345, 12}})
        EXPECT_EQ(ScoreCoins(c.value), c.coins) << "score " << c.value;
    for (Case c : {Case{1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {17, 3}})
        EXPECT_EQ(SpeedCoins(c.value), c.coins) << "speed " << c.value;
}

TEST(ConversionRules, BoostedElementsAreRoundedDown) {
    EXPECT_EQ(BoostedAmount(7, 1.5f), 10) << "floor(10.5)";
    EXPECT_EQ(BoostedAmount(40, 1.5f), 60);
    EXPECT_EQ(BoostedAmount(7, 1), 7);
    EXPECT_EQ(BoostedAmount(0, 4), 0);
    // BoostBonus(3, 0) is 3, shown as "+ 300%" in the bonus text test, so the factor is 4 and 3
    // becomes 12.
    EXPECT_EQ(BoostedAmount(3, 1 + BoostBonus(3, 0)), 12);
}

TEST(ConversionRules, TheTransferRateFollowsTheAirStillToTransfer) {
    struct Case {
        int air, rate;
    };
    // Each band is tested at both of its ends: the rate drops just above 30, 50, 100 and 300. The
    // last value probes far into the open top band.
    for (Case c : {Case{0, 10},
                   {30, 10},
                   {31, 5},
                   {50, 5},
                   {51, 3},
                   {100, 3},
                   {101, 2},
                   {300, 2},
                   {301, 1},
                   {100000, 1}})
        EXPECT_EQ(TransferRate(c.air), c.rate) << "stored air " << c.air;
}

// Frames from the one that arms the clock to each release, at 60 frames a second.
std::vector<int> releaseFrames(bool coins, bool accelerated, int releases) {
    // The returned numbers count from 0, the arming frame. The loop gives up after 1000 frames, so
    // a counter that stops releasing yields a short list and a failed comparison instead of a
    // hang.
    ReleaseCounter counter;
    counter.Arm();
    std::vector<int> frames;
    // The arming frame grows the clock too: it runs its step after the tap.
    for (int frame = 0; static_cast<int>(frames.size()) < releases && frame < 1000; ++frame)
        if (counter.Step(1.0f / 60, coins, accelerated)) frames.push_back(frame);
    return frames;
}

TEST(ConversionRules, CoinsLeaveEveryFifthFrameOrEverySecondWhenHurried) {
    EXPECT_EQ(releaseFrames(true, false, 4), (std::vector<int>{1, 6, 11, 16}))
        << "the first on the frame after the tap, then every fifth";
    // At 60 frames a second, a release every second frame means 30 coins a second, against 12 at
    // the normal pace.
    EXPECT_EQ(releaseFrames(true, true, 4), (std::vector<int>{1, 3, 5, 7}));
}

TEST(ConversionRules, GemsLeaveEveryThirtyNinthFrameOrEveryTwentiethWhenHurried) {
    ReleaseCounter counter; // a gem follows a coin: the clock starts from 0
    int frame = 0;
    while (!counter.Step(1.0f / 60, false, false))
        ++frame;
    // The loop counts only the steps that released nothing, so the releasing step is added: 38
    // empty steps and one release make 39.
    EXPECT_EQ(frame + 1, 39);
    ReleaseCounter hurried;
    frame = 0;
    while (!hurried.Step(1.0f / 60, false, true))
        ++frame;
    EXPECT_EQ(frame + 1, 20);
}

TEST(BoostRules, BonusTextsByLevelWithAndWithoutAGem) {
    const char* plain[] = {"+ 0%", "+ 50%", "+ 150%", "+ 300%"};
    // One gem adds 100 percentage points at each level, so level 2 goes from 150% to 250%.
    const char* oneGem[] = {"+ 100%", "+ 150%", "+ 250%", "+ 400%"};
    for (int level = 0; level <= 3; ++level) {
        EXPECT_EQ(BonusText(BoostBonus(level, 0)), plain[level]) << "level " << level;
        EXPECT_EQ(BonusText(BoostBonus(level, 1)), oneGem[level]) << "level " << level;
    }
    // Gems do not simply add up: one gives a bonus of 1, but two give 2.04 and ten about 12.006.
    EXPECT_FLOAT_EQ(BoostBonus(0, 2), 2.04f);
    EXPECT_NEAR(BoostBonus(0, 10), 12.006f, 0.001f);
    // Level 4 lies past the last level and earns nothing, rather than keeping the bonus of level
    // 3.
    EXPECT_EQ(BoostBonus(4, 0), 0) << "no such level";
}

TEST(BoostRules, FractionsReadBackExactlyAndLevelsParseLeniently) {
    // The comparison is exact, so the text must carry enough digits for std::stof to rebuild the
    // same float. BoostBonus(2, 7) adds a computed value to the round ones.
    for (float fraction : {0.0f, 0.5f, 1.5f, 3.0f, BoostBonus(2, 7)})
        EXPECT_EQ(std::stof(BoostFractionText(fraction)), fraction) << BoostFractionText(fraction);
    EXPECT_EQ(BoostFractionText(0.5f), "0.5");
    const BoostLevels levels = ParseBoostLevels(R"({"AIR":2,"FIRE":1,"GEM":3})");
    EXPECT_EQ(levels.air, 2);
    EXPECT_EQ(levels.fire, 1);
    EXPECT_EQ(levels.water, 0) << "a missing level is 0";
    EXPECT_EQ(levels.gem, 3);
    // Text that cannot be parsed must still return a result, with the level at 0.
    EXPECT_EQ(ParseBoostLevels("not json").air, 0);
    // Without gems the gem line is left empty, but both line breaks stay in the text.
    EXPECT_EQ(PriceText(30, 0), "30 COINS\n\n");
    EXPECT_EQ(PriceText(10, 2), "10 COINS\n\n2 GEMS");
}

TEST(AchievementTargets, EachLadderGivesTheTargetAtTheAccountsLevel) {
    engine::Store::OpenMemory();
    EXPECT_EQ(menus::AchievementTargets::GetTarget("AO"), 100) << "no level yet";
    // Levels index the ladder from 0, so FO at 15 asks for the sixteenth target, 6553600, which is
    // 100 doubled sixteen times.
    engine::Store::SetString("achievements", R"({"AO":2,"FO":15,"VO":9,"WO":1})");
    EXPECT_EQ(menus::AchievementTargets::GetTarget("AO"), 10000);
    // EO is absent from the stored text and so gets its first target, as AO did before anything
    // was stored.
    EXPECT_EQ(menus::AchievementTargets::GetTarget("EO"), 100);
    EXPECT_EQ(menus::AchievementTargets::GetTarget("FO"), 6553600) << "the sixteenth doubling target";
    EXPECT_EQ(menus::AchievementTargets::GetTarget("WO"), 400);
    EXPECT_EQ(menus::AchievementTargets::GetTarget("VO"), 800) << "past the end keeps the last";
    EXPECT_EQ(menus::AchievementTargets::TargetAt("SP", 1), 20);
    EXPECT_EQ(menus::AchievementTargets::TargetAt("SC", 0), 1000);

    // An unknown key must return 0 and write exactly one log line. The listener refers to this
    // local vector, so it has to be removed before the vector goes out of scope.
    std::vector<std::string> log;
    const int listener = engine::AddLogListener([&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(menus::AchievementTargets::GetTarget("XX"), 0);
    engine::RemoveLogListener(listener);
    EXPECT_EQ(log, std::vector<std::string>{"KEY ERROR: XX"});
}

} // namespace
} // namespace economy

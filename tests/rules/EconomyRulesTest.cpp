// The figures the economy's rules must give, for the game and the server alike: coins per score
// and speed, boosted elements, what a game earns, the transfer rate, the release clock, boost
// bonuses and prices, and the achievement ladders.
#include "rules/AchievementLadders.h"
#include "rules/BoostRules.h"
#include "rules/ConversionRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace economy {
namespace {

TEST(ConversionRules, CoinsComeOnePerThousandPointsAndPerFiveSpeedLevels) {
    struct Case {
        int value, coins;
    };
    // The values sit on both sides of a step, 999 and 1000 or 1999 and 2000, so rounding up or to
    // nearest would fail. Only the first entry names Case; the rest take their type from it.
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
    EXPECT_EQ(BoostedAmount(3, 1 + BoostBonus(3, 0)), 12);
}

TEST(ConversionRules, TheTransferRateFollowsTheAirStillToTransfer) {
    struct Case {
        int air, rate;
    };
    // Each band is tried at both ends, so moving a limit by one fails: 30 still transfers at 10
    // and 31 at 5. The upper limits belong to the faster band.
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
    ReleaseCounter counter;
    counter.Arm();
    // A clock that never releases leaves this short after 1000 frames, so the comparison fails
    // instead of the loop running on.
    std::vector<int> frames;
    // The arming frame grows the clock too: it runs its step after the tap.
    for (int frame = 0; static_cast<int>(frames.size()) < releases && frame < 1000; ++frame)
        if (counter.Step(1.0f / 60, coins, accelerated)) frames.push_back(frame);
    return frames;
}

TEST(ConversionRules, CoinsLeaveEveryFifthFrameOrEverySecondWhenHurried) {
    EXPECT_EQ(releaseFrames(true, false, 4), (std::vector<int>{1, 6, 11, 16}))
        << "the first on the frame after the tap, then every fifth";
    // Hurrying shortens the gap from five frames to two but leaves the first release on frame 1.
    EXPECT_EQ(releaseFrames(true, true, 4), (std::vector<int>{1, 3, 5, 7}));
}

TEST(ConversionRules, GemsLeaveEveryThirtyNinthFrameOrEveryTwentiethWhenHurried) {
    ReleaseCounter counter; // a gem follows a coin: the clock starts from 0
    int frame = 0;
    while (!counter.Step(1.0f / 60, false, false))
        ++frame;
    // `frame` counts the steps that released nothing, so the releasing step is one more: 38 empty
    // steps, then the 39th.
    EXPECT_EQ(frame + 1, 39);
    ReleaseCounter hurried;
    frame = 0;
    while (!hurried.Step(1.0f / 60, false, true))
        ++frame;
    EXPECT_EQ(frame + 1, 20);
}

TEST(BoostRules, BonusByLevelAndGemBoost) {
    struct Case {
        int level, gems;
        float bonus;
    };
    // The gem part is added to the level part: level 3 gives 3, one gem boost gives 1, both give
    // 4. Level 4 gives 0 and does not fall back to the bonus of level 3.
    for (Case c : {Case{0, 0, 0},
                   {1, 0, 0.5f},
                   {2, 0, 1.5f},
                   {3, 0, 3},
                   {0, 1, 1},
                   {1, 1, 1.5f},
                   {3, 1, 4},
                   {0, 2, 2.04f},
                   {4, 0, 0}})
        EXPECT_FLOAT_EQ(BoostBonus(c.level, c.gems), c.bonus) << "level " << c.level << ", gems " << c.gems;
    EXPECT_NEAR(BoostBonus(0, 10), 12.006f, 0.001f);
    EXPECT_FLOAT_EQ(BoostMultiplier(1, 0), 1.5f);
}

TEST(BoostRules, FractionsReadBackExactlyAndPricesRead) {
    // The comparison is exact, so the text must carry enough digits for std::stof to return the
    // same float, computed bonuses included.
    for (float fraction : {0.0f, 0.5f, 1.5f, 3.0f, BoostBonus(2, 7)})
        EXPECT_EQ(std::stof(BoostFractionText(fraction)), fraction) << BoostFractionText(fraction);
    EXPECT_EQ(BoostFractionText(0.5f), "0.5");
    // Without gems the two line breaks stay and the gem line is empty.
    EXPECT_EQ(PriceText(30, 0), "30 COINS\n\n");
    EXPECT_EQ(PriceText(10, 2), "10 COINS\n\n2 GEMS");
}

TEST(AchievementLadders, TargetsAndLevelsByLadder) {
    struct Case {
        const char* key;
        int level, target;
    };
    // A key without a ladder answers 0 instead of failing, and a level of -1 still gets a target.
    for (Case c : {Case{"SC", 0, 1000},
                   {"SC", 1, 5000},
                   {"SP", 1, 20},
                   {"AO", 2, 10000},
                   {"EO", 0, 100},
                   {"FO", 15, 6553600},
                   {"WO", 1, 400},
                   {"VO", 9, 800},
                   {"VO", -1, 100},
                   {"XX", 0, 0}})
        EXPECT_EQ(rules::LadderTargetAt(c.key, c.level), c.target) << c.key << " at " << c.level;
    // `level` is the number of targets reached, which is also the index of the next one: FO at
    // 6553599 is one short of its target at level 15, so it stands at 15.
    struct Reached {
        const char* key;
        long long value;
        int level;
    };
    for (Reached c : {Reached{"SC", 999, 0},
                      {"SC", 1000, 1},
                      {"SC", 1000000000, 2},
                      {"SP", 40, 4},
                      {"AO", 100000000, 7},
                      {"FO", 6553599, 15},
                      {"WO", 6553600, 16},
                      {"VO", 399, 2},
                      {"XX", 5, 0}})
        EXPECT_EQ(rules::LadderLevel(c.key, c.value), c.level) << c.key << " " << c.value;
}

} // namespace
} // namespace economy

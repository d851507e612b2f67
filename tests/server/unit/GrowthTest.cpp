/*
 * Checks that a garden grows through its stages at the intended pace, by running simulated seconds
 * through Grow rather than waiting. Seed builds the common starting garden, Tend feeds it through
 * Grow in slices with the soil refilled before each one, and HoursUntil measures the time to a
 * state in quarter-hour slices. Gardens are passed and returned by value, so a test can branch
 * several variants from one garden and compare them. The last tests cover what a bee changes and
 * the prices of breezes.
 */
#include "server/garden/Bees.h"
#include "server/garden/Garden.h"

#include <gtest/gtest.h>

namespace {

using server::ElementLevels;
using server::Garden;
using server::Grow;

constexpr double minute = 60;
constexpr double hour = 3600;

// Shared by all growth tests. These levels also cap the settings: with fire at 2, a sunshine of 2
// is the highest that counts.
const ElementLevels levels{2, 2, 2, 2, 1}; // earth, water, fire, air, void

Garden Seed() {
    Garden g;
    g.state = "SEED";
    g.name = "Blossom";
    g.fruitType = "CHERRY";
    g.soilMoisture = server::MaxSoilMoisture(levels) / 2.0;
    return g;
}

// Normal play: the player looks in every `visit` seconds and fills the soil.
Garden Tend(Garden g, double seconds, double visit = 8 * hour) {
    // The last slice is cut to the time left: 30 hours with 8-hour visits run as 8, 8, 8 and 6.
    for (double done = 0; done < seconds; done += visit) {
        g.soilMoisture = server::MaxSoilMoisture(levels);
        g = Grow(g, levels, std::min(visit, seconds - done));
    }
    return g;
}

// Hours of tended growth until the state is reached (or -1 within a week).
double HoursUntil(Garden g, const std::string& state) {
    // A week has 672 quarter-hours. Each pass is a single 900-second Grow, and step 30 would be
    // reported as 7.5 hours.
    for (int step = 1; step <= 7 * 24 * 4; ++step) {
        g = Tend(g, hour / 4, hour / 4);
        if (g.state == state) return step / 4.0;
    }
    return -1;
}

TEST(Growth, ASeedSproutsWithinMinutes) {
    EXPECT_EQ(Grow(Seed(), levels, 1 * minute).state, "SEED");
    EXPECT_EQ(Grow(Seed(), levels, 5 * minute).state, "VEGETATIVE");
}

TEST(Growth, FlowersWithinADayAndRipensWithinDays) {
    const double bud = HoursUntil(Seed(), "BUD");
    const double flower = HoursUntil(Seed(), "FLOWER");
    const double mature = HoursUntil(Seed(), "MATURE");
    // The lower bounds also catch a stage that was never reached, since HoursUntil then gives -1.
    EXPECT_GT(bud, 6);
    EXPECT_LT(flower, 24);
    EXPECT_GT(mature, 24);
    EXPECT_LT(mature, 4 * 24);
    // Tended in 8-hour visits this time, and an hour past the measured moment, so ripeness must
    // not hinge on the slice length and must last.
    auto ripe = Tend(Seed(), mature * hour + hour);
    EXPECT_EQ(ripe.state, "MATURE");
    EXPECT_GE(ripe.data.fruitValue, 1.0);
    EXPECT_LE(ripe.data.fruitValue, 5.0);
    EXPECT_NEAR(ripe.data.maturity, 1.0, 1e-9);
}

TEST(Growth, PassesThroughEveryStageInOrder) {
    const std::vector<std::string> order = {"SEED", "VEGETATIVE", "BUD", "FLOWER", "FRUIT", "MATURE"};
    Garden g = Seed();
    std::size_t seen = 0;
    // 384 quarter-hours are four days, the same limit the previous test sets for ripening.
    for (int step = 0; step < 4 * 24 * 4; ++step) {
        g = Tend(g, hour / 4, hour / 4);
        // The index only moves forward. A garden that fell back a stage would push it to the end
        // of the list, where the comparison below fails.
        while (seen + 1 < order.size() && order[seen] != g.state)
            ++seen;
        ASSERT_EQ(order[seen], g.state) << "at step " << step;
    }
    EXPECT_EQ(g.state, "MATURE");
}

TEST(Growth, WaterRunsOutAndADryPlantStopsGrowing) {
    Garden g = Tend(Seed(), 6 * hour);
    ASSERT_EQ(g.state, "VEGETATIVE");
    // Far too little for the two days that follow, which Grow gets in one call without a refill.
    g.soilMoisture = 5;
    Garden dry = Grow(g, levels, 2 * 24 * hour);
    EXPECT_EQ(dry.soilMoisture, 0);
    EXPECT_LT(dry.data.health, g.data.health);
    // This run starts with dry soil, so the age must stay exactly equal, not just close.
    Garden later = Grow(dry, levels, 24 * hour);
    EXPECT_EQ(later.data.vegAge, dry.data.vegAge);
    EXPECT_EQ(later.state, "VEGETATIVE");
}

TEST(Growth, SunshineWindAndTimeSpeedEachQuickenGrowth) {
    Garden plain = Tend(Seed(), 1 * hour);
    ASSERT_EQ(plain.state, "VEGETATIVE");
    // All variants start from the same one-hour-old plant, so differences in age come from the one
    // setting changed.
    const double base = Tend(plain, 4 * hour).data.vegAge;
    Garden sunny = plain;
    sunny.sunshine = 2;
    Garden windy = plain;
    windy.windSpeed = 2;
    Garden fast = plain;
    fast.timeSpeed = 10; // twice as fast
    EXPECT_GT(Tend(sunny, 4 * hour).data.vegAge, base * 1.2);
    EXPECT_GT(Tend(windy, 4 * hour).data.vegAge, base * 1.05);
    // The first hour is subtracted because it was grown at normal speed; only the gain of the four
    // hours doubles.
    EXPECT_NEAR(Tend(fast, 4 * hour).data.vegAge - plain.data.vegAge, 2 * (base - plain.data.vegAge), 1e-6);
    // Each level of sunshine adds 15 % to the growth rate, each of wind 5 %.
    const double plainGain = base - plain.data.vegAge;
    // Level 2 gives 1 + 2 * 0.15 = 1.30 for sunshine and 1 + 2 * 0.05 = 1.10 for wind.
    EXPECT_NEAR((Tend(sunny, 4 * hour).data.vegAge - plain.data.vegAge) / plainGain, 1.30, 1e-9);
    EXPECT_NEAR((Tend(windy, 4 * hour).data.vegAge - plain.data.vegAge) / plainGain, 1.10, 1e-9);
    // more sunshine: bushier leaves
    EXPECT_GT(Tend(sunny, 4 * hour).data.bushiness / Tend(sunny, 4 * hour).data.vegAge,
              Tend(plain, 4 * hour).data.bushiness / Tend(plain, 4 * hour).data.vegAge);
}

TEST(Growth, SettingsAboveTheLevelsActAtTheLimit) {
    Garden g = Tend(Seed(), hour);
    Garden over = g;
    over.sunshine = 50;
    Garden limit = g;
    limit.sunshine = levels.fire;
    // The fire level is 2, so a sunshine of 50 must grow exactly like 2.
    EXPECT_EQ(Grow(over, levels, hour).data.vegAge, Grow(limit, levels, hour).data.vegAge);
}

TEST(Growth, IsPureAndIgnoresNonPositiveTime) {
    Garden g = Tend(Seed(), 3 * hour);
    // Comparing the JSON text covers every stored value at once, not just the age or the state.
    EXPECT_EQ(server::GardenToJson(Grow(g, levels, 5000)), server::GardenToJson(Grow(g, levels, 5000)));
    EXPECT_EQ(server::GardenToJson(Grow(g, levels, -10)), server::GardenToJson(g));
    Garden empty;
    EXPECT_EQ(Grow(empty, levels, 10 * hour).state, "UNPLANTED");
}

TEST(Growth, GardenSurvivesItsStorageText) {
    Garden g = Tend(Seed(), 30 * hour);
    // The picker returns the highest index allowed on every draw, which makes the bee the same on
    // each run.
    g.bee = server::SummonBee(3, [](unsigned bound) { return bound - 1; });
    EXPECT_EQ(server::GardenToJson(server::GardenFromJson(server::GardenToJson(g))), server::GardenToJson(g));
}

TEST(Bees, ABeeAddsItsTraitsAndSetsFruit) {
    Garden g = Seed();
    // 200 quarter-hours are 50 hours, ample for a flower that is due within 24.
    for (int i = 0; i < 200 && g.state != "FLOWER"; ++i)
        g = Tend(g, hour / 4, hour / 4);
    ASSERT_EQ(g.state, "FLOWER");
    server::Bee bee = server::SummonBee(2, [](unsigned) { return 0u; });
    // A bee without traits would make the strict comparison of sums at the end meaningless.
    ASSERT_GT(bee.size + bee.bushiness + bee.flowerBrightness + bee.fruitSize + bee.sweetness, 0);
    Garden visited = g;
    server::Pollinate(visited, bee);
    EXPECT_EQ(visited.state, "FRUIT");
    EXPECT_GE(visited.data.size, g.data.size);
    EXPECT_GT(visited.data.fruitSweetness + visited.data.fruitSize + visited.data.flowerBrightness +
                  visited.data.size,
              g.data.fruitSweetness + g.data.fruitSize + g.data.flowerBrightness + g.data.size);
}

TEST(Bees, BreezePricesMatchTheirLevels) {
    EXPECT_EQ(server::BreezeLevelForPrice(100), 1);
    EXPECT_EQ(server::BreezeLevelForPrice(10000), 3);
    EXPECT_EQ(server::BreezeLevelForPrice(1000000), 5);
    // A price that is not on the list gives no level; it is not rounded to a neighbour.
    EXPECT_FALSE(server::BreezeLevelForPrice(500));
}

} // namespace

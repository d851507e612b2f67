// What an empty garden tells the player planting still needs.
#include "garden/PlantingNeeds.h"

#include <gtest/gtest.h>

#include <string>

namespace garden {
namespace {

// Runs a table of garden states through PlantingNeeds and compares the whole returned text, so the
// wording, the order of the needs and the line break between them are all fixed here.
TEST(PlantingNeeds, SaysWhatIsMissingAndHowFarThePlayerIs) {
    struct Case {
        PlantingState state;
        std::string text;
    };
    // Coins come first, then earth, water, fire and air levels. The price is met at exactly 100:
    // 99 still asks for coins, 100 does not.
    const Case cases[] = {
        {{14, 0, 0, 0, 0},
         "A seed costs 100 coins \u2014 you have 14\nPlanting also needs a first level of earth, water, fire "
         "and air"},
        {{0, 1, 1, 1, 1}, "A seed costs 100 coins \u2014 you have 0"},
        {{99, 1, 1, 1, 1}, "A seed costs 100 coins \u2014 you have 99"},
        {{100, 1, 1, 1, 1}, ""},
        {{2500, 3, 2, 1, 4}, ""},
        {{100, 1, 0, 1, 0}, "Planting needs a first level of water and air"},
        {{5000, 1, 1, 0, 1}, "Planting needs a first level of fire"},
        {{50, 0, 1, 1, 1},
         "A seed costs 100 coins \u2014 you have 50\nPlanting also needs a first level of earth"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlantingNeeds(c.state), c.text) << c.state.coins;
}

} // namespace
} // namespace garden

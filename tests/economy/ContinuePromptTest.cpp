// What the line under a game's results tells the player to press, on each kind of device.
#include "economy/ContinuePrompt.h"
#include "economy/ResultsCard.h"

#include <gtest/gtest.h>

#include <string>

namespace economy {
namespace {

TEST(ContinuePrompt, NamesWhatLeavesTheResultsOnThisDevice) {
    struct Case {
        std::string platform;
        bool gamepad;
        std::string text;
    };
    const Case cases[] = {
        {"ANDROID", false, "Tap to continue"},
        {"IPHONE", true, "Tap to continue"},
        {"STANDALONE_LINUX", false, "Press Enter or click to continue"},
        {"STANDALONE_WINDOWS", true, "Press A or Enter to continue"},
        {"WEBGL", false, "Press Enter or click to continue"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContinuePrompt::TextFor(c.platform, c.gamepad), c.text) << c.platform << " " << c.gamepad;
}

// The prompt pulses while it waits (never quite out of sight), and holds still for a player who
// asked for reduced flashing.
TEST(ContinuePrompt, PulsesUnlessFlashingIsReduced) {
    const struct {
        double seconds;
        bool still;
        float alpha;
    } cases[] = {{0, false, 1},         {0.7, false, 0.45f}, {1.4, false, 1},
                 {0.35, false, 0.725f}, {0.7, true, 1},      {0.35, true, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(ContinuePrompt::PulseAlpha(c.seconds, c.still), c.alpha, 1e-3)
            << c.seconds << " " << c.still;
}

TEST(ResultsCard, LinesOfTheCard) {
    EXPECT_EQ(ResultsCard::ScoreLine(48210), "48,210");
    EXPECT_EQ(ResultsCard::ScoreLine(16), "16");
    EXPECT_EQ(ResultsCard::SpeedLine(7, false), "Speed 7");
    EXPECT_EQ(ResultsCard::SpeedLine(12, true), "Speed 12 (best)");
    EXPECT_EQ(ResultsCard::TallyLine({3, 1, 1240}), "Coins +3    Gems +1    Elements +1,240");
    EXPECT_EQ(ResultsCard::TallyLine({0, 0, 0}, true), "Coins +0    Gems +0\nElements +0");
}

} // namespace
} // namespace economy

/*
 * Checks the text that compares a game's score and speed with the bests, and the parsing of boost
 * fractions.
 */
#include "puzzle/GameResults.h"

#include <gtest/gtest.h>

namespace puzzle {
namespace {

constexpr std::string_view H = "#00C3EC";

TEST(GameResults, NewBestScoreIsHighlightedAndStarred) {
    EXPECT_EQ(ResultsText(12345, 8, 12345, 9, H),
              "<color=#00C3EC>Score 12,345 </color> <color=#00C3EC>*</color>\nSpeed: 8");
}

TEST(GameResults, NormalGameShowsPlainLines) {
    EXPECT_EQ(ResultsText(1249, 4, 1250, 7, H), "Score: 1,249\nSpeed: 4");
}

TEST(GameResults, EqualToTheBestCountsAsABest) {
    // 90 misses the best of 100 and stays plain, while speed 1 equals the best of 1 and gets the
    // star.
    EXPECT_EQ(ResultsText(90, 1, 100, 1, "#F00"),
              "Score: 90\n<color=#F00>Speed 1 </color> <color=#F00>*</color>");
}

TEST(GameResults, BoostStringsParseOrCountAsNoBonus) {
    EXPECT_FLOAT_EQ(ParseBoostFraction("0.25"), 0.25f);
    EXPECT_FLOAT_EQ(ParseBoostFraction("1"), 1);
    EXPECT_FLOAT_EQ(ParseBoostFraction(""), 0);
    EXPECT_FLOAT_EQ(ParseBoostFraction("abc"), 0);
    // C's number parsing accepts nan, so it needs a case apart from plain letters.
    EXPECT_FLOAT_EQ(ParseBoostFraction("nan"), 0);
}

} // namespace
} // namespace puzzle

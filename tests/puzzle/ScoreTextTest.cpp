/*
 * Checks that amounts are grouped in threes from the right, so 999 stays plain, and that the score
 * and speed stand on separate lines.
 */
#include "puzzle/ScoreText.h"

#include <climits>
#include <gtest/gtest.h>

namespace puzzle {
namespace {

TEST(ScoreText, ScoreWithThousandsSeparatorsAndSpeedOnTheNextLine) {
    EXPECT_EQ(ScoreText(1250, 4), "Score: 1,250\nSpeed: 4");
    EXPECT_EQ(ScoreText(0, 1), "Score: 0\nSpeed: 1");
    EXPECT_EQ(ScoreText(999, 120), "Score: 999\nSpeed: 120");
    EXPECT_EQ(ScoreText(1000000, 12), "Score: 1,000,000\nSpeed: 12");
    EXPECT_EQ(FormatAmount(-12345), "-12,345");
    // The largest int must format without overflowing.
    EXPECT_EQ(FormatAmount(INT_MAX), "2,147,483,647");
}

} // namespace
} // namespace puzzle

/*
 * Pins the rules for floating award texts: font size by amount, markup with and without a
 * multiplier, speed by total, the fade of a moving text and the lookup of elements by name. The
 * rules are plain functions called with fixed values; only the motion test carries state, an alpha
 * that each step changes in place.
 */
#include "economy/FloatingTextRules.h"

#include <gtest/gtest.h>

namespace economy {
namespace {

TEST(FloatingTextRules, PointsTextSizesGrowWithTheAward) {
    // The amounts sit on both sides of each change of size, such as 29 and 30, so a comparison
    // that is off by one fails.
    const std::pair<int, int> cases[] = {{0, 20},  {9, 20},   {10, 24},  {29, 24},   {30, 30},
                                         {99, 30}, {100, 36}, {999, 36}, {1000, 40}, {25000, 40}};
    for (auto [amount, size] : cases)
        EXPECT_EQ(PointsTextSize(amount), size) << amount;
}

TEST(FloatingTextRules, ElementTotalsWithAndWithoutMultiplier) {
    EXPECT_EQ(ElementTotalText(7, 1), "<size=30>7</size>");
    // The size follows the total before multiplication: 4 gives 24, while 4 x 3 = 12 would fall
    // between 10 and 20, which give 30 and 36.
    EXPECT_EQ(ElementTotalText(4, 3), "<size=20>(x3)</size> <size=24>4</size>");
    EXPECT_EQ(ElementTotalText(10, 1), "<size=30>10</size>");
    EXPECT_EQ(ElementTotalText(20, 1), "<size=36>20</size>");
    EXPECT_EQ(ElementTotalText(21, 2), "<size=20>(x2)</size> <size=40>21</size>");
}

TEST(FloatingTextRules, LargeTotalsLingerLonger) {
    EXPECT_FLOAT_EQ(ElementSpeedCoefficient(4), 0.8f);
    EXPECT_FLOAT_EQ(ElementSpeedCoefficient(5), 0.75f);
    EXPECT_FLOAT_EQ(ElementSpeedCoefficient(20), 0.7f);
    EXPECT_FLOAT_EQ(ElementSpeedCoefficient(21), 0.65f);
}

TEST(FloatingTextRules, MotionFadesToZeroAndRises) {
    FloatingMotion motion;
    motion.speedCoefficient = 0.5f;
    float alpha = 1;
    EXPECT_FLOAT_EQ(motion.Step(alpha, 1), 35);
    EXPECT_FLOAT_EQ(alpha, 0.75f);
    // Alpha has just lost 0.25 in one second, so ten more at that rate would pass zero; it has to
    // stop there.
    motion.Step(alpha, 10);
    EXPECT_FLOAT_EQ(alpha, 0);
}

TEST(FloatingTextRules, OnlyTheFiveElementsHaveTexts) {
    EXPECT_EQ(FloatingElementOf("void"), FloatingElement::Void);
    EXPECT_FALSE(FloatingElementOf("EARTH").has_value());
    EXPECT_EQ(FloatingElementName(FloatingElement::Water), "water");
}

} // namespace
} // namespace economy

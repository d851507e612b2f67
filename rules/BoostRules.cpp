/*
 * Computes boost bonuses and formats the fraction and price texts.
 */
#include "rules/BoostRules.h"

#include <charconv>

namespace economy {

float BoostBonus(int boostLevel, int gemBoost) {
    float bonus = boostLevel == 1 ? 0.5f : boostLevel == 2 ? 1.5f : boostLevel == 3 ? 3.0f : 0.0f;
    float power = 1.0f;
    // Each gem adds 4% more than the one before: level 1 with 2 gems gives 0.5 + 1 + 1.04 = 2.54.
    for (int p = 0; p < gemBoost; ++p) {
        bonus += power;
        power *= 1.04f;
    }
    return bonus;
}

std::string BoostFractionText(float fraction) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, fraction);
    if (error != std::errc()) return "0";
    // to_chars writes no terminator, so the string is built from the range.
    return std::string(text, end);
}

std::string PriceText(int coinCost, int gemBoost) {
    std::string text = std::to_string(coinCost) + " COINS\n\n";
    if (gemBoost > 0) text += std::to_string(gemBoost) + " GEMS";
    return text;
}

} // namespace economy

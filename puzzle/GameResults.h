#pragma once
#include <string>
#include <string_view>

namespace puzzle {

// The bonus fractions of the element boosts, as the coming conversion applies them.
struct BoostFractions {
    float air = 0, fire = 0, water = 0, earth = 0;
};

// A boost string as the boosts store it ("0.25"); a missing or unreadable one is no bonus.
float ParseBoostFraction(std::string_view text);
// Reads "air_boost", "fire_boost", "water_boost" and "earth_boost" from the local store.
BoostFractions ReadBoostFractions();

// The results in the score text: the score line and the speed line. A value at or above the best
// (which already counts this game) is highlighted in `highlight` and starred.
std::string ResultsText(int score, int speed, int bestScore, int bestSpeed, std::string_view highlight);

} // namespace puzzle

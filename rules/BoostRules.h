#pragma once
#include <string>

namespace economy {

// The boost levels of an account, as "powerups" keeps them; a missing level is 0.
struct BoostLevels {
    int air = 0, fire = 0, water = 0, earth = 0, gem = 0;
};

// The bonus fraction of an element boost level (0.5, 1.5, 3 for levels 1 to 3), raised by the gem
// boost: 1 + 1.04 + 1.04^2 ... for each gem, summed in single precision as the server does.
float BoostBonus(int boostLevel, int gemBoost);

// The text a fraction is stored as: the shortest that reads back to the same value ("0.5").
std::string BoostFractionText(float fraction);

// "30 COINS\n\n", followed by "2 GEMS" when gems are spent.
std::string PriceText(int coinCost, int gemBoost);

// A level costs this many coins; an element boost goes up to level 3, the gem boost to 100 gems.
inline constexpr int kCoinsPerBoostLevel = 10;
inline constexpr int kMaxBoostLevel = 3;
inline constexpr int kMaxGemBoost = 100;

// The multiplier of an element amount at a boost level with the gem boost: 1 + the bonus.
inline float BoostMultiplier(int boostLevel, int gemBoost) {
    return 1.0f + BoostBonus(boostLevel, gemBoost);
}

} // namespace economy

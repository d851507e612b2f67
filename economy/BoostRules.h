#pragma once
#include <string>
#include <string_view>

namespace economy {

// The boost levels of an account, as "powerups" keeps them; a missing level is 0.
struct BoostLevels {
    int air = 0, fire = 0, water = 0, earth = 0, gem = 0;
};

// Reads the text of "powerups" ({"AIR": 1, ..., "GEM": 2}); anything unreadable is no boost.
BoostLevels ParseBoostLevels(std::string_view powerupsText);

// The bonus fraction of an element boost level (0.5, 1.5, 3 for levels 1 to 3), raised by the gem
// boost: 1 + 1.04 + 1.04^2 ... for each gem, summed in single precision as the server does.
float BoostBonus(int boostLevel, int gemBoost);

// The text a fraction is stored as: the shortest that reads back to the same value ("0.5").
std::string BoostFractionText(float fraction);

// "+ 150%": the bonus in whole percent with thousands separators.
std::string BonusText(float bonus);

// "30 COINS\n\n", followed by "2 GEMS" when gems are spent.
std::string PriceText(int coinCost, int gemBoost);

// A level costs this many coins.
inline constexpr int kCoinsPerBoostLevel = 10;

} // namespace economy

/*
 * Maps each feature key to a condition on stored numbers, read through the caller's function.
 */
#include "shell/UnlockRules.h"

namespace shell {

std::optional<bool> EvaluateUnlock(std::string_view key, const StoredInt& value) {
    if (key == "BOOST_BUTTON" || key == "FLOWER" || key == "MENU") return value("high_score") != 0;
    if (key == "BOOST" || key == "LEADERBOARD" || key == "FRIENDS") return value("is_guest") == 0;
    // The bound is exclusive: 4999 stays locked, 5000 opens the theme.
    if (key == "TETRIS_THEME") return value("high_score") > 4999;
    if (key == "CINDERVALE_THEME") return value("high_score") > 9999;
    if (key == "HARD") return value("high_speed") > 29;
    if (key == "MODERN_CONTROLS") return value("high_speed") > 39;
    // Takes 100 coins and all four elements above level 0; void is not asked for.
    if (key == "PLANT_NEW_SEED")
        return value("coins") >= SeedPriceCoins && value("air_level") > 0 && value("fire_level") > 0 &&
               value("water_level") > 0 && value("earth_level") > 0;
    if (key == "VOID_MENU") return value("void_level") > 0;
    if (key == "AIR_MENU") return value("air_level") > 0;
    if (key == "FIRE_MENU") return value("fire_level") > 0;
    if (key == "WATER_MENU") return value("water_level") > 0;
    if (key == "EARTH_MENU") return value("earth_level") > 0;
    // nullopt, not false, lets the caller tell an unknown key from a locked feature.
    return std::nullopt;
}

} // namespace shell

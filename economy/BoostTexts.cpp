/*
 * Turns the stored boost JSON into levels and a bonus fraction into its label, keeping no state
 * between calls.
 */
#include "economy/BoostTexts.h"

#include "engine/Json.h"
#include "puzzle/ScoreText.h"

#include <cmath>

namespace economy {

BoostLevels ParseBoostLevels(std::string_view powerupsText) {
    const engine::Json powerups = engine::Json::Parse(powerupsText);
    BoostLevels levels;
    if (!powerups.IsObject()) return levels;
    levels.air = powerups["AIR"].AsInt();
    levels.fire = powerups["FIRE"].AsInt();
    levels.water = powerups["WATER"].AsInt();
    levels.earth = powerups["EARTH"].AsInt();
    levels.gem = powerups["GEM"].AsInt();
    return levels;
}

std::string BonusText(float bonus) {
    // Rounded rather than cut: 0.7f is held as slightly less than 0.7, so truncating 69.999999
    // would show 69% instead of 70%.
    return "+ " + puzzle::FormatAmount(std::llround(static_cast<double>(bonus) * 100)) + "%";
}

} // namespace economy

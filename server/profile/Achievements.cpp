/*
 * Reports a player's standing on seven ladders as a compact JSON object, keyed by ladder code; the
 * levels are worked out afresh from the profile's bests and lifetime totals on each call.
 */
#include "server/profile/Achievements.h"

#include "rules/AchievementLadders.h"
#include "server/profile/Profile.h"

#include <nlohmann/json.hpp>

namespace server {

std::string AchievementsJson(const Profile& p) {
    return nlohmann::json{
        {"SC", rules::LadderLevel("SC", p.highScore)}, {"SP", rules::LadderLevel("SP", p.highSpeed)},
        {"AO", rules::LadderLevel("AO", p.airTotal)},  {"EO", rules::LadderLevel("EO", p.earthTotal)},
        {"FO", rules::LadderLevel("FO", p.fireTotal)}, {"WO", rules::LadderLevel("WO", p.waterTotal)},
        {"VO", rules::LadderLevel("VO", p.voidTotal)}}
        .dump();
}

} // namespace server

/*
 * Turns a loaded profile and a few database reads into the JSON the game receives. FlowerRecord is
 * the owner's full view of a garden and FriendFlower a narrower one; both go through the same
 * small helpers, so growth data, DNA and moisture look alike in either. LoginAnswer joins the
 * flower record with the account, the player's ranks and the two top-ten tables, all read through
 * the caller's transaction.
 */
#include "server/api/Answers.h"

#include "server/profile/RankTree.h"

#include "server/garden/FlowerDataJson.h"

#include "server/profile/Achievements.h"

#include <cmath>

namespace server {

using nlohmann::json;

namespace {

// An unplanted garden sends {} whatever g.data still holds.
json GrowthData(const Garden& g) {
    if (g.state == "UNPLANTED") return json::object();
    return FlowerDataJson(g.data);
}

json Dna(const Garden& g) {
    // The first part decides for all three: when it is empty the answer is {} and the other two
    // are not looked at.
    if (g.dna[0].empty()) return json::object();
    return {{"c_0", g.dna[0]}, {"c_1", g.dna[1]}, {"c_2", g.dna[2]}};
}

// Moisture travels as a whole number; a trace of water still counts as moist.
std::int64_t MoistureShown(double moisture) {
    // Rounding up sends 0.2 as 1 and 41.5 as 42, while exactly 0 stays 0.
    return static_cast<std::int64_t>(std::ceil(moisture));
}

json ParsedOrEmpty(const std::string& text) {
    // The third argument turns exceptions off: broken text yields a discarded value, which is not
    // an object. It therefore ends as {}, as do valid texts such as an array or a number.
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}

} // namespace

json FlowerRecord(const Profile& p) {
    const Garden& g = p.garden;
    ElementLevels levels = LevelsOf(p);
    int maxMoisture = MaxSoilMoisture(levels);
    // Humidity is a percentage of the unrounded moisture, cut down to a whole number: 41.5 of 200
    // gives 20, although soil_moisture shows 42. The test for a positive maximum keeps the
    // division from running on zero.
    return {
        {"void_level", levels.voidLevel},
        {"air_level", levels.air},
        {"fire_level", levels.fire},
        {"water_level", levels.water},
        {"earth_level", levels.earth},
        {"time_speed", g.timeSpeed},
        {"max_time_speed", MaxTimeSpeed(levels)},
        {"soil_moisture", MoistureShown(g.soilMoisture)},
        {"max_soil_moisture", maxMoisture},
        {"sunshine", g.sunshine},
        {"wind_speed", g.windSpeed},
        {"humidity", maxMoisture > 0 ? static_cast<int>(100 * g.soilMoisture / maxMoisture) : 0},
        {"flower_id", g.flowerId},
        {"flower_age", static_cast<std::int64_t>(g.ageSeconds)},
        {"flower_data", GrowthData(g)},
        {"dna", Dna(g)},
        {"flower_name", g.name},
        {"flower_state", g.state},
        {"fruit_type", g.fruitType},
        {"coins", p.coins},
        {"gems", p.gems},
        {"earth", p.earth},
        {"water", p.water},
        {"fire", p.fire},
        {"air", p.air},
        {"void", p.voidAmount},
        {"earth_t", p.earthTotal},
        {"water_t", p.waterTotal},
        {"fire_t", p.fireTotal},
        {"air_t", p.airTotal},
        {"void_t", p.voidTotal},
        {"powerups", ParsedOrEmpty(PowerupsToJson(p.powerups))},
        {"achievements", ParsedOrEmpty(AchievementsJson(p))},
        {"block_log", ParsedOrEmpty(p.blockLog)},
    };
}

// Leaves out the coins, gems, element amounts, powerups, achievements and block log. The display
// name comes from the caller, since it belongs to the user row and not to the profile.
json FriendFlower(const Profile& p, const std::string& nameFormatted) {
    const Garden& g = p.garden;
    return {{"name_formatted", nameFormatted},
            {"flower_name", g.name},
            {"flower_data", GrowthData(g)},
            {"fruit_type", g.fruitType},
            {"dna", Dna(g)},
            {"flower_state", g.state},
            {"sunshine", g.sunshine},
            {"wind_speed", g.windSpeed},
            {"earth_level", LevelsOf(p).earth},
            {"soil_moisture", MoistureShown(g.soilMoisture)}};
}

Ranks RanksOf(Transaction& tx, std::int64_t highScore, std::int64_t highSpeed) {
    const RankTree::Above above = RankTree::above(tx, highScore, highSpeed);
    // A place is one more than the count above it: nobody above gives 1, four above give 5.
    return {1 + above.score, 1 + above.speed};
}

json TopScores(Transaction& tx, int count) {
    // Starting from an array makes an empty table go out as [] and not as null.
    json out = json::array();
    // Profiles without a score are left out, so fewer than `count` entries may come back. Equal
    // scores are ordered by user_id, which keeps their order the same from one call to the next.
    for (auto& row : tx.query("SELECT u.name, p.high_score FROM profiles p JOIN users u ON u.id = p.user_id"
                              " WHERE p.high_score > 0 ORDER BY p.high_score DESC, p.user_id LIMIT $1",
                              {std::int64_t{count}}))
        out.push_back({{"name_formatted", row.text(0)}, {"score", row.int64(1)}});
    return out;
}

// Works as TopScores does, on high_speed and with "speed" as the entry's key.
json TopSpeeds(Transaction& tx, int count) {
    json out = json::array();
    for (auto& row : tx.query("SELECT u.name, p.high_speed FROM profiles p JOIN users u ON u.id = p.user_id"
                              " WHERE p.high_speed > 0 ORDER BY p.high_speed DESC, p.user_id LIMIT $1",
                              {std::int64_t{count}}))
        out.push_back({{"name_formatted", row.text(0)}, {"speed", row.int64(1)}});
    return out;
}

json LoginAnswer(Transaction& tx, const AccountRow& account, const Profile& profile, const std::string& token,
                 int buildVersion) {
    // Counts the requests addressed to this player that still wait for an answer, not the ones the
    // player sent.
    auto requests = tx.queryOne(
        "SELECT COUNT(*) FROM friendships WHERE friend_id = $1 AND status = 'PENDING'", {account.id});
    const Ranks ranks = RanksOf(tx, profile.highScore, profile.highSpeed);
    json answer = {
        {"build_version", buildVersion},
        {"token", token},
        {"name", account.name},
        {"name_formatted", account.name},
        {"id", account.id},
        {"guest", account.guest},
        {"high_score",
         {{"score", profile.highScore},
          {"speed", profile.highSpeed},
          {"score_index", ranks.score},
          {"speed_index", ranks.speed}}},
        {"high_scores", TopScores(tx, 10)},
        {"high_speeds", TopSpeeds(tx, 10)},
        {"player_high_scores", profile.bestScores},
        {"player_high_speeds", profile.bestSpeeds},
        {"num_friend_requests", requests ? requests->int64(0) : 0},
        {"flower", FlowerRecord(profile)},
        {"controls", profile.ControlsOrDefault()},
    };
    // With no preferences the key is missing altogether, rather than sent empty.
    if (!profile.preferences.empty()) answer["preferences"] = profile.preferences;
    return answer;
}

} // namespace server

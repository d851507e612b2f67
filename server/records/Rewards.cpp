/*
 * Converts a finished game into earnings: score, speed and clears give coins and gems, while four
 * elements are multiplied by the account's boosts, which are stored as JSON text.
 */
#include "server/records/Rewards.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace server {

// A level outside 1 to 3 has base 0. Each gem adds a step 4% larger than the last: level 1 with 2
// gems gives 0.5 + 1 + 1.04 = 2.54. A closed formula could round differently in float.
float BoostFraction(int level, int gemBoost) {
    float base = level == 1 ? 0.5f : level == 2 ? 1.5f : level == 3 ? 3.0f : 0.0f;
    float power = 1.0f;
    for (int p = 0; p < gemBoost; ++p) {
        base += power;
        power *= 1.04f;
    }
    return base;
}

std::string PowerupsToJson(const Powerups& p) {
    return nlohmann::json{
        {"AIR", p.air}, {"FIRE", p.fire}, {"WATER", p.water}, {"EARTH", p.earth}, {"GEM", p.gem}}
        .dump();
}

Powerups PowerupsFromJson(const std::string& text) {
    Powerups p;
    auto in = nlohmann::json::parse(text, nullptr, false);
    if (!in.is_object()) return p;
    auto read = [&in](const char* key) {
        auto found = in.find(key);
        return found != in.end() && found->is_number_integer() ? found->get<int>() : 0;
    };
    p.air = read("AIR");
    p.fire = read("FIRE");
    p.water = read("WATER");
    p.earth = read("EARTH");
    p.gem = read("GEM");
    return p;
}

Earnings RecordEarnings(const common::GameRecord& record, const Powerups& powerups) {
    auto boosted = [&powerups](int earned, int level) {
        // Level 2 without gems makes the multiplier 2.5, so 101 earned gives 252.
        float multiplier = 1.0f + BoostFraction(level, powerups.gem);
        return static_cast<std::int64_t>(std::floor(static_cast<float>(earned) * multiplier));
    };
    Earnings e;
    // Each quotient is truncated by itself: score 12999 and speed 14 give 12 + 2 coins.
    e.coins = record.score / 1000 + record.speed / 5;
    e.gems = record.clears;
    e.air = boosted(record.air, powerups.air);
    e.fire = boosted(record.fire, powerups.fire);
    e.water = boosted(record.water, powerups.water);
    e.earth = boosted(record.earth, powerups.earth);
    e.voidAmount = record.voidAmount;
    return e;
}

} // namespace server

/*
 * Stores boost levels as JSON text, reads them back, and works out what one game record earns
 * under them, leaving the conversion arithmetic to the economy rules.
 */
#include "server/records/Rewards.h"

#include "rules/ConversionRules.h"

#include <nlohmann/json.hpp>

namespace server {

std::string PowerupsToJson(const Powerups& p) {
    return nlohmann::json{
        {"AIR", p.air}, {"FIRE", p.fire}, {"WATER", p.water}, {"EARTH", p.earth}, {"GEM", p.gem}}
        .dump();
}

Powerups PowerupsFromJson(const std::string& text) {
    Powerups p;
    // With exceptions off, malformed text gives a discarded value, which is not an object, so
    // every level stays 0.
    auto in = nlohmann::json::parse(text, nullptr, false);
    if (!in.is_object()) return p;
    auto read = [&in](const char* key) {
        auto found = in.find(key);
        // A missing key or a non-integer such as 2.5 or "2" counts as 0, without affecting the
        // other levels.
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
    // The gem boost enters the multiplier of all four elements; coins, gems and voidAmount bypass
    // this step.
    auto boosted = [&powerups](int earned, int level) {
        return static_cast<std::int64_t>(
            economy::BoostedAmount(earned, economy::BoostMultiplier(level, powerups.gem)));
    };
    Earnings e;
    e.coins = economy::ScoreCoins(record.score) + economy::SpeedCoins(record.speed);
    e.gems = record.clears;
    e.air = boosted(record.air, powerups.air);
    e.fire = boosted(record.fire, powerups.fire);
    e.water = boosted(record.water, powerups.water);
    e.earth = boosted(record.earth, powerups.earth);
    e.voidAmount = record.voidAmount;
    return e;
}

} // namespace server

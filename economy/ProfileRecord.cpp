/*
 * Writes a profile's economy data to the store; both functions store the powerups before they call
 * UpdatePowerupMultipliers, and set the boost limits last.
 */
#include "economy/ProfileRecord.h"

#include "economy/BoostMenu.h"
#include "economy/CurrencyManager.h"
#include "engine/Store.h"

namespace economy {

namespace {

constexpr int kBoostLimit = 3;

void setBoostLimits(int limit) {
    for (const char* key : {"air_boost_max", "fire_boost_max", "water_boost_max", "earth_boost_max"})
        engine::Store::SetInt(key, limit);
}

} // namespace

void ApplyProfileRecord(const engine::Json& record) {
    // A record that is not an object changes nothing, not even the limits.
    if (!record.IsObject()) return;
    CurrencyManager::UpdateAllCurrency(record);
    engine::Json powerups = record["powerups"];
    // The powerups may come as JSON text inside the record; whatever does not end up as an object
    // is stored as an empty one.
    if (powerups.IsString()) powerups = engine::Json::Parse(powerups.AsString());
    engine::Store::SetString("powerups", powerups.IsObject() ? powerups.Dump() : "{}");
    BoostMenu::UpdatePowerupMultipliers();
    setBoostLimits(kBoostLimit);
}

void ApplyDefaultProfile() {
    engine::Store::SetString("powerups", "{}");
    BoostMenu::UpdatePowerupMultipliers();
    setBoostLimits(0);
}

} // namespace economy

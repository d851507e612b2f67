/*
 * Tests flower and bee records field by field against the limits in FlowerRecordLimits, and hands
 * back either the passing check or the first nested one that failed. The flat members come first;
 * the growth data and the traits are opened only after those have passed.
 */
#include "online/FlowerRecord.h"

namespace online {

using L = FlowerRecordLimits;

AnswerCheck CheckFlowerRecord(const engine::Json& record, std::string_view what) {
    AnswerCheck check(what, record);
    check.Text("flower_state", 32);
    // an amount the record does not carry stays as the game has it
    for (const char* amount : {"coins", "gems", "earth", "water", "fire", "air", "void", "earth_t", "water_t",
                               "fire_t", "air_t", "void_t"})
        check.OptionalInteger(amount, 0, AnswerCheck::kMaxAmount);
    for (const char* level : {"void_level", "air_level", "fire_level", "water_level", "earth_level"})
        check.OptionalInteger(level, 0, L::kMaxLevel);
    for (const char* care : {"time_speed", "max_time_speed", "sunshine", "wind_speed"})
        check.OptionalInteger(care, 0, L::kMaxCare);
    // Moisture and humidity may be negative, down to the same distance from zero as their upper
    // limit; the maximum itself starts at 0.
    check.OptionalInteger("soil_moisture", -L::kMaxMoisture, L::kMaxMoisture)
        .OptionalInteger("max_soil_moisture", 0, L::kMaxMoisture)
        .OptionalInteger("humidity", -L::kMaxMoisture, L::kMaxMoisture)
        .OptionalInteger("flower_id", 0, 2'147'483'647)
        .OptionalInteger("flower_age", 0, 2'147'483'647)
        .OptionalText("flower_name", L::kMaxNameBytes)
        .OptionalText("fruit_type", 32);
    for (const char* text : {"flower_data", "dna", "powerups", "achievements", "block_log"})
        check.OptionalText(text, L::kMaxTextBytes);
    // Returning here keeps the parse below to text that has already passed its size limit.
    if (!check.Ok()) return check;
    // the growth data arrives as an object or as its JSON text
    engine::Json data = record["flower_data"];
    if (data.IsString()) data = engine::Json::Parse(data.AsString());
    if (data.IsObject()) {
        // The name is extended for the report: a login's flower gives "login answer flower
        // flower_data".
        AnswerCheck growth(std::string(what) + " flower_data", data);
        for (const char* member :
             {"veg_age", "flower_age", "size", "bushiness", "maturity", "flower_brightness",
              "flower_petal_count", "flower_size", "fruit_size", "fruit_sweetness", "fruit_value"})
            growth.OptionalNumber(member, -L::kMaxGrowth, L::kMaxGrowth);
        if (!growth.Ok()) return growth;
    }
    return check;
}

AnswerCheck CheckBeeRecord(const engine::Json& bee) {
    AnswerCheck check("bee record", bee);
    check.Text("name", L::kMaxNameBytes)
        .Integer("air", 0, AnswerCheck::kMaxAmount)
        .OptionalInteger("trigram_0", 0, 63)
        .OptionalInteger("trigram_1", 0, 63)
        .OptionalText("traits", L::kMaxTextBytes);
    if (!check.Ok() || bee["traits"].IsNull()) return check;
    if (!bee["traits"].IsObject()) {
        return AnswerCheck("bee record traits", bee["traits"]);
    }
    AnswerCheck traits("bee record traits", bee["traits"]);
    // Trait names are not fixed here, so every member found is tested, whatever it is called.
    for (const auto& trait : bee["traits"])
        traits.OptionalInteger(trait.name, -1'000'000, 1'000'000);
    // When a trait is out of range, its own check is returned, since the outer one still passes.
    return traits.Ok() ? check : traits;
}

} // namespace online

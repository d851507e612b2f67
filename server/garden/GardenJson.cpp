/*
 * Turns a garden into JSON text and back, using one set of member names for both directions.
 * Writing nests the growth numbers through FlowerDataJson and adds the bee when there is one.
 * Reading starts from a default Garden and overlays what the text holds, so text that lacks a
 * member still loads. A member added on one side needs its twin, under the same name, on the
 * other.
 */
#include "server/garden/FlowerDataJson.h"
#include "server/garden/Garden.h"

#include <nlohmann/json.hpp>

namespace server {

using nlohmann::json;

// The braces become an object because each inner list is a pair that starts with a string; an
// entry of any other shape would turn the whole result into an array.
json FlowerDataJson(const FlowerData& d) {
    return {{"veg_age", d.vegAge},
            {"flower_age", d.flowerAge},
            {"size", d.size},
            {"bushiness", d.bushiness},
            {"maturity", d.maturity},
            {"flower_brightness", d.flowerBrightness},
            {"flower_petal_count", d.flowerPetalCount},
            {"flower_size", d.flowerSize},
            {"fruit_size", d.fruitSize},
            {"fruit_sweetness", d.fruitSweetness},
            {"fruit_value", d.fruitValue},
            {"health", d.health}};
}

std::string GardenToJson(const Garden& g) {
    const auto& d = g.data;
    json out = {
        {"state", g.state},
        {"name", g.name},
        {"fruit_type", g.fruitType},
        {"flower_id", g.flowerId},
        {"age_seconds", g.ageSeconds},
        {"sprout_hours", g.sproutHours},
        {"bloom_hours", g.bloomHours},
        {"data", FlowerDataJson(d)},
        {"dna", {g.dna[0], g.dna[1], g.dna[2]}},
        {"soil_moisture", g.soilMoisture},
        {"sunshine", g.sunshine},
        {"wind_speed", g.windSpeed},
        {"time_speed", g.timeSpeed},
        {"updated_at", g.updatedAt},
    };
    // An absent bee is left out altogether, so the member's existence stands for `present`, which
    // is not written itself.
    if (g.bee.present)
        out["bee"] = {{"name", g.bee.name},
                      {"level", g.bee.level},
                      {"trigram_0", g.bee.trigram0},
                      {"trigram_1", g.bee.trigram1},
                      {"size", g.bee.size},
                      {"bushiness", g.bee.bushiness},
                      {"flower_brightness", g.bee.flowerBrightness},
                      {"fruit_size", g.bee.fruitSize},
                      {"sweetness", g.bee.sweetness}};
    return out.dump();
}

// Text that is not JSON, or whose top level is no object, gives the default garden, in state
// UNPLANTED. A missing member takes its default, but one of the wrong type, such as a string for
// "age_seconds", makes value() throw.
Garden GardenFromJson(const std::string& text) {
    Garden g;
    // The `false` turns parse exceptions off: broken text yields a discarded value, which fails
    // the object test below.
    json in = json::parse(text, nullptr, false);
    if (!in.is_object()) return g;
    g.state = in.value("state", g.state);
    g.name = in.value("name", "");
    g.fruitType = in.value("fruit_type", "");
    g.flowerId = in.value("flower_id", std::int64_t{0});
    g.ageSeconds = in.value("age_seconds", 0.0);
    g.sproutHours = in.value("sprout_hours", 0.0);
    g.bloomHours = in.value("bloom_hours", 0.0);
    if (auto data = in.find("data"); data != in.end() && data->is_object()) {
        auto& d = g.data;
        d.vegAge = data->value("veg_age", 0.0);
        d.flowerAge = data->value("flower_age", 0.0);
        d.size = data->value("size", 0.0);
        d.bushiness = data->value("bushiness", 0.0);
        d.maturity = data->value("maturity", 0.0);
        d.flowerBrightness = data->value("flower_brightness", 0.0);
        d.flowerPetalCount = data->value("flower_petal_count", 0);
        d.flowerSize = data->value("flower_size", 0.0);
        d.fruitSize = data->value("fruit_size", 0.0);
        d.fruitSweetness = data->value("fruit_sweetness", 0.0);
        d.fruitValue = data->value("fruit_value", 0.0);
        // Health falls back to 1, not 0, so a plant stored without it counts as well cared for.
        d.health = data->value("health", 1.0);
    }
    // Colours are taken only as a full set of three; otherwise they all stay empty. Within a set,
    // an entry that is no string becomes empty by itself.
    if (auto dna = in.find("dna"); dna != in.end() && dna->is_array() && dna->size() == 3)
        for (std::size_t i = 0; i < 3; ++i)
            g.dna[i] = (*dna)[i].is_string() ? (*dna)[i].get<std::string>() : "";
    g.soilMoisture = in.value("soil_moisture", 0.0);
    g.sunshine = in.value("sunshine", 0);
    g.windSpeed = in.value("wind_speed", 0);
    g.timeSpeed = in.value("time_speed", 0);
    g.updatedAt = in.value("updated_at", std::int64_t{0});
    if (auto bee = in.find("bee"); bee != in.end() && bee->is_object()) {
        g.bee.present = true;
        g.bee.name = bee->value("name", "");
        g.bee.level = bee->value("level", 0);
        g.bee.trigram0 = bee->value("trigram_0", 0);
        g.bee.trigram1 = bee->value("trigram_1", 0);
        g.bee.size = bee->value("size", 0);
        g.bee.bushiness = bee->value("bushiness", 0);
        g.bee.flowerBrightness = bee->value("flower_brightness", 0);
        g.bee.fruitSize = bee->value("fruit_size", 0);
        g.bee.sweetness = bee->value("sweetness", 0);
    }
    return g;
}

} // namespace server

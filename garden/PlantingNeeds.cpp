/*
 * Words what still keeps the player from planting a seed, from the coins and the four element
 * levels. PlantingNeeds works only on the state it is given, and StoredPlantingState fills such a
 * state from the store. An empty text means that nothing is missing.
 */
#include "garden/PlantingNeeds.h"

#include "engine/Store.h"
#include "puzzle/ScoreText.h"

#include <string_view>
#include <utility>
#include <vector>

namespace garden {

std::string PlantingNeeds(const PlantingState& state) {
    std::vector<std::string_view> missing;
    for (const auto& [name, level] : {std::pair<std::string_view, int>{"earth", state.earthLevel},
                                      {"water", state.waterLevel},
                                      {"fire", state.fireLevel},
                                      {"air", state.airLevel}})
        if (level <= 0) missing.push_back(name);
    std::string elements;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        // The last name is joined with "and", the earlier ones with commas: "earth, water and
        // air", or "fire and air" for two.
        if (i > 0) elements += i + 1 == missing.size() ? " and " : ", ";
        elements += missing[i];
    }
    // Having exactly the price is enough.
    const bool short_of_coins = state.coins < kSeedPrice;
    std::string text;
    if (short_of_coins)
        text = "A seed costs " + puzzle::FormatAmount(kSeedPrice) + " coins \u2014 you have " +
               puzzle::FormatAmount(state.coins);
    if (!missing.empty()) {
        if (!text.empty()) text += "\n";
        text += std::string(short_of_coins ? "Planting also needs" : "Planting needs") +
                " a first level of " + elements;
    }
    return text;
}

PlantingState StoredPlantingState() {
    using engine::Store;
    // Filled by position: the order must match PlantingState's members, as swapped levels would
    // still compile.
    return {Store::GetLong("coins"), Store::GetInt("earth_level"), Store::GetInt("water_level"),
            Store::GetInt("fire_level"), Store::GetInt("air_level")};
}

} // namespace garden

#pragma once
#include <string>

namespace garden {

// What an empty garden still lacks before a seed can go in: the seed's coins and a first level of
// each of earth, water, fire and air.
struct PlantingState {
    long long coins = 0;
    int earthLevel = 0, waterLevel = 0, fireLevel = 0, airLevel = 0;
};

// Coins a new seed costs (the server charges it).
constexpr long long kSeedPrice = 100;

// The lines that tell the player what planting needs and how far they are ("A seed costs 100
// coins — you have 14"); empty when nothing is missing.
std::string PlantingNeeds(const PlantingState& state);

// The state the local store holds.
PlantingState StoredPlantingState();

} // namespace garden

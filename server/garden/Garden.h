#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace server {

// The flower's growth data as the game draws it.
struct FlowerData {
    double vegAge = 0;    // hours of leafy growth (height and node count)
    double flowerAge = 0; // bud and bloom progress (bud size)
    double size = 0;      // accumulated size: size / vegAge is the size rate
    double bushiness = 0; // accumulated bushiness: bushiness / vegAge is the bushiness rate
    double maturity = 0;  // ripeness, 0 to 1
    double flowerBrightness =
        0; // below 3000 the petal tips fade to brown, from 8000 they take the second colour
    int flowerPetalCount = 0;
    double flowerSize = 0;
    double fruitSize = 0;
    double fruitSweetness = 0;
    double fruitValue = 0; // star rating of a ripe fruit
    double health = 1;     // 0 after a long dry spell, 1 when well cared for
};

// A summoned bee waiting for the player's welcome.
struct Bee {
    bool present = false;
    std::string name;
    int level = 0;
    int trigram0 = 0;
    int trigram1 = 0;
    // what the bee adds when it pollinates; 0 = not carried
    int size = 0;
    int bushiness = 0;
    int flowerBrightness = 0;
    int fruitSize = 0;
    int sweetness = 0;
};

// The element levels the plant has been given (from the player's lifetime element totals).
struct ElementLevels {
    int earth = 0;
    int water = 0;
    int fire = 0;
    int air = 0;
    int voidLevel = 0;
};

// Everything the server keeps about one player's garden.
struct Garden {
    std::string state = "UNPLANTED"; // UNPLANTED, SEED, VEGETATIVE, BUD, FLOWER, FRUIT, MATURE
    std::string name;
    std::string fruitType;
    std::int64_t flowerId = 0;
    double ageSeconds = 0;  // real time since planting
    double sproutHours = 0; // moist garden hours spent as a seed
    double bloomHours = 0;  // garden hours spent in flower
    FlowerData data;
    std::array<std::string, 3> dna; // petal colour, bright tip colour, stamen colour ("#RRGGBB")
    double soilMoisture = 0;
    int sunshine = 0;
    int windSpeed = 0;
    int timeSpeed = 0;
    Bee bee;
    std::int64_t updatedAt = 0; // unix seconds of the last growth step
};

// The care limits that follow from the element levels.
int MaxSoilMoisture(const ElementLevels& levels);
int MaxTimeSpeed(const ElementLevels& levels);

// The growth rules: the garden after `elapsedSeconds` of real time with its care settings and
// the plant's element levels. Pure: no clock, no randomness, no storage.
Garden Grow(const Garden& garden, const ElementLevels& levels, double elapsedSeconds);

// The star rating a fruit would fetch now (also kept in data.fruitValue while the fruit grows).
double FruitValue(const FlowerData& data);

std::string GardenToJson(const Garden& garden);
Garden GardenFromJson(const std::string& text);

} // namespace server

#include "server/garden/Garden.h"

#include <algorithm>
#include <cmath>

namespace server {

namespace {

// Tunables of the growth rules, in garden hours (real hours times the time-speed factor).
constexpr double sproutHours = 0.05;               // a moist seed sprouts after three garden minutes
constexpr double budAtVegAge = 48;                 // the leafy plant buds at this age
constexpr double baseGrowthPerHour = 3;            // veg age gained per garden hour in plain conditions
constexpr double budHours = 2;                     // from bud to open flower in plain conditions
constexpr double selfPollinationHours = 12;        // an unvisited flower sets fruit by itself after this
constexpr double ripeningHours = 16;               // from fruit set to ripe in plain conditions
constexpr double baseDrainPerHour = 2;             // moisture lost per garden hour, more in sun and wind
constexpr double maxElapsedSeconds = 60.0 * 86400; // a garden left alone longer is treated as 60 days
constexpr double stepHours = 0.25;

double TimeFactor(int timeSpeed) {
    return 1.0 + timeSpeed / 10.0;
}

double GrowthRate(const Garden& g) {
    double health = 0.5 + 0.5 * std::clamp(g.data.health, 0.0, 1.0);
    return baseGrowthPerHour * (1 + 0.15 * g.sunshine) * (1 + 0.05 * g.windSpeed) * health;
}

double SizeRate(const Garden& g, const ElementLevels& levels) {
    return std::min(8.0, 1 + 0.5 * levels.earth + 0.1 * g.windSpeed);
}

double BushinessRate(const Garden& g, const ElementLevels& levels) {
    return std::min(16.0, 1 + 0.6 * g.sunshine + 0.2 * levels.fire);
}

void Bud(Garden& g, const ElementLevels& levels) {
    g.state = "BUD";
    g.data.flowerAge = 0;
    g.data.flowerSize = 1.5 + 0.15 * levels.earth + 0.05 * levels.water;
    g.data.flowerPetalCount = std::clamp(5 + levels.water / 2 + levels.fire / 3, 5, 30);
}

// One step of at most `stepHours` garden hours.
void Step(Garden& g, const ElementLevels& levels, double hours) {
    const bool moist = g.soilMoisture > 0;
    double drain = (baseDrainPerHour + 0.5 * g.sunshine + 0.3 * g.windSpeed) * hours;
    double moistHours = hours;
    if (moist && drain > g.soilMoisture) {
        moistHours = hours * g.soilMoisture / drain;
    }
    if (g.state != "UNPLANTED") g.soilMoisture = std::max(0.0, g.soilMoisture - drain);
    if (!moist) moistHours = 0;
    const double dryHours = hours - moistHours;
    g.data.health = std::clamp(g.data.health + moistHours / 12.0 - dryHours / 24.0, 0.0, 1.0);
    if (moistHours <= 0) return; // a dry plant wilts and stops growing

    const double growth = GrowthRate(g) * moistHours;
    if (g.state == "SEED") {
        g.sproutHours += moistHours;
        if (g.sproutHours >= sproutHours) g.state = "VEGETATIVE";
        return;
    }
    if (g.state == "VEGETATIVE" || g.state == "BUD" || g.state == "FLOWER") {
        g.data.vegAge += growth;
        g.data.size += growth * SizeRate(g, levels);
        g.data.bushiness += growth * BushinessRate(g, levels);
    }
    if (g.state == "VEGETATIVE") {
        if (g.data.vegAge >= budAtVegAge) Bud(g, levels);
        return;
    }
    if (g.state == "BUD") {
        g.data.flowerAge += growth / (baseGrowthPerHour * budHours);
        if (g.data.flowerAge >= 1) {
            g.state = "FLOWER";
            g.bloomHours = 0;
        }
        return;
    }
    if (g.state == "FLOWER") {
        g.data.flowerBrightness += growth * (150 + 250 * g.sunshine);
        g.bloomHours += moistHours;
        if (g.bloomHours >= selfPollinationHours) g.state = "FRUIT";
        return;
    }
    if (g.state == "FRUIT") {
        double ripening = growth / (baseGrowthPerHour * ripeningHours);
        g.data.maturity = std::min(1.0, g.data.maturity + ripening);
        g.data.fruitSize += ripening * (0.6 + 0.08 * levels.earth + 0.05 * levels.water);
        g.data.fruitSweetness += growth * (4 + 6 * g.sunshine);
        g.data.fruitValue = FruitValue(g.data);
        if (g.data.maturity >= 1) g.state = "MATURE";
    }
}

} // namespace

int MaxSoilMoisture(const ElementLevels& levels) {
    return levels.water > 0 ? 40 + 20 * levels.water : 0;
}

int MaxTimeSpeed(const ElementLevels& levels) {
    return 10 * levels.voidLevel;
}

double FruitValue(const FlowerData& data) {
    double stars = 1 + std::min(1.5, data.fruitSize / 0.8) + std::min(1.5, data.fruitSweetness / 600.0) +
                   std::min(1.0, data.flowerBrightness / 8000.0);
    stars *= 0.5 + 0.5 * std::clamp(data.health, 0.0, 1.0);
    return std::clamp(stars, 1.0, 5.0);
}

Garden Grow(const Garden& garden, const ElementLevels& levels, double elapsedSeconds) {
    Garden g = garden;
    if (!(elapsedSeconds > 0)) return g;
    elapsedSeconds = std::min(elapsedSeconds, maxElapsedSeconds);
    // settings above what the levels allow (levels never fall, but stay safe) act at the limit
    g.sunshine = std::clamp(g.sunshine, 0, levels.fire);
    g.windSpeed = std::clamp(g.windSpeed, 0, levels.air);
    g.timeSpeed = std::clamp(g.timeSpeed, 0, MaxTimeSpeed(levels));
    g.soilMoisture = std::min(g.soilMoisture, static_cast<double>(MaxSoilMoisture(levels)));
    if (g.state == "UNPLANTED") return g;
    g.ageSeconds += elapsedSeconds;
    double hours = elapsedSeconds / 3600.0 * TimeFactor(g.timeSpeed);
    while (hours > 1e-9) {
        double step = std::min(stepHours, hours);
        Step(g, levels, step);
        hours -= step;
    }
    return g;
}

} // namespace server

/*
 * Makes the random parts of the garden: bees with their prices, names and traits, and the colours
 * of new and inherited plants. The random source is passed in and must return a value below its
 * argument, since results index the tables directly. A bee's traits have no effect until Pollinate
 * adds them to the flower's data.
 */
#include "server/garden/Bees.h"

#include <algorithm>
#include <cstdio>

namespace server {

namespace {

// The numbers passed to random in SummonBee repeat the lengths of these three tables, so adding an
// entry means changing them there.
const char* const firstSyllables[] = {"Bu", "Zu", "Mo", "Fli", "Ho", "Pol", "Ne", "Ci", "Ama", "Bom"};
const char* const secondSyllables[] = {"zz", "ble", "lly", "nny", "ssa", "xo", "dra", "lin", "mbo", "ppi"};
const char* const titles[] = {"", "", "", "Sir ", "Lady ", "Old ", "Little ", "Captain "};

// The buffer holds "#", six digits and the closing zero; the masks keep each channel to two
// digits.
std::string Colour(unsigned r, unsigned g, unsigned b) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r & 0xFF, g & 0xFF, b & 0xFF);
    return text;
}

// Index 0, 1 or 2 picks red, green or blue from "#RRGGBB". A colour of another length counts as
// medium grey, 0x80 in each channel.
unsigned Channel(const std::string& colour, int index) {
    if (colour.size() != 7) return 0x80;
    return static_cast<unsigned>(
        std::stoul(colour.substr(1 + 2 * static_cast<std::size_t>(index), 2), nullptr, 16));
}

} // namespace

std::optional<int> BreezeLevelForPrice(std::int64_t price) {
    for (int level = 1; level <= 5; ++level)
        if (BreezePrice(level) == price) return level;
    return std::nullopt;
}

// Ten times more per level: 100 for level 1, 10000 for level 3 and 1000000 for level 5.
std::int64_t BreezePrice(int level) {
    std::int64_t price = 100;
    for (int i = 1; i < level; ++i)
        price *= 10;
    return price;
}

Bee SummonBee(int level, const std::function<unsigned(unsigned)>& random) {
    Bee bee;
    bee.present = true;
    bee.level = level;
    bee.name = std::string(titles[random(8)]) + firstSyllables[random(10)] + secondSyllables[random(10)];
    bee.trigram0 = static_cast<int>(random(8));
    bee.trigram1 = static_cast<int>(random(8));
    // a rarer breeze brings bees with more and stronger traits; every bee carries at least one
    int* traits[] = {&bee.size, &bee.bushiness, &bee.flowerBrightness, &bee.fruitSize, &bee.sweetness};
    const unsigned chance = 30 + 12 * static_cast<unsigned>(level); // in percent
    // Level 1 gives each trait a 42 percent chance of strength 1 or 2; level 5 gives 90 percent
    // and strengths from 1 to 10.
    for (int* trait : traits)
        if (random(100) < chance) *trait = 1 + static_cast<int>(random(2 * static_cast<unsigned>(level)));
    if (std::none_of(std::begin(traits), std::end(traits), [](int* t) { return *t > 0; }))
        *traits[random(5)] = level;
    return bee;
}

void Pollinate(Garden& garden, const Bee& bee) {
    auto& d = garden.data;
    // Size and bushiness gains grow with the plant's vegAge: a bee of size 4 adds 4 at vegAge 10.
    // The other gains are the same at any age.
    d.size += 0.1 * bee.size * d.vegAge;
    d.bushiness += 0.1 * bee.bushiness * d.vegAge;
    d.flowerBrightness += 500.0 * bee.flowerBrightness;
    d.fruitSize += 0.05 * bee.fruitSize;
    d.fruitSweetness += 40.0 * bee.sweetness;
    garden.state = "FRUIT";
    // Must stay last, because bee may refer to this very field and would read as empty afterwards.
    garden.bee = Bee{};
}

std::array<std::string, 3> RandomDna(const std::function<unsigned(unsigned)>& random) {
    std::array<std::string, 3> dna;
    for (auto& colour : dna) {
        unsigned channels[3] = {random(256), random(256), random(256)};
        channels[random(3)] = 0xFF; // at least one channel at full strength keeps petals bright
        colour = Colour(channels[0], channels[1], channels[2]);
    }
    return dna;
}

std::array<std::string, 3> InheritedDna(const std::array<std::string, 3>& parent,
                                        const std::function<unsigned(unsigned)>& random) {
    std::array<std::string, 3> dna;
    for (std::size_t i = 0; i < 3; ++i) {
        unsigned channels[3];
        for (int c = 0; c < 3; ++c) {
            // Shifts each channel by -16 to +16. The sum is signed so that it can fall below 0
            // before the clamp: 250 + 16 ends at 255, and 5 - 16 at 0.
            int shifted = static_cast<int>(Channel(parent[i], c)) + static_cast<int>(random(33)) - 16;
            channels[c] = static_cast<unsigned>(std::clamp(shifted, 0, 255));
        }
        dna[i] = Colour(channels[0], channels[1], channels[2]);
    }
    return dna;
}

} // namespace server

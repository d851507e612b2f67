#pragma once
#include "engine/Json.h"
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace garden {

// The plant's palette, red, green, blue, alpha.
struct PlantPalette {
    static constexpr engine::Color unhealthyColor{0.6f, 0.4f, 0, 1};
    static constexpr engine::Color stemColorBase{0.13f, 0.83f, 0.03f, 1};
    static constexpr engine::Color stemColorTip{0.77f, 0.92f, 0.51f, 1};
    static constexpr engine::Color leafColor{0.29f, 0.94f, 0.26f, 1};
};

// Every number of the drawing that follows from the growth data and the state alone.
struct PlantMeasures {
    std::string flowerState;
    float vegAge = 0;
    float flowerAge = 0;
    float sizeValue = 0; // size rate
    float bushiness = 0; // bushiness rate
    float maturity = 0;
    bool isFlower = false;
    float brightness = 0;
    int petalCount = 0;
    float petalLength = 0;
    int stamenCount = 0;
    float totalStemHeight = 0;
    float baseStemWidth = 0;
    float nodeHeight = 0;
    int totalNodes = 0;

    static PlantMeasures Derive(std::string_view state, const engine::Json& flowerData);
    // Leafy nodes of the chain (the flower node takes the last place of a flowering plant).
    int VegNodes() const { return isFlower ? totalNodes - 1 : totalNodes; }
    // Length of segment `index`: a full node height, the last one the rest.
    float NodeLength(int index) const;
    // Height of the drawn plant: the stem, and the petals once it flowers.
    float FlowerHeight() const { return totalStemHeight + (isFlower ? petalLength : 0); }
    // The numbers can be drawn: a positive node height and a count of nodes that is not absurd.
    bool Drawable() const;
};

bool IsFlowerState(std::string_view state);
int StamenCountFor(int petalCount);

// A leaf pair's measures at a place of the stem.
struct LeafLayout {
    float length = 0, width = 0, angle = 0; // angle in degrees
};
LeafLayout LayoutLeaves(float tipPercentage, float bushiness, float nodeLength, float nodeHeight,
                        float dehydrationPercentage);
engine::Color LeafTipColor(float dehydrationPercentage);

// The stem's gradient between two heights of the plant.
engine::Color StemColorAt(float heightShare);

// "#RRGGBB" as a colour; white when the text is not such a colour.
engine::Color ParseGeneColor(std::string_view text);

// The petals' and stamens' looks for a state and the genes.
struct BloomLook {
    engine::Color petalBase, petalTip, stamenBase, stamenTip;
    float petalLength = 0, petalWidth = 0;
    float stamenLength = 0, stamenWidth = 0;
};
BloomLook LookOfBloom(const PlantMeasures& m, const engine::Json& dna);

struct CherryLook {
    float stalkLength = 0;
    float size = 0;
    engine::Color base, tip;
};
CherryLook LookOfCherry(const PlantMeasures& m, const engine::Json& flowerData);

// Sway amplitude W (radians) and frequency T (radians per second) from the stored integers.
struct SwaySettings {
    float windWaveCoefficient = 0;
    float timeCoefficient = 2;
    static SwaySettings FromStore(int windSpeed, int timeSpeed);
};
// A node's rotation about the world z axis, in degrees, at game time t.
float SwayDegrees(const SwaySettings& sway, float phase, double t, int nodeIndex);

} // namespace garden

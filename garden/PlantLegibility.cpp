#include "garden/PlantLegibility.h"

#include <algorithm>
#include <cmath>

namespace garden {
namespace {

// Shares of the framed plant's height each part is drawn at least.
constexpr float kStemShare = 0.02f;
constexpr float kStemTipShare = 0.4f; // the tip is this share of the base width
constexpr float kLeafShare = 0.085f;  // the longest (lowest) leaf
constexpr float kPetalShare = 0.075f;
constexpr float kCherryShare = 0.05f;
// The smallest leaf, and how much larger a seedling's first few leaves are drawn.
constexpr float kTipLeafShare = 0.03f;
constexpr float kSeedlingLeafShare = 0.5f;
// Magnified leaf pairs stand this many leaf widths apart along the stem.
constexpr float kLeafSpacingWidths = 1.6f;

} // namespace

PlantLegibility PlantLegibility::For(const PlantMeasures& m, const engine::Json& flowerData) {
    PlantLegibility look;
    look.plantHeight = std::max(m.FlowerHeight(), 1.0f);
    const float u = look.plantHeight;
    look.stemWidth = std::max(m.baseStemWidth + 0.01f * m.bushiness, kStemShare * u);

    // The lowest leaf of the growth data is the longest one.
    const LeafLayout lowest = LayoutLeaves(0, m.bushiness, m.nodeHeight, m.nodeHeight, 0);
    if (lowest.length > 0) look.leafScale = std::max(1.0f, kLeafShare * u / lowest.length);
    const float nodes = static_cast<float>(std::max(m.totalNodes, 0)) + 1;
    look.minLeafLength = u * (kTipLeafShare + kSeedlingLeafShare / (nodes * nodes));
    if (m.nodeHeight > 0) {
        const float spacing = kLeafSpacingWidths * lowest.width * look.leafScale;
        look.leafEvery = std::clamp(static_cast<int>(std::lround(spacing / m.nodeHeight)), 1, 1000);
    }

    const float petal = flowerData["flower_size"].AsFloat() / 3;
    if (petal > 0) look.bloomScale = std::max(1.0f, kPetalShare * u / petal);

    const float ripeness = std::clamp(m.maturity, 0.0f, 1.0f);
    const float cherry = flowerData["fruit_size"].AsFloat() * 0.5f;
    look.cherrySize = std::max(cherry, kCherryShare * u * (0.6f + 0.4f * ripeness));
    const float stalk = m.totalStemHeight * std::clamp(m.maturity, 0.001f, 1.0f) / 3;
    look.stalkLength = std::min(stalk, 1.4f * look.cherrySize);
    look.stalkWidth = std::max(look.StemWidthAt(1, 0) * 0.6f, 0.0f);
    return look;
}

float PlantLegibility::StemWidthAt(float heightShare, float partWidth) const {
    const float share = std::clamp(heightShare, 0.0f, 1.0f);
    const float taper = 1 - (1 - kStemTipShare) * share;
    return std::max(partWidth * taper, stemWidth * taper);
}

float PlantLegibility::LeafScaleFor(float partLength) const {
    if (partLength <= 0) return leafScale;
    return std::max(leafScale, minLeafLength / partLength);
}

bool PlantLegibility::DrawsLeavesOf(int index, int lastLeafyIndex) const {
    if (index == lastLeafyIndex) return true;
    return (lastLeafyIndex - index) % leafEvery == 0;
}

} // namespace garden

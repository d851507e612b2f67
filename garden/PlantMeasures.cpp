/*
 * Turns a plant's growth record into the numbers and colours it is drawn from. Derive comes first
 * and settles heights, node count and petal sizes in one PlantMeasures; the bloom and cherry looks
 * build on that result together with the genes or the record, while the leaf, stem colour and sway
 * formulas take plain arguments for one place on the stem. Nothing is remembered between calls. A
 * damaged record still yields measures, so Drawable has to be asked before nodes are built from
 * them.
 */
#include "garden/PlantMeasures.h"

#include <algorithm>
#include <cmath>

namespace garden {
namespace {

using engine::Color;

constexpr float Pi = 3.14159265f;
constexpr float DegreesPerRadian = 57.29578f;
// More segments than the tallest plant the server grows (about 1,600); a record beyond it is
// not a plant the game can draw at a frame rate.
constexpr int MaxNodes = 4096;

float number(const engine::Json& data, const char* member) {
    const double value = data[member].AsNumber();
    // beyond a float's range a number is not growth data the plant can be drawn from
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, -1e30, 1e30)) : 0.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color rgbOf(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

} // namespace

bool IsFlowerState(std::string_view state) {
    return state == "BUD" || state == "FLOWER" || state == "FRUIT" || state == "MATURE";
}

// Limits and results are neighbours in the Fibonacci series: 5 petals get 3 stamens, 8 get 5.
// Counts in between go with the next limit, so 6 petals also get 5.
int StamenCountFor(int petalCount) {
    if (petalCount <= 3) return 2;
    if (petalCount <= 5) return 3;
    if (petalCount <= 8) return 5;
    if (petalCount <= 13) return 8;
    return 13;
}

PlantMeasures PlantMeasures::Derive(std::string_view state, const engine::Json& flowerData) {
    PlantMeasures m;
    m.flowerState = std::string(state);
    m.vegAge = number(flowerData, "veg_age");
    m.flowerAge = number(flowerData, "flower_age");
    // A plant of no age has no rates yet (the division would give no number at all).
    m.sizeValue = m.vegAge > 0 ? number(flowerData, "size") / m.vegAge : 0;
    m.bushiness = m.vegAge > 0 ? number(flowerData, "bushiness") / m.vegAge : 0;
    m.maturity = number(flowerData, "maturity");
    m.isFlower = IsFlowerState(state);
    m.brightness = std::floor(number(flowerData, "flower_brightness"));
    // Clamped while still a float, because casting an out-of-range float to int is undefined.
    m.petalCount = static_cast<int>(std::clamp(number(flowerData, "flower_petal_count"), 0.0f, 360.0f));
    m.petalLength = number(flowerData, "flower_size") / 3;
    m.stamenCount = StamenCountFor(m.petalCount);
    // A veg_age of 100 with a size of 120 gives a size rate of 1.2 and a stem of 100 * (1 + 1) /
    // 3, about 66.7.
    m.totalStemHeight = m.vegAge * (m.sizeValue / 1.2f + 1) / 3;
    m.baseStemWidth = 0.08f + 0.001f * m.bushiness;
    // Bushier plants have shorter nodes: a rate of 4 gives 0.86. From a rate of about 28.6 the
    // height is no longer positive; the division below skips that case and Drawable rejects it.
    m.nodeHeight = 1 - 0.035f * m.bushiness;
    const float nodes = m.nodeHeight > 0 ? std::floor(m.totalStemHeight / m.nodeHeight) : 0;
    // The range is checked before the cast to int. A stem of 66.7 with nodes of 0.86 gives 77. An
    // excessive count becomes 0 here and -1 on the next line, and the flower rule only lifts 0, so
    // the mark survives.
    m.totalNodes = nodes > 0 && nodes <= MaxNodes ? static_cast<int>(nodes) : 0;
    if (nodes > MaxNodes) m.totalNodes = -1; // marks the record as not drawable
    // A flower on a stem shorter than one node stands on the ground as the only node.
    if (m.isFlower && m.totalNodes == 0 && m.nodeHeight > 0) m.totalNodes = 1;
    return m;
}

bool PlantMeasures::Drawable() const {
    return nodeHeight > 0 && totalNodes >= 0 && std::isfinite(totalStemHeight) && totalStemHeight >= 0;
}

// The count was rounded down, so the last segment absorbs the remainder: 77 nodes of 0.86 on a
// stem of 66.7 leave 66.7 - 65.36, about 1.3. A single node takes the whole stem.
float PlantMeasures::NodeLength(int index) const {
    if (index < totalNodes - 1) return std::min(nodeHeight, totalStemHeight);
    return totalStemHeight - nodeHeight * static_cast<float>(totalNodes - 1);
}

LeafLayout LayoutLeaves(float tipPercentage, float bushiness, float nodeLength, float nodeHeight,
                        float dehydrationPercentage) {
    // Falls from 1 at the base to 0.1 at the tip; the 0.01 floor keeps the top leaves from
    // shrinking to nothing and the root from seeing a negative sine.
    const float a = std::sqrt(std::max(std::sin((1 - tipPercentage) * Pi / 2), 0.01f));
    const float b = std::log(bushiness + 1) / std::log(1.5f);
    LeafLayout leaves;
    // At the base, with a full-height node, a bushiness of 1.25 gives b = 2 and a length of 2 / 4
    // = 0.5, just the minimum; sparser plants stay on that minimum.
    leaves.length = std::max(nodeLength * a * b / (nodeHeight * 4), a * 0.5f);
    leaves.width = leaves.length / 3 / (dehydrationPercentage + 1);
    // A fresh base leaf stands at 90 degrees, and any leaf reaches 150 when fully dehydrated.
    leaves.angle = a * 90 + (150 - a * 90) * clamp01(dehydrationPercentage);
    return leaves;
}

Color LeafTipColor(float dehydrationPercentage) {
    return Color::Lerp(PlantPalette::leafColor, PlantPalette::unhealthyColor, clamp01(dehydrationPercentage));
}

Color StemColorAt(float heightShare) {
    return Color::Lerp(PlantPalette::stemColorBase, PlantPalette::stemColorTip, clamp01(heightShare));
}

Color ParseGeneColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return Color::White();
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float channel[3];
    for (int i = 0; i < 3; ++i) {
        // Channel i sits at characters 1 + 2i and 2 + 2i, after the '#'. "#FF8000" gives 1, about
        // 0.502 and 0; one bad digit turns the whole colour white.
        const int hi = digit(text[1 + 2 * i]), lo = digit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return Color::White();
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], 1};
}

BloomLook LookOfBloom(const PlantMeasures& m, const engine::Json& dna) {
    BloomLook look;
    Color c2 = ParseGeneColor(dna["c_2"].AsString());
    Color c0 = ParseGeneColor(dna["c_0"].AsString());
    Color tip;
    if (m.brightness < 3000)
        tip = rgbOf(Color::Lerp(PlantPalette::unhealthyColor, c0, clamp01(m.brightness / 3000)), 1);
    else if (m.brightness < 8000)
        tip = rgbOf(c0, 1);
    else
        tip = ParseGeneColor(dna["c_1"].AsString());
    // Set after the branches, since each leaves the tip opaque; the fruit stages below replace it.
    tip.a = 0.65f;
    const float fullLength = m.petalLength;
    float petalLength = m.petalLength;
    float stamenLength = fullLength * 0.8f;
    float stamenWidth = stamenLength / 10;
    // Withers the bloom as the fruit ripens: at maturity 1, f is 0.5, so petals and stamens are
    // half as long, colours are halfway to the unhealthy one and the petal tips are fully
    // transparent. Petal width comes from fullLength and does not shrink.
    if (m.flowerState == "FRUIT" || m.flowerState == "MATURE") {
        const float ripe = std::min(m.maturity, 1.0f);
        const float f = 1 - 0.5f * ripe;
        petalLength *= f;
        c0 = Color::Lerp(PlantPalette::unhealthyColor, c0, clamp01(f));
        tip = Color::Lerp(PlantPalette::unhealthyColor, tip, clamp01(f));
        c2 = Color::Lerp(PlantPalette::unhealthyColor, c2, clamp01(f));
        tip.a = 1 - ripe;
        stamenLength *= f;
        stamenWidth *= f;
    }
    look.petalBase = c0;
    look.petalTip = tip;
    look.stamenBase = c2;
    look.stamenTip = c0;
    look.petalLength = petalLength;
    look.petalWidth = fullLength * 0.5f;
    look.stamenLength = stamenLength;
    look.stamenWidth = stamenWidth;
    return look;
}

CherryLook LookOfCherry(const PlantMeasures& m, const engine::Json& flowerData) {
    CherryLook look;
    look.stalkLength = m.totalStemHeight * std::clamp(number(flowerData, "maturity"), 0.001f, 1.0f) / 3;
    look.size = number(flowerData, "fruit_size") * 0.5f;
    const float s = clamp01(number(flowerData, "fruit_sweetness") / 1000);
    // Sweetness moves both ends away from the stem's tip colour: at 1000 the base is pure red and
    // the tip black, because the tip's target darkens as s grows.
    look.base = Color::Lerp(PlantPalette::stemColorTip, {1, 0, 0, 1}, s);
    look.tip = Color::Lerp(PlantPalette::stemColorTip, {1 - s, 0, 0, 1}, s);
    return look;
}

SwaySettings SwaySettings::FromStore(int windSpeed, int timeSpeed) {
    // in floating point: a value from a damaged store must not overflow
    return {static_cast<float>(windSpeed) / 20.0f, (static_cast<float>(timeSpeed) + 10) / 5.0f};
}

// The offsets cancel to w * (wave - 1), so a node leans to one side only: a wind of 2 gives w =
// 0.1 and angles from 0 to about -11.5 degrees. The 0.25 step per node makes the wave travel along
// the stem.
float SwayDegrees(const SwaySettings& sway, float phase, double t, int nodeIndex) {
    const float w = sway.windWaveCoefficient;
    const double wave = std::sin(phase + sway.timeCoefficient * t + 0.25 * nodeIndex);
    return static_cast<float>((w * wave - w + Pi / 2) * DegreesPerRadian - 90);
}

} // namespace garden

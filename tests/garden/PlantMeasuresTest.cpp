/*
 * Pins down the arithmetic that turns a growth record into the numbers a plant is drawn from.
 * PlantMeasures::Derive divides size and bushiness by age and works out stem height, nodes and
 * flower parts; LookOfBloom and LookOfCherry then combine those measures with genes or fruit data
 * into lengths and colours. Leaf layout, gene colours and sway are tested from plain arguments.
 * The expected values are worked out apart from the code under test, so a changed constant fails
 * here.
 */
#include "garden/PlantMeasures.h"
#include "engine/Json.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Color;
using engine::Json;
using namespace garden;

namespace {

Json data(const char* text) {
    return Json::Parse(text);
}

// Compares channel by channel with a small tolerance, since blended colours carry float rounding.
void expectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

// Three pure colours, so a test can tell which gene a part took: c_0 is red, c_1 blue and c_2
// green.
const char* const kGenes = R"({"c_0":"#FF0000","c_1":"#0000FF","c_2":"#00FF00"})";

} // namespace

// The rates are per unit of age: 360 / 72 = 5 and 720 / 72 = 10. The height is 72 * (5 / 1.2 + 1)
// / 3 = 124, a node is 1 - 0.035 * 10 = 0.65 high, and 124 / 0.65 = 190.8 is cut to 190 nodes.
TEST(PlantMeasures, TheWorkedPlantOfRatesFiveAndTen) {
    const PlantMeasures m =
        PlantMeasures::Derive("VEGETATIVE", data(R"({"veg_age":72,"size":360,"bushiness":720})"));
    EXPECT_FLOAT_EQ(m.sizeValue, 5);
    EXPECT_FLOAT_EQ(m.bushiness, 10);
    EXPECT_NEAR(m.totalStemHeight, 124, 1e-3);
    EXPECT_NEAR(m.nodeHeight, 0.65f, 1e-6);
    EXPECT_NEAR(m.baseStemWidth, 0.09f, 1e-6);
    EXPECT_EQ(m.totalNodes, 190);
    EXPECT_EQ(m.VegNodes(), 190);
    for (int i : {0, 100, 188})
        EXPECT_NEAR(m.NodeLength(i), 0.65f, 1e-6) << i;
    // 189 nodes of 0.65 take 122.85, which leaves 1.15 for the last one, so the lengths add up to
    // the whole stem.
    EXPECT_NEAR(m.NodeLength(189), 124 - 0.65 * 189, 1e-3) << "the last node takes the rest";
    EXPECT_NEAR(m.FlowerHeight(), 124, 1e-3);
    EXPECT_TRUE(m.Drawable());
}

// The growth is that of the worked plant, so only the flower makes a difference: it takes one of
// the 190 nodes, and a petal length of 3 / 3 = 1 lifts the height from 124 to 125.
TEST(PlantMeasures, AFloweringPlantGivesItsLastPlaceToTheFlowerAndAddsThePetalsToItsHeight) {
    const PlantMeasures m = PlantMeasures::Derive(
        "FLOWER",
        data(R"({"veg_age":72,"size":"360","bushiness":720,"flower_size":3,"flower_petal_count":6})"));
    EXPECT_TRUE(m.isFlower);
    EXPECT_EQ(m.VegNodes(), 189);
    EXPECT_FLOAT_EQ(m.petalLength, 1);
    EXPECT_EQ(m.stamenCount, 5);
    EXPECT_NEAR(m.FlowerHeight(), 125, 1e-3) << "numbers may arrive as text";
    for (const char* state : {"BUD", "FLOWER", "FRUIT", "MATURE"})
        EXPECT_TRUE(IsFlowerState(state)) << state;
    // The comparison minds case: "flower" in small letters is not a flower state.
    for (const char* state : {"VEGETATIVE", "SEED", "UNPLANTED", "", "flower"})
        EXPECT_FALSE(IsFlowerState(state)) << state;
}

// The rows sit on the edges of the steps. In them the result is the largest Fibonacci number below
// the petal count, held between 2 and 13: 8 petals give 5, 9 give 8, and 30 still give 13.
TEST(PlantMeasures, StamensFollowThePetalCount) {
    const int table[][2] = {{0, 2}, {3, 2}, {4, 3},  {5, 3},   {6, 5},
                            {8, 5}, {9, 8}, {13, 8}, {14, 13}, {30, 13}};
    for (auto [petals, stamens] : table)
        EXPECT_EQ(StamenCountFor(petals), stamens) << petals << " petals";
}

// At age 1 and size 0 the stem is 1 * (0 / 1.2 + 1) / 3, about 0.33 high, while a node without
// bushiness is 1 high, so no whole node fits.
TEST(PlantMeasures, AStemShorterThanOneNodeHasNoNodes) {
    const PlantMeasures leafy =
        PlantMeasures::Derive("VEGETATIVE", data(R"({"veg_age":1,"size":0,"bushiness":0})"));
    EXPECT_LT(leafy.totalStemHeight, leafy.nodeHeight);
    EXPECT_EQ(leafy.totalNodes, 0);
    EXPECT_TRUE(leafy.Drawable());
    // a flower on such a stem stands alone on the ground
    const PlantMeasures flowering =
        PlantMeasures::Derive("BUD", data(R"({"veg_age":1,"size":0,"bushiness":0,"flower_size":2})"));
    // The flower needs a place even here, so the count is 1 instead of 0, and that single node is
    // as long as the whole stem.
    EXPECT_EQ(flowering.totalNodes, 1);
    EXPECT_EQ(flowering.VegNodes(), 0);
    EXPECT_NEAR(flowering.NodeLength(0), flowering.totalStemHeight, 1e-6);
}

// Drawable is the gate. When it is false, only the two rates have to be finite and the loop goes
// on without reading the height or the nodes. A missing, zero or non-numeric age must not turn the
// rates into infinity or NaN.
TEST(PlantMeasures, ExtremeAndBrokenRecordsGiveFiniteNumbers) {
    struct Case {
        const char* state;
        const char* data;
        bool drawable;
    } cases[] = {
        {"VEGETATIVE", "{}", true},                                               // nothing yet
        {"FLOWER", "", true},                                                     // no growth data at all
        {"VEGETATIVE", R"({"veg_age":0,"size":5,"bushiness":5})", true},          // zero age
        {"MATURE", R"({"veg_age":-3,"size":-5,"bushiness":9})", false},           // negative age
        {"VEGETATIVE", R"({"veg_age":"abc","size":null,"bushiness":[1]})", true}, // not numbers
        // the largest the server's growth rules produce: every level at its top, a bee at the end
        {"MATURE",
         R"({"veg_age":220,"size":1364,"bushiness":3256,"flower_size":3.35,"flower_petal_count":18,)"
         R"("maturity":1,"fruit_size":2.47,"fruit_sweetness":5220,"flower_brightness":690746})",
         true},
        // a bushiness rate of 1 / 0.035 or more leaves no node height
        {"VEGETATIVE", R"({"veg_age":10,"size":10,"bushiness":290})", false},
        // far more nodes than any plant the server grows
        {"VEGETATIVE", R"({"veg_age":1e9,"size":1e12,"bushiness":0})", false},
        {"VEGETATIVE", R"({"veg_age":1e308,"size":1e308,"bushiness":1e308})", false},
    };
    for (const Case& c : cases) {
        const PlantMeasures m = PlantMeasures::Derive(c.state, data(c.data));
        EXPECT_EQ(m.Drawable(), c.drawable) << c.data;
        EXPECT_TRUE(std::isfinite(m.sizeValue) && std::isfinite(m.bushiness)) << c.data;
        if (!m.Drawable()) continue;
        EXPECT_TRUE(std::isfinite(m.FlowerHeight())) << c.data;
        EXPECT_GE(m.totalNodes, 0) << c.data;
        EXPECT_LE(m.totalNodes, 4096) << c.data;
        // The ASSERT ends the test at the first bad node, where an EXPECT could report thousands.
        for (int i = 0; i < m.totalNodes; ++i)
            ASSERT_TRUE(std::isfinite(m.NodeLength(i)) && m.NodeLength(i) >= 0) << c.data << " node " << i;
    }
    const PlantMeasures tallest =
        PlantMeasures::Derive("MATURE", data(R"({"veg_age":220,"size":1364,"bushiness":3256})"));
    // The rates are 1364 / 220 = 6.2 and 3256 / 220 = 14.8. A node is then 1 - 0.035 * 14.8 =
    // 0.482 high, and 452.2 / 0.482 gives 938 nodes, well under the 4096 allowed above.
    EXPECT_NEAR(tallest.totalStemHeight, 220 * (6.2 / 1.2 + 1) / 3, 0.01);
    EXPECT_EQ(tallest.totalNodes, 938);
}

// The first argument is the place on the stem, 0 at the bottom and 1 at the top; the last is the
// wilt, from 0 for healthy to 1 for dry. Wilting turns the leaf down and halves its width but
// leaves its length alone.
TEST(PlantMeasures, LeavesOpenFromTheirWiltedHangAndWidth) {
    const LeafLayout healthy = LayoutLeaves(0, 10, 0.65f, 0.65f, 0);
    const LeafLayout dry = LayoutLeaves(0, 10, 0.65f, 0.65f, 1);
    EXPECT_FLOAT_EQ(healthy.angle, 90) << "near the bottom the leaves stand out sideways";
    // The logarithm of bushiness + 1 to base 1.5, divided by 4: for 11 that is 5.91 / 4, about
    // 1.48.
    EXPECT_NEAR(healthy.length, std::log(11.0) / std::log(1.5) / 4, 1e-4);
    EXPECT_NEAR(healthy.width, healthy.length / 3, 1e-6);
    EXPECT_FLOAT_EQ(dry.angle, 150) << "a wilted leaf hangs at 150 degrees";
    EXPECT_NEAR(dry.width, healthy.width / 2, 1e-6);
    EXPECT_FLOAT_EQ(dry.length, healthy.length);
    // at the top the leaves are small, but at least half of their share
    const LeafLayout top = LayoutLeaves(1, 0, 0.65f, 0.65f, 0);
    // Bushiness 0 makes that logarithm 0, yet the leaf keeps a length of 0.05.
    EXPECT_NEAR(top.length, 0.05f, 1e-5);
    expectColor(LeafTipColor(0), PlantPalette::leafColor, "healthy tip");
    expectColor(LeafTipColor(1), PlantPalette::unhealthyColor, "wilted tip");
    expectColor(StemColorAt(0.5f), {0.45f, 0.875f, 0.27f, 1}, "stem halfway");
    expectColor(StemColorAt(2), PlantPalette::stemColorTip, "stem beyond its top");
}

// Brightness moves the tip from brown to c_0 and on to c_1: 1500 is halfway to c_0, 5000 is pure
// c_0 and 9000 pure c_1. The alpha is 0.65 in all four cases.
TEST(PlantMeasures, PetalTipsFollowTheBrightness) {
    const Json genes = data(kGenes);
    const Color brown = PlantPalette::unhealthyColor;
    struct Case {
        float brightness;
        Color tip;
    } cases[] = {
        {1500, {0.8f, 0.2f, 0, 0.65f}}, // halfway between brown and c_0
        {0, {brown.r, brown.g, brown.b, 0.65f}},
        {5000, {1, 0, 0, 0.65f}},
        {9000, {0, 0, 1, 0.65f}},
    };
    for (const Case& c : cases) {
        // to_string writes 1500 as 1500.000000, which JSON accepts. The joined string is a
        // temporary that lives until the end of this statement, so the pointer from c_str() is
        // still good while data parses it.
        PlantMeasures m =
            PlantMeasures::Derive("FLOWER", data((R"({"veg_age":10,"flower_size":3,"flower_brightness":)" +
                                                  std::to_string(c.brightness) + "}")
                                                     .c_str()));
        const BloomLook look = LookOfBloom(m, genes);
        expectColor(look.petalTip, c.tip, "petal tip");
        expectColor(look.petalBase, {1, 0, 0, 1}, "petal base");
        expectColor(look.stamenBase, {0, 1, 0, 1}, "stamen base");
        // A flower_size of 3 gives a petal of 3 / 3 = 1. The stamen is 0.8 of that, and its width
        // is a tenth of its own length.
        EXPECT_FLOAT_EQ(look.petalLength, 1);
        EXPECT_FLOAT_EQ(look.stamenLength, 0.8f);
        EXPECT_FLOAT_EQ(look.stamenWidth, 0.08f);
    }
}

// Full maturity takes half of the petal's length, so maturity 0.5 leaves 1 - 0.5 / 2 = 0.75. The
// stamens shrink with the petals, 0.8 * 0.75 = 0.6, and the base colour goes back towards brown by
// the same share.
TEST(PlantMeasures, RipeningShortensAndFadesThePetals) {
    const Json genes = data(kGenes);
    const PlantMeasures half = PlantMeasures::Derive(
        "FRUIT", data(R"({"veg_age":10,"flower_size":3,"flower_brightness":5000,"maturity":0.5})"));
    const BloomLook fruit = LookOfBloom(half, genes);
    EXPECT_FLOAT_EQ(fruit.petalLength, 0.75f);
    EXPECT_FLOAT_EQ(fruit.petalWidth, 0.5f) << "the width keeps the unshortened length";
    expectColor(fruit.petalBase, Color::Lerp(PlantPalette::unhealthyColor, {1, 0, 0, 1}, 0.75f),
                "75 % of the way");
    EXPECT_FLOAT_EQ(fruit.petalTip.a, 0.5f);
    EXPECT_FLOAT_EQ(fruit.stamenLength, 0.6f);

    // Maturity 2 counts as 1. Unlimited, 1 - 2 / 2 would leave no petal at all; limited, the
    // length stops at 0.5 and only the tip's alpha reaches 0.
    const PlantMeasures ripe = PlantMeasures::Derive(
        "MATURE", data(R"({"veg_age":72,"size":360,"bushiness":720,"flower_size":3,"maturity":2})"));
    const BloomLook mature = LookOfBloom(ripe, genes);
    EXPECT_FLOAT_EQ(mature.petalLength, 0.5f);
    EXPECT_FLOAT_EQ(mature.petalTip.a, 0);
    // The ripe stalk is a third of the stem height of 124, without the petal length that
    // FlowerHeight adds.
    EXPECT_NEAR(LookOfCherry(ripe, data(R"({"maturity":2})")).stalkLength, 124.0f / 3, 1e-3);
    // not yet ripe: the flower keeps its petals whole
    const PlantMeasures flower = PlantMeasures::Derive("FLOWER", data(R"({"flower_size":3,"maturity":0.9})"));
    EXPECT_FLOAT_EQ(LookOfBloom(flower, genes).petalLength, 1);
}

// Sweetness counts as a share s of 1000, capped at 1. The base goes from green to red by s. The
// tip goes by s towards a red of strength 1 - s, so at 500 it is halfway to (0.5, 0, 0) and at
// 1000 it is black.
TEST(PlantMeasures, TheCherryReddensWithSweetness) {
    const PlantMeasures m =
        PlantMeasures::Derive("FRUIT", data(R"({"veg_age":72,"size":360,"bushiness":720})"));
    const Color green = PlantPalette::stemColorTip;
    struct Case {
        const char* data;
        Color base, tip;
    } cases[] = {
        {R"({"fruit_sweetness":0,"fruit_size":2})", green, green},
        {R"({"fruit_sweetness":500,"fruit_size":2})", Color::Lerp(green, {1, 0, 0, 1}, 0.5f),
         Color::Lerp(green, {0.5f, 0, 0, 1}, 0.5f)},
        {R"({"fruit_sweetness":1000,"fruit_size":2})", {1, 0, 0, 1}, {0, 0, 0, 1}},
        {R"({"fruit_sweetness":4000,"fruit_size":2})", {1, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const CherryLook look = LookOfCherry(m, data(c.data));
        expectColor(look.base, c.base, c.data);
        expectColor(look.tip, c.tip, c.data);
        // The size is half of fruit_size, whatever the sweetness.
        EXPECT_FLOAT_EQ(look.size, 1);
    }
    // the stalk is never quite gone, even before any ripening
    EXPECT_NEAR(LookOfCherry(m, data("{}")).stalkLength, 124 * 0.001 / 3, 1e-4);
}

// A colour is read only from a # followed by exactly six hex digits: 7e is 126 and 41 is 65. The
// texts in the loop miss that form by length, by digit or by the missing #, and fall back to white
// instead of failing.
TEST(PlantMeasures, GenesThatAreNotColoursReadWhite) {
    expectColor(ParseGeneColor("#7e4100"), {126 / 255.0f, 65 / 255.0f, 0, 1}, "lower case");
    for (const char* text : {"", "#12345", "7e4100", "#GG0000", "#1234567", "red"})
        expectColor(ParseGeneColor(text), Color::White(), text);
}

// The sway is W * sin(phase) - W in radians. Taking W away keeps it between -2W and 0, so the
// plant leans to one side and swings back no further than upright.
TEST(PlantMeasures, SwayLeansOneWayAndWavesUpTheStem) {
    const SwaySettings calm = SwaySettings::FromStore(0, 0);
    EXPECT_FLOAT_EQ(calm.windWaveCoefficient, 0);
    EXPECT_FLOAT_EQ(calm.timeCoefficient, 2);
    for (double t : {0.0, 1.3, 100.0})
        EXPECT_NEAR(SwayDegrees(calm, 0, t, 7), 0, 1e-3) << "no wind, no sway";
    const SwaySettings windy = SwaySettings::FromStore(10, 1);
    EXPECT_FLOAT_EQ(windy.windWaveCoefficient, 0.5f);
    EXPECT_FLOAT_EQ(windy.timeCoefficient, 2.2f);
    const float w = 0.5f;
    const double t = 0.7;
    // The phase adds the second argument, the time times 2.2, and 0.25 for each unit of the last
    // argument, so parts with different last arguments stand at different points of the wave. The
    // pi / 2 and the 90 degrees cancel out.
    const double expected = (w * std::sin(1 + 2.2 * t + 0.25 * 3) - w + 3.14159265 / 2) * 57.29578 - 90;
    EXPECT_NEAR(SwayDegrees(windy, 1, t, 3), expected, 1e-3);
    // Ten seconds at 2.2 radians per second make 22 radians, more than three full swings, so the
    // samples cover the whole range. With W at 0.5 the limit is 1 radian, about 57.3 degrees.
    for (double time = 0; time < 10; time += 0.37) {
        const float degrees = SwayDegrees(windy, 0, time, -1);
        EXPECT_LE(degrees, 0.01f);
        EXPECT_GE(degrees, -2 * w * 57.29578f - 0.01f) << "leans by up to 2W";
    }
}

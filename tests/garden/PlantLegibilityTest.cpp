/*
 * Checks that a plant is drawn large enough to see while its measures stay as the growth record
 * gives them. PlantMeasures::Derive turns a record into measures, PlantLegibility::For turns those
 * into drawing sizes, and the first tests hold these against shares of the plant's height. The
 * drawing test builds a plant in a running garden and compares the objects that carry the measures
 * with the looks drawn for them. The last test covers the colours of sky and lawn.
 */
#include "GardenWorld.h"

#include "garden/CherryNodeFlower.h"
#include "garden/CherryNodeVeg.h"
#include "garden/GardenBackdrop.h"
#include "garden/PlantLegibility.h"

#include <cmath>

using engine::Json;
using garden::GardenManager;
using garden::PlantLegibility;
using garden::PlantMeasures;
using garden::PlantNode;

namespace {

// One growth record as text, with the state it is derived under; the name only labels failures.
struct Plant {
    const char* name;
    const char* state;
    const char* data;
};
// From a seedling to the tallest plant the server's growth rules make.
const Plant kPlants[] = {
    {"seedling", "VEGETATIVE", R"({"veg_age":3,"size":3,"bushiness":3})"},
    {"grown", "VEGETATIVE", R"({"veg_age":72,"size":360,"bushiness":720})"},
    {"fruiting", "FRUIT",
     R"({"veg_age":64,"size":200,"bushiness":340,"flower_size":2.6,"flower_petal_count":8,"maturity":0.5,)"
     R"("fruit_size":1.2})"},
    {"tallest", "MATURE",
     R"({"veg_age":220,"size":1364,"bushiness":3256,"flower_size":3.35,"flower_petal_count":18,"maturity":1,)"
     R"("fruit_size":2.47})"},
};

} // namespace

TEST(PlantLegibility, EveryPartIsDrawnLargeEnoughToReadAtTheFraming) {
    for (const Plant& p : kPlants) {
        const Json data = Json::Parse(p.data);
        const PlantMeasures m = PlantMeasures::Derive(p.state, data);
        const PlantLegibility look = PlantLegibility::For(m, data);
        const float u = m.FlowerHeight();
        EXPECT_FLOAT_EQ(look.plantHeight, u) << p.name;
        // The framing shows 2.5 plant heights: a share of 0.02 is 6 pixels of a 720-pixel screen.
        EXPECT_GE(look.StemWidthAt(0, 0), 0.019f * u) << p.name;
        EXPECT_LT(look.StemWidthAt(1, 0), look.StemWidthAt(0, 0)) << p.name << ": the stem tapers";
        // Place 0 and wilt 0 give the lowest leaf pair in full health.
        const garden::LeafLayout lowest = garden::LayoutLeaves(0, m.bushiness, m.nodeHeight, m.nodeHeight, 0);
        EXPECT_GE(lowest.length * look.LeafScaleFor(lowest.length), 0.08f * u) << p.name;
        // magnified leaf pairs stand at least a leaf's width apart
        EXPECT_GE(look.leafEvery * m.nodeHeight, lowest.width * look.leafScale) << p.name;
        EXPECT_GE(look.leafScale, 1) << p.name << ": never smaller than the growth data's leaf";
        // Only the fruiting and the tallest record get here. A third of flower_size is the
        // measured petal length, before bloomScale magnifies it.
        if (m.isFlower) {
            EXPECT_GE(data["flower_size"].AsFloat() / 3 * look.bloomScale, 0.07f * u) << p.name;
            EXPECT_GE(look.cherrySize, 0.04f * u) << p.name;
            EXPECT_LE(look.stalkLength, 1.5f * look.cherrySize)
                << p.name << ": the cherry hangs by the flower";
            EXPECT_GT(look.stalkWidth, 0) << p.name;
            EXPECT_LT(look.stalkWidth, look.StemWidthAt(1, 0)) << p.name << ": a thin stalk";
        }
    }
}

TEST(PlantLegibility, RecordsWithoutGrowthDrawFiniteParts) {
    // The first two records lack size and bushiness. The third has a bushiness rate of 300 / 10 =
    // 30, and 1 - 0.035 * 30 leaves a node height below zero.
    for (const char* data : {"{}", R"({"veg_age":1})", R"({"veg_age":10,"size":10,"bushiness":300})"}) {
        const Json growth = Json::Parse(data);
        const PlantLegibility look = PlantLegibility::For(PlantMeasures::Derive("MATURE", growth), growth);
        for (float v : {look.plantHeight, look.stemWidth, look.leafScale, look.bloomScale, look.cherrySize,
                        look.stalkLength, look.stalkWidth, look.LeafScaleFor(0), look.StemWidthAt(0.5f, 0)})
            EXPECT_TRUE(std::isfinite(v)) << data;
        // leafEvery counts the nodes from one drawn leaf pair to the next, so it has to be at
        // least one.
        EXPECT_GE(look.leafEvery, 1) << data;
    }
}

// Adds nothing to the fixture; it gives the drawing tests a suite name of their own.
class PlantDrawing : public GardenWorld {};

TEST_F(PlantDrawing, ATallPlantIsDrawnMagnifiedWhileItsPartsKeepTheirMeasures) {
    // Rates of 5 and 10 make a plant 124 high with 190 nodes, the numbers behind the checks below.
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":72,"size":360,"bushiness":720})"));
    garden::PlantState& s = *PlantNode::State();
    garden::CherryNodeVeg& bottom = *s.vegNodes[0];
    EXPECT_NEAR(bottom.stem.object->transform().localScale().x, 0.19f, 1e-5) << "the measure";
    // 0.019 * 124 is about 2.36, some twelve times the measured 0.19. The measure is read from the
    // object's own scale, the drawing from the world scale, which includes its parents.
    EXPECT_GE(bottom.stem.look->transform().lossyScale().x, 0.019f * 124) << "the drawing";
    int drawnPairs = 0;
    for (int i = 0; i < s.measures.VegNodes(); ++i)
        drawnPairs += s.vegNodes[static_cast<size_t>(i)]->leaves[0].look->activeSelf();
    // Of the 190 pairs, 9 to 94 may be drawn.
    EXPECT_GT(drawnPairs, 8);
    EXPECT_LT(drawnPairs, s.measures.VegNodes() / 2) << "magnified pairs do not pile up";
    EXPECT_TRUE(s.vegNodes[static_cast<size_t>(s.measures.VegNodes() - 1)]->leaves[0].look->activeSelf())
        << "the top pair is drawn";

    // the earth mound is drawn in proportion to the plant, from the earth level of 3
    GardenManager::ShowGarden();
    Frames(1);
    engine::GameObject* mound = &GardenManager::GetGroundMound()->gameObject();
    EXPECT_EQ(mound->transform().localScale(), (engine::Vec3{3, 0.25f, 3}));
    engine::Transform* earth = mound->transform().Find("GardenGroundMound look");
    ASSERT_NE(earth, nullptr);
    // 0.3 * 124 is 37.2, against a measured width of 3 on the mound itself.
    EXPECT_GE(earth->lossyScale().x, 0.3f * 124);
}

// ColoursFor is given the sun's colour. Black stands for night, and even then each of the four
// colours has to keep some light.
TEST(GardenBackdrop, TheSkyAndLawnFollowTheSunAndNeverTurnBlack) {
    using C = garden::GardenBackdrop::Colours;
    const C night = garden::GardenBackdrop::ColoursFor({0, 0, 0, 1});
    const C day = garden::GardenBackdrop::ColoursFor({0, 0.627f, 1, 1});
    EXPECT_EQ(day.zenith, (engine::Color{0, 0.627f, 1, 1})) << "overhead, the sun's own sky";
    for (engine::Color c : {night.zenith, night.horizon, night.lawnNear, night.lawnFar})
        EXPECT_GT(c.r + c.g + c.b, 0.15f) << "moonlight, not black";
    EXPECT_GT(day.lawnNear.g, night.lawnNear.g + 0.3f);
    // The day's zenith has blue 1 and red 0, so the horizon needs a blue above 0.9 and at least
    // some red.
    EXPECT_GT(day.horizon.b, day.zenith.b - 0.1f) << "a pale haze at the horizon";
    EXPECT_GT(day.horizon.r, day.zenith.r);
}

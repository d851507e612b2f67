/*
 * Draws cherry plants from flower records and inspects the resulting node tree, the parts on show
 * and their motion. A record passed to SetFlowerVars, or a friend's record passed to
 * ShowFriendFlower, rebuilds the plant from pooled nodes held in one shared PlantState, which the
 * tests read directly. That state exists once a plant has been drawn, so each test applies a
 * record before looking at it. The later tests step time to follow wilting, swaying and the bee's
 * flight.
 */
#include "GardenWorld.h"

#include "garden/CherryNodeFlower.h"
#include "garden/CherryNodeVeg.h"

#include <cmath>

using engine::Json;
using engine::Store;
using garden::GardenManager;
using garden::PlantNode;

namespace {

class PlantTree : public GardenWorld {
protected:
    // Dereferences the shared state without a check, so a plant must have been drawn before the
    // first call.
    static garden::PlantState& State() { return *PlantNode::State(); }
    // Counts active objects instead of taking the list's size, because the pool keeps nodes that
    // the current plant does not use.
    static int ActiveVegNodes() {
        int n = 0;
        for (garden::CherryNodeVeg* node : State().vegNodes)
            n += node->gameObject().activeSelf();
        return n;
    }
    static int Shown(const std::vector<garden::PlantPart>& parts) {
        int n = 0;
        for (const garden::PlantPart& part : parts)
            n += part.object->activeSelf();
        return n;
    }
    static garden::CherryNodeVeg* Veg(int i) { return State().vegNodes[static_cast<size_t>(i)]; }
};

// A fully grown plant with every flower and fruit value filled in. It is a complete JSON object,
// so it serves both as the data of a Record and spliced in as a friend's "flower_data".
const char* const kFlowering =
    R"({"veg_age":72,"size":360,"bushiness":720,"flower_age":1,"flower_size":3,"flower_petal_count":6,)"
    R"("flower_brightness":5000,"maturity":0.5,"fruit_size":2,"fruit_sweetness":500,"fruit_value":3.7})";

} // namespace

TEST_F(PlantTree, EachStateDrawsItsParts) {
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":72,"size":360,"bushiness":720})"));
    ASSERT_NE(PlantNode::State(), nullptr);
    // These are the indices 0 to 189, so Veg(189) below is the tip of the plant.
    EXPECT_EQ(ActiveVegNodes(), 190);
    EXPECT_FALSE(State().flowerNode->gameObject().activeSelf());
    EXPECT_EQ(Veg(0)->gameObject().name(), "CherryVegNode 0");
    EXPECT_EQ(Veg(0)->leaves[0].object->name(), "Leaf_Left_0");
    EXPECT_EQ(Veg(0)->leaves[1].object->name(), "Leaf_Right_0");
    EXPECT_EQ(Veg(0)->stem.object->name(), "Stem");
    EXPECT_NEAR(Veg(0)->stem.object->transform().localScale().x, 0.09f + 0.1f, 1e-5);
    EXPECT_NEAR(Veg(189)->nodeLength, 1.15f, 1e-3);
    EXPECT_NEAR(GardenManager::GetFlower()->GetFlowerHeight(), 124, 1e-3);

    struct Case {
        const char* state;
        bool bud;
        int petals, stamens;
        bool fruit;
    } cases[] = {{"BUD", true, 0, 0, false},
                 {"FLOWER", false, 6, 5, false},
                 {"FRUIT", false, 6, 5, true},
                 {"MATURE", false, 6, 5, true}};
    for (const Case& c : cases) {
        GardenManager::SetFlowerVars(Record(c.state, kFlowering));
        garden::CherryNodeFlower& top = *State().flowerNode;
        // From the bud on, the flower node takes the topmost place: 189 leaf nodes plus the flower
        // at index 189 make the same 190 nodes.
        EXPECT_EQ(ActiveVegNodes(), 189) << c.state;
        EXPECT_TRUE(top.gameObject().activeSelf()) << c.state;
        EXPECT_EQ(top.nodeIndex, 189) << c.state;
        EXPECT_EQ(top.bud.object->activeSelf(), c.bud) << c.state;
        // Each state shows only its own parts. Stamens number one less than petals here: 6 petals
        // go with 5 stamens, and 3 with 2 in the pool test.
        EXPECT_EQ(Shown(top.petals), c.petals) << c.state;
        EXPECT_EQ(Shown(top.stamens), c.stamens) << c.state;
        EXPECT_EQ(top.fruit.object->activeSelf(), c.fruit) << c.state;
        EXPECT_EQ(top.fruitStem.object->activeSelf(), c.fruit) << c.state;
        // The flower node makes the plant one unit taller than the 124 of the leafy plant.
        EXPECT_NEAR(GardenManager::GetFlower()->GetFlowerHeight(), 125, 1e-3) << c.state;
    }
    // The loop ended on MATURE, so the checks from here on see a ripe fruit.
    garden::CherryNodeFlower& top = *State().flowerNode;
    EXPECT_EQ(top.petals[0].object->name(), "cherry_petal_0");
    EXPECT_EQ(top.stamens[4].object->name(), "Stamen_4");
    EXPECT_EQ(top.fruit.object->name(), "CherryFruit");
    EXPECT_EQ(top.fruitStem.object->name(), "CherryStem");
    EXPECT_FLOAT_EQ(top.fruitStem.object->transform().localEulerAngles().z, 180) << "the stalk hangs down";
    EXPECT_NEAR(top.petals[0].object->transform().localScale().y, 0.75f, 1e-5)
        << "half ripe, three quarters long";
    // A fruit value of 3.7 gives 3 stars: the fraction is dropped, not rounded.
    EXPECT_EQ(GardenManager::GetFlower()->GetFruitRating(), 3);
    EXPECT_EQ(GardenManager::GetFlower()->GetBeeTarget(), top.petals[0].object);
    GardenManager::SetFlowerVars(Record("FRUIT", kFlowering));
    EXPECT_EQ(GardenManager::GetFlower()->GetFruitRating(), 0) << "only a ripe fruit has stars";
}

TEST_F(PlantTree, RedrawsReuseThePooledNodes) {
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":72,"size":360,"bushiness":720})"));
    // A copy of the pointers, so that it can be compared with the list after the redraw.
    std::vector<garden::CherryNodeVeg*> first = State().vegNodes;
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":10,"size":10,"bushiness":10})"));
    EXPECT_EQ(State().vegNodes, first) << "the pool never shrinks and keeps its objects";
    EXPECT_EQ(ActiveVegNodes(), State().measures.totalNodes);
    EXPECT_LT(ActiveVegNodes(), 190);
    GardenManager::SetFlowerVars(Record("FLOWER", kFlowering));
    garden::CherryNodeFlower* top = State().flowerNode;
    const auto petals = top->petals;
    GardenManager::SetFlowerVars(Record("FLOWER",
                                        R"({"veg_age":72,"size":360,"bushiness":720,"flower_petal_count":3,)"
                                        R"("flower_size":3})"));
    EXPECT_EQ(State().flowerNode, top);
    // The petal list keeps its 6 objects and just 3 of them are active; surplus parts are switched
    // off, not removed.
    EXPECT_EQ(top->petals.size(), petals.size());
    EXPECT_EQ(Shown(top->petals), 3);
    EXPECT_EQ(Shown(top->stamens), 2);
    // growth data no plant has: nothing is drawn, and the log says why
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":10,"size":10,"bushiness":300})"));
    EXPECT_EQ(ActiveVegNodes(), 0);
    EXPECT_EQ(Logged("The plant is not drawn"), 1);
    // a plant too short for one node keeps only the empty root
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":1})"));
    EXPECT_EQ(ActiveVegNodes(), 0);
    EXPECT_EQ(State().chain.size(), 1u);
}

TEST_F(PlantTree, SeedsAndFriendsWithoutCherriesChangeWhatIsShown) {
    GardenManager::SetFlowerVars(Record("FLOWER", kFlowering));
    garden::Flower& flower = *GardenManager::GetFlower();
    EXPECT_TRUE(flower.IsShown());
    GardenManager::SetFlowerVars(Record("SEED", kFlowering));
    EXPECT_FALSE(flower.IsShown()) << "a seed with fruit type CHERRY is hidden";

    // Stores a leafy plant as the player's own; the end of the test relies on it still being
    // there.
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":72,"size":360,"bushiness":720})"));
    flower.ShowFriendFlower(Json::Parse(R"({"state":"SEED","fruit_type":"CHERRY","flower_data":{}})"));
    EXPECT_FALSE(flower.IsShown()) << "a friend's seed hides the own grown plant";
    flower.ShowFriendFlower(Json::Parse(
        std::string(R"({"state":"FLOWER","fruit_type":"CHERRY","sunshine":0,)") +
        R"("wind_speed":10,"earth_level":5,"dna":{"c_0":"#0000FF"},"flower_data":)" + kFlowering + "}"));
    EXPECT_TRUE(flower.IsShown());
    // The gene c_0 colours the petals, so pure blue shows that the friend's genes are used and not
    // the player's.
    EXPECT_EQ(State().flowerNode->petals[0].renderer->material.colorBase, (engine::Color{0, 0, 1, 1}))
        << "the friend's genes";
    // A wind speed of 10 gives a wave coefficient of 0.5, taken from the friend's record.
    EXPECT_FLOAT_EQ(State().sway.windWaveCoefficient, 0.5f);
    EXPECT_FLOAT_EQ(State().sway.timeCoefficient, 2.2f);
    EXPECT_EQ(GardenManager::GetGroundMound()->transform().localScale().x, 5);
    const size_t petalsBefore = static_cast<size_t>(Shown(State().flowerNode->petals));
    // An empty fruit type with a growing state leaves the drawn plant as it is, while the ground
    // mound still takes its width from the earth level, here 1 after 5.
    flower.ShowFriendFlower(Json::Parse(R"({"state":"VEGETATIVE","fruit_type":"","earth_level":1})"));
    EXPECT_EQ(static_cast<size_t>(Shown(State().flowerNode->petals)), petalsBefore) << "the plant stays";
    EXPECT_EQ(GardenManager::GetGroundMound()->transform().localScale().x, 1) << "the mound follows";
    // Redraws from the player's own stored record. VEGETATIVE comes back because showing a friend
    // did not overwrite the stored state.
    flower.Initialize();
    EXPECT_EQ(State().measures.flowerState, "VEGETATIVE") << "the own flower comes back";
}

TEST_F(PlantTree, AFriendWithNothingPlantedShowsNoPlant) {
    // The server's answer for an unplanted garden: no fruit type, state "UNPLANTED" (or a seed).
    const std::string grownFriend =
        std::string(R"({"state":"FLOWER","fruit_type":"CHERRY","flower_data":)") + kFlowering + "}";
    // With an empty fruit type these states, even an empty one, must clear the plant, whereas
    // VEGETATIVE in the test before keeps it.
    for (const char* state : {"UNPLANTED", "SEED", ""}) {
        SCOPED_TRACE(state);
        garden::Flower& flower = *GardenManager::GetFlower();
        // from a grown friend's garden, and from the player's own planted garden
        flower.ShowFriendFlower(Json::Parse(grownFriend));
        ASSERT_TRUE(flower.IsShown());
        const std::string unplanted = std::string(R"({"state":")") + state + R"(","fruit_type":""})";
        flower.ShowFriendFlower(Json::Parse(unplanted));
        EXPECT_FALSE(flower.IsShown()) << "after a grown friend";
        // Puts the player's own plant back on show, so that the second hiding starts from a
        // visible plant again.
        GardenManager::SetFlowerVars(Record("FLOWER", kFlowering));
        ASSERT_TRUE(flower.IsShown());
        flower.ShowFriendFlower(Json::Parse(unplanted));
        EXPECT_FALSE(flower.IsShown()) << "after the own grown plant";
    }
}

TEST_F(PlantTree, DryLeavesHangAndRecoverWithinTwoSecondsOfWater) {
    const char* grown = R"({"veg_age":72,"size":360,"bushiness":720})";
    GardenManager::SetFlowerVars(Record("VEGETATIVE", grown));
    // Taken before the soil dries out, as the measure for both the wilting and the full recovery.
    const float healthyAngle = Veg(10)->angle, healthyWidth = Veg(10)->width;
    // With a soil moisture of 0 the plant is fully dehydrated: the leaves hang at 150 degrees and
    // shrink to half their width.
    GardenManager::SetFlowerVars(Record("VEGETATIVE", grown, 0));
    EXPECT_FLOAT_EQ(State().dehydrationPercentage, 1);
    EXPECT_FLOAT_EQ(Veg(10)->angle, 150);
    EXPECT_NEAR(Veg(10)->width, healthyWidth / 2, 1e-5);
    // Longer than the two seconds a recovery takes, so time alone is shown not to heal a dry
    // plant.
    Seconds(3);
    EXPECT_FLOAT_EQ(Veg(10)->angle, 150) << "a dry plant stays wilted";
    GardenManager::SetFlowerVars(Record("VEGETATIVE", grown, 30));
    EXPECT_TRUE(State().hydrating);
    // Halfway through, the angle must lie strictly between healthy and wilted, which shows a
    // gradual change and not a jump.
    Seconds(1);
    EXPECT_GT(Veg(10)->angle, healthyAngle);
    EXPECT_LT(Veg(10)->angle, 150);
    // Brings the total to 2.05 seconds, just past the end of the recovery, so that frame rounding
    // cannot leave it unfinished.
    Seconds(1.05);
    EXPECT_FALSE(State().hydrating);
    EXPECT_FLOAT_EQ(Veg(10)->angle, healthyAngle);
    EXPECT_FLOAT_EQ(Veg(10)->width, healthyWidth);
}

TEST_F(PlantTree, EachNodeSwaysToItsOwnWorldAngle) {
    const char* fruiting = kFlowering;
    GardenManager::SetFlowerVars(Record("FRUIT", fruiting, 30, 10));
    Seconds(0.7);
    const garden::SwaySettings sway = State().sway;
    EXPECT_FLOAT_EQ(sway.windWaveCoefficient, 0.5f);
    // Read with no frame in between, so the expected angles use the same time as the last drawn
    // frame.
    const double t = engine::Time::time();
    for (PlantNode* node : State().chain) {
        // The topmost node is computed with 1 and the others with 0, so the flower or fruit at the
        // tip sways differently from the stem.
        const bool last = node->nodeIndex == State().measures.totalNodes - 1;
        float expected = garden::SwayDegrees(sway, last ? 1.0f : 0.0f, t, node->nodeIndex);
        float actual = node->transform().eulerAngles().z;
        // Euler angles come back between 0 and 360, so a lean to the other side must be brought
        // below zero: 355 becomes -5.
        if (actual > 180) actual -= 360;
        ASSERT_NEAR(actual, expected, 0.05f) << "node " << node->nodeIndex;
    }
    // each node stands on the top of the one below
    for (size_t k = 2; k < State().chain.size(); ++k) {
        PlantNode* below = State().chain[k - 1];
        const engine::Vec3 top = below->transform().TransformPoint({0, below->nodeLength, 0});
        ASSERT_NEAR(engine::Vec3::Distance(top, State().chain[k]->transform().position()), 0, 1e-2) << k;
    }
    // without wind nothing moves
    GardenManager::SetFlowerVars(Record("FRUIT", fruiting, 30, 0));
    // Kept to compare exactly after a second: with no wind the tip may not move at all, and it
    // stands straight above the flower's origin.
    const engine::Vec3 tip = State().chain.back()->transform().position();
    Seconds(1);
    EXPECT_EQ(State().chain.back()->transform().position(), tip);
    EXPECT_NEAR(tip.x, GardenManager::GetFlower()->transform().position().x, 1e-2);
}

TEST_F(PlantTree, TheBeeVisitsTheFirstPetalAndLeaves) {
    GardenManager::SetFlowerVars(Record("FLOWER", R"({"veg_age":3,"size":3,"bushiness":3,"flower_size":3,)"
                                                  R"("flower_petal_count":5})"));
    garden::Bee* bee = GardenManager::GetBee();
    EXPECT_FALSE(bee->gameObject().activeSelf());
    bee->StartFly();
    EXPECT_TRUE(bee->isMoving);
    int frames = 0;
    // The limit of 1800 frames makes a bee that never arrives fail the assertion below instead of
    // running forever.
    while (bee->isMoving && frames < 60 * 30) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(bee->isWaiting);
    const engine::Vec3 petal = State().flowerNode->petals[0].object->transform().position();
    // The bee stops one unit in front of the petal along z, within a tenth of a unit.
    EXPECT_LE(engine::Vec3::Distance(bee->transform().position(), petal + engine::Vec3{0, 0, -1}), 0.1f);
    // 7.9 and 0.2 seconds bracket the wait of about eight seconds: no message just before its end,
    // and the bee on its way just after.
    Seconds(7.9);
    EXPECT_EQ(Logged("Blossom pollinated!"), 0) << "not when it arrives";
    Seconds(0.2);
    EXPECT_TRUE(bee->isLeaving);
    // Time enough to fly out of view, after which the bee switches itself off.
    Seconds(30);
    EXPECT_FALSE(bee->gameObject().activeSelf());
    bee->StartFly();
    // The second flight begins at the fixed starting point, not where the first one ended.
    EXPECT_EQ(bee->transform().position(), (engine::Vec3{-1025, -985, -1})) << "a new flight starts over";
}

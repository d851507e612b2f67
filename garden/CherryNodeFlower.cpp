/*
 * Draws the top node of a flowering plant from the plant's shared state: a bud alone, or an open
 * bloom, with a cherry added once the flower is in one of its two fruit states. The parts are
 * pooled. Each redraw first hides them all and then shows, places and colours those that the
 * current state calls for, so nothing from an earlier stage stays visible.
 */
#include "garden/CherryNodeFlower.h"

#include <cmath>
#include <string>

namespace garden {

// The node's rotation is cleared here and set again when swayChain places the chain. A state other
// than BUD, FRUIT or MATURE gets the bloom without a cherry.
void CherryNodeFlower::createFlower() {
    const PlantMeasures& m = state_->measures;
    transform().SetLocalRotation(engine::Quat::Identity());
    prepareParts(m.petalCount, m.stamenCount);
    if (m.flowerState == "BUD") {
        // The bud grows with its age: a flower_size of 0.9 at age 2 gives s = 0.6, so a bud 0.6
        // long and 0.3 wide.
        const float s = state_->flowerData["flower_size"].AsFloat() * m.flowerAge / 3;
        bud.Show(true);
        bud.object->SetName("Bud");
        bud.Place({0, m.nodeHeight, -0.01f}, {s * 0.5f, s, 1}, 0);
        bud.Magnify(state_->look.bloomScale, state_->look.bloomScale);
        bud.Colour(Palette::stemColorTip, Palette::leafColor);
        return;
    }
    drawBloom();
    if (m.flowerState == "FRUIT" || m.flowerState == "MATURE") drawFruit();
}

// The pools grow but do not shrink: after eight petals, a redraw with five keeps all eight objects
// and leaves three hidden. This must run before drawBloom, which indexes both pools up to the
// counts given here.
void CherryNodeFlower::prepareParts(int petalCount, int stamenCount) {
    const float nodeHeight = state_->measures.nodeHeight;
    engine::Transform* self = &transform();
    for (int i = static_cast<int>(petals.size()); i < petalCount; ++i)
        petals.push_back(CreatePlantPart(PlantTemplate::Petal, "cherry_petal_" + std::to_string(i), self,
                                         {0, nodeHeight, -0.15f}));
    for (const PlantPart& petal : petals)
        petal.Show(false);
    for (int i = static_cast<int>(stamens.size()); i < stamenCount; ++i)
        stamens.push_back(CreatePlantPart(PlantTemplate::Leaf, "stamen_" + std::to_string(i), self,
                                          {0, nodeLength, -0.16f}));
    for (const PlantPart& stamen : stamens)
        stamen.Show(false);
    if (!bud) bud = CreatePlantPart(PlantTemplate::Petal, "Bud", self, {0, nodeLength, -0.01f});
    bud.Show(false);
    if (!fruit) fruit = CreatePlantPart(PlantTemplate::Cherry, "CherryFruit", self, {0, 0, 0}, true);
    if (!fruitStem) fruitStem = CreatePlantPart(PlantTemplate::Stem, "CherryStem", self, {0, 0, 0}, true);
    fruit.Show(false);
    fruitStem.Show(false);
}

void CherryNodeFlower::drawBloom() {
    const PlantMeasures& m = state_->measures;
    const BloomLook look = LookOfBloom(m, state_->dna);
    // Petals fan out evenly around the top of the stem: five stand at 0, 72, 144, 216 and 288
    // degrees. With a count of zero the loop body, and so the division, does not run.
    for (int i = 0; i < m.petalCount; ++i) {
        const PlantPart& petal = petals[static_cast<size_t>(i)];
        petal.Show(true);
        petal.Place({0, m.nodeHeight, -0.15f}, {look.petalWidth, look.petalLength, 1},
                    static_cast<float>(i) * 360.0f / static_cast<float>(m.petalCount));
        petal.Magnify(state_->look.bloomScale, state_->look.bloomScale);
        petal.Colour(look.petalBase, look.petalTip);
    }
    static const std::string stamenNames[] = {"Stamen_0",  "Stamen_1",  "Stamen_2", "Stamen_3", "Stamen_4",
                                              "Stamen_5",  "Stamen_6",  "Stamen_7", "Stamen_8", "Stamen_9",
                                              "Stamen_10", "Stamen_11", "Stamen_12"};
    for (int j = 0; j < m.stamenCount; ++j) {
        const PlantPart& stamen = stamens[static_cast<size_t>(j)];
        stamen.Show(true);
        stamen.object->SetName(stamenNames[j]);
        stamen.Place({0, m.nodeHeight, -0.16f}, {look.stamenWidth, look.stamenLength, 1},
                     static_cast<float>(j) * 360.0f / static_cast<float>(m.stamenCount));
        stamen.Magnify(state_->look.bloomScale, state_->look.bloomScale);
        stamen.Colour(look.stamenBase, look.stamenTip);
    }
}

void CherryNodeFlower::drawFruit() {
    const PlantMeasures& m = state_->measures;
    const CherryLook look = LookOfCherry(m, state_->flowerData);
    const float h = look.stalkLength;
    fruitStem.Show(true);
    fruitStem.object->SetName("CherryStem");
    // it hangs down from the flower
    fruitStem.Place({0, m.nodeHeight, -0.18f}, {h * 0.0625f, h, 1}, 180);
    fruitStem.Colour(Palette::stemColorBase, Palette::stemColorTip);
    fruit.Show(true);
    // The stalk is turned by 180 degrees and is h long, so its lower end, where the cherry goes,
    // lies h below the node's top.
    fruit.Place({0, m.nodeHeight - h, -0.19f}, {look.size, look.size, look.size}, 0);
    fruit.Colour(look.base, look.tip);
    // Drawn on a short thin stalk that leans out from the stem, so the cherry hangs beside it
    // rather than in front of it.
    const PlantLegibility& drawn = state_->look;
    const float lean = 150;
    // PlaceLook is given degrees, but sin and cos need radians. At 150 degrees a stalk of length 1
    // ends 0.5 to the left of its top and about 0.87 below it.
    const float radians = lean * 3.14159265f / 180.0f;
    const engine::Vec3 top{0, m.nodeHeight, -0.18f};
    fruitStem.PlaceLook(top, {drawn.stalkWidth, drawn.stalkLength, 1}, lean);
    const engine::Vec3 end = top + engine::Vec3{-std::sin(radians) * drawn.stalkLength,
                                                std::cos(radians) * drawn.stalkLength, -0.01f};
    fruit.PlaceLook(end + engine::Vec3{0, drawn.cherrySize * 0.15f, 0},
                    {drawn.cherrySize, drawn.cherrySize, drawn.cherrySize}, 0);
}

// Gives the first pooled petal, which may be hidden, as it is in the bud state. The result is null
// only while no petal has been created.
engine::GameObject* CherryNodeFlower::GetPetalObject() {
    return petals.empty() ? nullptr : petals.front().object;
}

} // namespace garden

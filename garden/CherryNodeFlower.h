#pragma once
#include "garden/CherryNode.h"

#include <vector>

namespace garden {

// The top node of a flowering plant: a stem, and a bud, or petals and stamens, and later a
// cherry on a hanging stalk.
class CherryNodeFlower : public CherryNode {
public:
    void createFlower() override;
    engine::GameObject* GetPetalObject() override;

    PlantPart bud;
    std::vector<PlantPart> petals;
    std::vector<PlantPart> stamens;
    PlantPart fruitStem;
    PlantPart fruit;

private:
    void prepareParts(int petalCount, int stamenCount);
    void drawBloom();
    void drawFruit();
};

} // namespace garden

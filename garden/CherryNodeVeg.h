#pragma once
#include "garden/CherryNode.h"

#include <memory>
#include <string>

namespace garden {

// A leafy node: a stem and two leaves. The one on the flower's object is the root of the chain:
// it derives the measures, keeps the pools and steps the sway.
class CherryNodeVeg : public CherryNode {
public:
    ~CherryNodeVeg() override;

    // Redraws the plant: measures, wilt, node pool, chain.
    void InitializeStaticRoot(const std::string& setFlowerState, const engine::Json& setFlowerData,
                              const engine::Json& setDNA, bool setDehydrated);

    void createLeaves() override;
    void hydrate() override;
    void Update() override;

    PlantPart leaves[2];
    float length = 0, width = 0, angle = 0;

private:
    void initializeObjects();
    void swayChain();

    std::unique_ptr<PlantState> ownState_; // the root's: the plant's shared state
};

} // namespace garden

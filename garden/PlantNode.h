#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "garden/PlantLegibility.h"
#include "garden/PlantMeasures.h"

#include <vector>

namespace garden {

class PlantNode;
class CherryNodeVeg;
class CherryNodeFlower;

// The drawing state shared by every node of the one plant: its measures, its pools of node
// objects (kept for the life of the plant and reused by every redraw), the wilt and the sway.
struct PlantState {
    PlantMeasures measures;
    PlantLegibility look; // how much the drawing magnifies the parts
    engine::Json flowerData, dna;
    std::vector<CherryNodeVeg*> vegNodes;
    CherryNodeFlower* flowerNode = nullptr;
    // The active chain from the bottom, for the per-frame sway.
    std::vector<PlantNode*> chain;
    PlantNode* root = nullptr;
    float dehydrationPercentage = 0;
    bool hydrating = false;
    SwaySettings sway;
    bool swayApplied = false; // a still plant (no wind) is placed once per drawing
};

// A segment of the plant. The root (index -1, on the flower's own object) draws nothing; it steps
// the whole chain each frame: the sway of every node, then the leaves' recovery from a wilt.
class PlantNode : public engine::Behaviour {
public:
    virtual void createStem() {}
    virtual void createLeaves() {}
    virtual void createFlower() {}
    virtual void hydrate() {}
    // The first petal of the flower node, or null.
    virtual engine::GameObject* GetPetalObject();

    // Places the node above its parent and builds its parts.
    void Initialize(int setIndex, PlantNode* setParentNode);

    static float GetFlowerHeight();
    static void UpdateWindVariables(int windSpeed, int timeSpeed);
    static void SetSway(SwaySettings sway);
    // The shared state of the plant being drawn (null before there is one).
    static PlantState* State() { return state_; }

    PlantNode* parentNode = nullptr;
    PlantNode* childNode = nullptr;
    int nodeIndex = -1;
    float nodeLength = 0;
    float localStemHeight = 0;
    float tipPercentage = 0;

protected:
    static inline PlantState* state_ = nullptr;
    static inline SwaySettings pendingSway_;
};

} // namespace garden

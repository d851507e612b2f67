#include "garden/PlantNode.h"

#include "garden/CherryNodeFlower.h"

namespace garden {

engine::GameObject* PlantNode::GetPetalObject() {
    if (!state_ || !state_->flowerNode) return nullptr;
    return state_->flowerNode->GetPetalObject();
}

void PlantNode::Initialize(int setIndex, PlantNode* setParentNode) {
    const PlantMeasures& m = state_->measures;
    parentNode = setParentNode;
    parentNode->childNode = this;
    nodeIndex = setIndex;
    // Every node hangs from the plant's own object and the sway places it on top of the one
    // below: the chain could be a thousand nodes deep, and a transform chain that deep would make
    // every draw walk it.
    transform().SetParent(&state_->root->transform(), false);
    nodeLength = m.NodeLength(setIndex);
    localStemHeight = parentNode->localStemHeight + nodeLength;
    transform().SetLocalPosition({0, localStemHeight - nodeLength, 0});
    transform().SetLocalRotation(engine::Quat::Identity());
    createStem();
    createLeaves();
    createFlower();
}

float PlantNode::GetFlowerHeight() {
    return state_ ? state_->measures.FlowerHeight() : 0;
}

void PlantNode::UpdateWindVariables(int windSpeed, int timeSpeed) {
    SetSway(SwaySettings::FromStore(windSpeed, timeSpeed));
}

void PlantNode::SetSway(SwaySettings sway) {
    pendingSway_ = sway;
    if (!state_) return;
    state_->sway = sway;
    state_->swayApplied = false;
}

} // namespace garden

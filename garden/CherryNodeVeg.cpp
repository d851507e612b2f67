/*
 * Builds and animates a whole plant from its root node. The root owns the state shared by the
 * chain, derives the measures from the flower's data, fills a pool of child nodes and links them
 * from the ground up. Each frame it then sets every node's angle and position for the wind and,
 * while the plant recovers from wilting, has the leaves laid out again. Leafy nodes are of the
 * same class as the root but own no state, which is how Update tells them apart.
 */
#include "garden/CherryNodeVeg.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "garden/CherryNodeFlower.h"

#include <cmath>

namespace garden {

// The state is freed with this class's members, before the base classes are destroyed, so the root
// drops its pointer first and they cannot reach freed memory.
CherryNodeVeg::~CherryNodeVeg() {
    if (ownState_ && state_ == ownState_.get()) state_ = nullptr;
}

void CherryNodeVeg::InitializeStaticRoot(const std::string& setFlowerState, const engine::Json& setFlowerData,
                                         const engine::Json& setDNA, bool setDehydrated) {
    // Made once and kept over later redraws, so the node pool and the current wilt survive. The
    // pending sway is copied in only on this first call.
    if (!ownState_) {
        ownState_ = std::make_unique<PlantState>();
        ownState_->root = this;
        ownState_->sway = pendingSway_;
    }
    state_ = ownState_.get();
    PlantState& s = *state_;
    s.flowerData = setFlowerData;
    s.dna = setDNA;
    s.measures = PlantMeasures::Derive(setFlowerState, setFlowerData);
    s.look = PlantLegibility::For(s.measures, setFlowerData);
    // Index -1 marks the root, which hydrate tests for. With no length of its own, it lets node 0
    // start at the plant's origin.
    nodeIndex = -1;
    nodeLength = 0;
    localStemHeight = 0;

    // Drawing a wilted plant again without setDehydrated does not refresh it at once: it starts
    // the gradual recovery from the present wilt.
    if (setDehydrated)
        s.dehydrationPercentage = 1;
    else if (s.dehydrationPercentage > 0)
        s.hydrating = true;

    const bool drawable = s.measures.Drawable();
    if (!drawable) {
        engine::Log(
            "The plant is not drawn: its growth data gives no node height or more nodes than a plant has");
        s.measures.totalNodes = 0; // nothing but the empty root
    }
    initializeObjects();
    // initializeObjects goes by isFlower alone, so it may have switched the flower node on
    // although the chain will hold only the root.
    if (!drawable && s.flowerNode) s.flowerNode->gameObject().SetActive(false);

    s.chain.clear();
    s.chain.reserve(static_cast<size_t>(s.measures.totalNodes) + 1);
    s.chain.push_back(this);
    PlantNode* previous = this;
    // Nodes are initialized from the bottom up, as each is handed the one below. With five nodes
    // and a flower, indices 0 to 3 come from vegNodes and 4 is the flower node. The chain then has
    // six entries, and node i stands at i + 1.
    for (int i = 0; i < s.measures.totalNodes; ++i) {
        const bool flowerPlace = s.measures.isFlower && i == s.measures.totalNodes - 1;
        PlantNode* node = flowerPlace ? static_cast<PlantNode*>(s.flowerNode) : s.vegNodes[i];
        node->Initialize(i, previous);
        s.chain.push_back(node);
        previous = node;
    }
    // Clearing the flag makes swayChain place the new chain even when there is no wind.
    s.swayApplied = false;
    swayChain();
}

// Needs the measures to be set. Surplus nodes are switched off, not destroyed: going from six
// leafy nodes to four keeps two for later growth. All are children of the root, not of each other,
// which swayChain relies on.
void CherryNodeVeg::initializeObjects() {
    PlantState& s = *state_;
    const int wanted = std::max(0, s.measures.VegNodes());
    if (static_cast<int>(s.vegNodes.size()) < wanted) s.vegNodes.resize(static_cast<size_t>(wanted), nullptr);
    for (size_t i = 0; i < s.vegNodes.size(); ++i) {
        if (!s.vegNodes[i]) {
            engine::GameObject* object =
                engine::GameObject::Create("CherryVegNode " + std::to_string(i), &transform());
            s.vegNodes[i] = object->AddComponent<CherryNodeVeg>();
        }
        s.vegNodes[i]->gameObject().SetActive(static_cast<int>(i) < wanted);
    }
    if (!s.flowerNode) {
        engine::GameObject* object = engine::GameObject::Create("CherryFlowerNode", &transform());
        s.flowerNode = object->AddComponent<CherryNodeFlower>();
    }
    s.flowerNode->gameObject().SetActive(s.measures.isFlower);
}

// Also runs on each frame of the recovery, so the two leaf objects are made once and only their
// layout and colours are renewed.
void CherryNodeVeg::createLeaves() {
    const PlantMeasures& m = state_->measures;
    const engine::Vec3 place{0, m.nodeHeight, -0.01f};
    if (!leaves[0]) {
        const std::string index = std::to_string(nodeIndex);
        leaves[0] = CreatePlantPart(PlantTemplate::Leaf, "Leaf_Left_" + index, &transform(), place);
        leaves[1] = CreatePlantPart(PlantTemplate::Leaf, "Leaf_Right_" + index, &transform(), place);
    }
    const float dehydration = state_->dehydrationPercentage;
    const LeafLayout layout = LayoutLeaves(tipPercentage, m.bushiness, nodeLength, m.nodeHeight, dehydration);
    length = layout.length;
    width = layout.width;
    angle = layout.angle;
    // Kept on the stem's top also when a later drawing has another node height.
    leaves[0].Place(place, {width, length, 1}, angle);
    // The right leaf mirrors the left: an angle of 40 gives 40 and -40.
    leaves[1].Place(place, {width, length, 1}, -angle);
    const PlantLegibility& look = state_->look;
    const bool drawn = look.DrawsLeavesOf(nodeIndex, m.VegNodes() - 1);
    for (const PlantPart& leaf : leaves) {
        leaf.ShowLook(drawn);
        const float k = look.LeafScaleFor(length);
        leaf.Magnify(k, k);
    }
    // The leaf's base takes the colour of the stem's tip, so the stem has to be coloured before
    // the leaves are.
    const engine::Color base = stem.Tip(), tip = LeafTipColor(dehydration);
    leaves[0].Colour(base, tip);
    leaves[1].Colour(base, tip);
}

void CherryNodeVeg::hydrate() {
    if (nodeIndex >= 0) {
        createLeaves();
        return;
    }
    PlantState& s = *state_;
    // Only the root gets here. Wilt falls by 0.5 a second, so a fully wilted plant recovers in two
    // seconds. The root is first in the chain, so the leaves after it already see the new value.
    s.dehydrationPercentage -= 0.5f * engine::Time::deltaTime();
    if (s.dehydrationPercentage <= 0) {
        s.dehydrationPercentage = 0;
        s.hydrating = false;
    }
}

void CherryNodeVeg::Update() {
    if (!ownState_ || state_ != ownState_.get()) return;
    swayChain();
    if (!state_->hydrating) return;
    // Every leaf follows this frame's value, also in the frame the recovery ends.
    for (PlantNode* node : state_->chain)
        node->hydrate();
}

void CherryNodeVeg::swayChain() {
    PlantState& s = *state_;
    // Without wind every angle is constant: placed once per drawing.
    if (s.sway.windWaveCoefficient == 0 && s.swayApplied) return;
    s.swayApplied = true;
    const double t = engine::Time::time();
    const bool fruiting = s.measures.flowerState == "FRUIT" || s.measures.flowerState == "MATURE";
    const int last = s.measures.totalNodes - 1;
    const float rootDegrees = SwayDegrees(s.sway, 0, t, -1);
    transform().SetLocalRotation(engine::Quat::Euler(0, 0, rootDegrees));
    // Each node's rotation is its own world angle, not added to the one below; the nodes are
    // children of this object, so their local angle is taken relative to the root's.
    engine::Vec3 place{0, 0, 0};
    for (size_t k = 1; k < s.chain.size(); ++k) {
        PlantNode* node = s.chain[k];
        const float phase = fruiting && node->nodeIndex == last ? 1.0f : 0.0f;
        // If the root sways by 2 degrees and this node by 5, the node is turned by 3, and 2 + 3
        // gives its own 5 again.
        const float relative = SwayDegrees(s.sway, phase, t, node->nodeIndex) - rootDegrees;
        const float radians = relative * (3.14159265f / 180.0f);
        engine::Transform& tr = node->transform();
        tr.SetLocalPosition(place);
        tr.SetLocalRotation(engine::Quat::Euler(0, 0, relative));
        // Moves on to this node's tip, where the next node starts. At 0 degrees that is straight
        // up, at 90 straight to the left, so the joints stay together while the plant bends.
        place = place +
                engine::Vec3{-std::sin(radians) * node->nodeLength, std::cos(radians) * node->nodeLength, 0};
    }
}

} // namespace garden

/*
 * Draws the garden's plant from a flower record, or hides the object when nothing is planted. The
 * player's own record comes from the store through Initialize and ShowFlower, a friend's from the
 * JSON given to ShowFriendFlower; cherries of both end in drawCherryAlt, which hands data and DNA
 * to the root node. Both paths fill the same two members and set the same sway in PlantNode.
 */
#include "garden/Flower.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "garden/CherryNodeVeg.h"
#include "garden/GardenManager.h"

#include <cmath>

namespace garden {

using engine::Store;

// Data, DNA and sway are set before ShowFlower, which draws from them.
void Flower::Initialize() {
    flowerData = engine::Json::Parse(Store::GetString("flower_data"));
    flowerDNA = engine::Json::Parse(Store::GetString("flower_dna"));
    engine::Log(Store::GetString("flower_data"));
    engine::Log(Store::GetString("flower_dna"));
    UpdateWindVariables();
    ShowFlower();
}

namespace {
bool NothingPlanted(const std::string& state) {
    return state.empty() || state == "UNPLANTED" || state == "SEED";
}
} // namespace

void Flower::ShowFlower() {
    const std::string state = GetFlowerState();
    if (Store::GetString("fruit_type") == "CHERRY")
        drawCherryAlt(state);
    else if (NothingPlanted(state))
        // Nothing of one's own to draw: a friend's plant shown before must not pass for it.
        gameObject().SetActive(false);
}

void Flower::drawCherryAlt(const std::string& flowerState) {
    if (flowerState == "UNPLANTED" || flowerState == "SEED") {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    nodeRoot = &gameObject();
    // A root already held or attached is reused, so a redraw does not add a second chain to the
    // object.
    if (!root_) root_ = gameObject().GetComponent<CherryNodeVeg>();
    if (!root_) root_ = gameObject().AddComponent<CherryNodeVeg>();
    // the player's own moisture, also while a friend's flower is shown
    const bool dehydrated = Store::GetInt("soil_moisture") <= 0;
    root_->InitializeStaticRoot(flowerState, flowerData, flowerDNA, dehydrated);
    flowerHeight = PlantNode::GetFlowerHeight();
}

// Overwrites the player's data and DNA; Initialize parses them from the store again, while
// ShowFlower alone does not. A friend's wind speed of 10 gives a sway value of 10 / 20 = 0.5.
void Flower::ShowFriendFlower(const engine::Json& friendFlowerData) {
    flowerData = friendFlowerData["flower_data"];
    flowerDNA = friendFlowerData["dna"];
    const std::string state = friendFlowerData["state"].AsString();
    if (Sunshine* sun = GardenManager::GetSunshine()) sun->Shine(friendFlowerData["sunshine"].AsInt());
    if (Wind* wind = GardenManager::GetWind()) wind->StartWind(friendFlowerData["wind_speed"].AsFloat());
    if (GroundMound* mound = GardenManager::GetGroundMound())
        mound->UpdateGroundMound(friendFlowerData["earth_level"].AsInt());
    // a friend's time speed is not shown: 2.2 is what a time speed of 1 gives
    PlantNode::SetSway({friendFlowerData["wind_speed"].AsFloat() / 20.0f, 2.2f});
    if (friendFlowerData["fruit_type"].AsString() == "CHERRY")
        drawCherryAlt(state);
    else if (NothingPlanted(state))
        // an unplanted garden has no fruit type: the plant shown before is not this friend's
        gameObject().SetActive(false);
    GardenManager::ZoomIn(0.15f);
}

// Works from the store, so a changed speed must be stored before this call.
void Flower::UpdateWindVariables() {
    UpdateWindVariables(Store::GetInt("wind_speed"), Store::GetInt("time_speed"));
}

void Flower::UpdateWindVariables(int windSpeed, int timeSpeed) {
    PlantNode::UpdateWindVariables(windSpeed, timeSpeed);
}

std::string Flower::GetFlowerState() {
    return Store::GetString("flower_state");
}

std::string Flower::GetFlowerName() {
    return Store::GetString("flower_name");
}

// Zero unless the stored state is MATURE; a fruit value of 3.7 counts as 3.
int Flower::GetFruitRating() const {
    if (GetFlowerState() != "MATURE") return 0;
    return static_cast<int>(std::floor(flowerData["fruit_value"].AsNumber()));
}

// Null until a root exists, so callers must check the result.
engine::GameObject* Flower::GetBeeTarget() const {
    return root_ ? root_->GetPetalObject() : nullptr;
}

} // namespace garden

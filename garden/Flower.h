#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"

#include <string>

namespace garden {

class CherryNodeVeg;

// The plant in the middle of the garden: the player's own, drawn from the local store, or for a
// while a friend's. What the garden screens ask about the flower is answered here.
class Flower : public engine::Behaviour {
public:
    // Reads the stored growth data and genes and redraws the own flower.
    void Initialize();
    void ShowFlower();
    void drawCherryAlt(const std::string& flowerState);
    // A friend's record: "flower_data", "dna", "state", "sunshine", "wind_speed", "earth_level",
    // "fruit_type". It stays until Initialize brings the own flower back.
    void ShowFriendFlower(const engine::Json& friendFlowerData);
    void UpdateWindVariables();
    void UpdateWindVariables(int windSpeed, int timeSpeed);

    static std::string GetFlowerState();
    static std::string GetFlowerName();
    // Whole stars of a ripe fruit; 0 before it is ripe.
    int GetFruitRating() const;
    // Where a visiting bee lands: the first petal, or null for a plant that never flowered.
    engine::GameObject* GetBeeTarget() const;
    float GetFlowerHeight() const { return flowerHeight; }
    // The plant is drawn (a leafy, budding, flowering or fruiting state).
    bool IsShown() const { return gameObject().activeSelf(); }
    CherryNodeVeg* Root() const { return root_; }

    engine::Json flowerData;
    engine::Json flowerDNA;
    engine::GameObject* nodeRoot = nullptr;
    float flowerHeight = 0;

private:
    CherryNodeVeg* root_ = nullptr;
};

} // namespace garden

#pragma once
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "rules/Element.h"
#include "rules/WellGeometry.h"

#include <vector>

namespace puzzle {

// What a landed pair clears: squares with their attached blocks, and the void clearance. The
// chain runs in the session; this is where the rest of the game reaches it.
class DestroyBlockManager : public engine::Component {
public:
    static inline DestroyBlockManager* instance = nullptr;
    static constexpr int towerWidth = kTowerWidth;
    static constexpr int towerHeight = kGridRows;

    void Awake() override;
    void OnDestroy() override;

    static void Initialize();
    static void InitCombo();
    static void CheckForDestroyBlocks(int setScoreMultiplier);
    static void DoDiamondDestroy(Element type, int setScoreMultiplier, Cell diamondPosition);
    static void BlockLanded();
    // Theme hooks: the blocks already in the well take the new look.
    static void ChangeBlockColors(engine::Color newEarthColor, engine::Color newAirColor,
                                  engine::Color newWaterColor, engine::Color newFireColor);
    static void ChangeBlockSprites(const std::vector<const engine::Sprite*>& newEarthSprites,
                                   const std::vector<const engine::Sprite*>& newAirSprites,
                                   const std::vector<const engine::Sprite*>& newWaterSprites,
                                   const std::vector<const engine::Sprite*>& newFireSprites);
};

} // namespace puzzle

/*
 * Passes calls on and keeps no clearing state of its own: clears and landings go to the current
 * session's clearer, theme changes to BlockPairManager. The forwarding methods do not consult
 * instance, but those that clear blocks need a session that GameManager can return.
 */
#include "puzzle/DestroyBlockManager.h"

#include "puzzle/BlockPairManager.h"
#include "puzzle/GameManager.h"

namespace puzzle {

void DestroyBlockManager::Awake() {
    instance = this;
}

void DestroyBlockManager::OnDestroy() {
    // An older component destroyed after a newer one has woken must not erase the newer one's
    // registration.
    if (instance == this) instance = nullptr;
}

void DestroyBlockManager::Initialize() {}
void DestroyBlockManager::InitCombo() {}

void DestroyBlockManager::CheckForDestroyBlocks(int setScoreMultiplier) {
    // The session is looked up on each call and not kept, so a call made after GameManager changes
    // sessions reaches the new one.
    GameManager::Session().Clearer().CheckForDestroyBlocks(setScoreMultiplier);
}

void DestroyBlockManager::DoDiamondDestroy(Element type, int setScoreMultiplier, Cell diamondPosition) {
    GameManager::Session().Clearer().DoDiamondDestroy(type, setScoreMultiplier, diamondPosition);
}

void DestroyBlockManager::BlockLanded() {
    GameManager::Session().Clearer().BlockLanded();
}

// Every block object repaints from one look, so the well's blocks follow the pair manager's.
void DestroyBlockManager::ChangeBlockColors(engine::Color newEarthColor, engine::Color newAirColor,
                                            engine::Color newWaterColor, engine::Color newFireColor) {
    BlockPairManager::ChangeBlockColors(newEarthColor, newAirColor, newWaterColor, newFireColor);
}

void DestroyBlockManager::ChangeBlockSprites(const std::vector<const engine::Sprite*>& newEarthSprites,
                                             const std::vector<const engine::Sprite*>& newAirSprites,
                                             const std::vector<const engine::Sprite*>& newWaterSprites,
                                             const std::vector<const engine::Sprite*>& newFireSprites) {
    BlockPairManager::ChangeBlockSprites(newEarthSprites, newAirSprites, newWaterSprites, newFireSprites);
}

} // namespace puzzle

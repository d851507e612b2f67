/*
 * Answers queries about a block from the session's pool by its id and keeps no copy, so each
 * answer is current. The id must name a pool slot before anything is asked.
 */
#include "puzzle/Block.h"

#include "puzzle/GameManager.h"

namespace puzzle {

const WellBlock& Block::state() const {
    return GameManager::Session().Pool()[id_];
}

int Block::column() const {
    return state().column;
}
Element Block::element() const {
    return state().type;
}
bool Block::isFalling() const {
    return state().inUse && state().isFalling;
}
bool Block::isLeft() const {
    return state().isLeft;
}
float Block::fallSpeedMultiplier() const {
    return state().fallSpeedMultiplier;
}

void Block::SetFallSpeed(float v) {
    GameManager::Session().Pairs().fallSpeed = v;
}
float Block::fallSpeed() {
    return GameManager::Session().Pairs().fallSpeed;
}

void Block::AddBlockToColumn() {
    // A block that has already landed is skipped.
    if (state().inUse && state().isFalling) GameManager::Session().LandBlock(id_);
}

} // namespace puzzle

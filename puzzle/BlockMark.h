#pragma once
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "rules/Element.h"

namespace puzzle {

// A small shape on each plain tile (earth a square, air a ring, water a drop, fire a flame, void
// a star) so that the elements differ by more than their colour.
void AddBlockMark(engine::GameObject& blockObject);
// The mark's sprite "Sprites/mark_<element>".
const engine::Sprite* LoadBlockMark(Element element);
// Shows the mark of `element` (drawn with `sprite`) on the block, or hides it for None and while
// the player has the marks turned off.
void ShowBlockMark(engine::GameObject& blockObject, Element element, const engine::Sprite* sprite = nullptr);

} // namespace puzzle

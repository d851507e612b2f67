#pragma once
#include "engine/Scene.h"
#include "puzzle/Element.h"

namespace puzzle {

// A small shape on each plain tile (earth a square, air a ring, water a drop, fire a flame, void
// a star) so that the elements differ by more than their colour.
void AddBlockMark(engine::GameObject& blockObject);
// Shows the mark of `element` on the block, or hides it for None (themes with their own sprites).
void ShowBlockMark(engine::GameObject& blockObject, Element element);

} // namespace puzzle

#pragma once
#include "engine/Scene.h"

namespace engine {

// Draws the graphics of its object (text or image) four more times behind themselves, moved
// by (+-x, +-y) and in one colour, so they stand out from any background.
class UiOutline : public Cloneable<UiOutline> {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1}; // canvas units
    // Whether the outline's alpha is multiplied by the graphic's.
    bool useGraphicAlpha = true;
};

} // namespace engine

#pragma once
#include "engine/Scene.h"

namespace engine {

// Clips everything below its object to the object's box, for drawing and for pointer input.
// The object's own graphic still takes input inside the box; it is drawn only when
// showMaskGraphic is set.
class UiMask : public Cloneable<UiMask> {
public:
    bool showMaskGraphic = true;
};

} // namespace engine

#pragma once
#include "engine/DrawContext.h"
#include "engine/Scene.h"

namespace engine {

// A component that draws in the camera passes whose culling mask holds its object's layer.
// Within a camera, lower sortingOrder draws first; equal orders draw far to near.
class Renderer : public Component {
public:
    int sortingOrder = 0;
    virtual void Draw(DrawContext& context) = 0;
    // World point whose depth orders this renderer among equals.
    virtual Vec3 SortPoint() const { return transform().position(); }

protected:
    void onAttached() override;
    void onDetached() override;
};

} // namespace engine

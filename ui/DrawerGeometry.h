#pragma once
#include "ui/Geometry.h"

#include <string_view>

namespace ui {

// Where a drawer of the given anchor code and slide direction sits open and closed, and its box.
// The box gets no gutter inset: drawers on a side instead widen over the gutter.
struct DrawerGeometry {
    Vec2 pivot;
    Vec2 openPosition;
    Vec2 closePosition;
    Vec2 size;
    friend bool operator==(const DrawerGeometry&, const DrawerGeometry&) = default;
};

DrawerGeometry DrawerGeometryFor(std::string_view code, std::string_view slideDirection, Vec2 positionOffset,
                                 float width, float height, float gutterOffset);

} // namespace ui

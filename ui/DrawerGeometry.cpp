/*
 * Chooses a drawer's pivot, its open and closed positions and its size from the anchor code and
 * slide direction. For LL and HORIZONTAL with zero offset, w 100, h 50 and g 20, it opens at (-10,
 * -10), closes at (-130, -10) and measures 130 by 60, so its right edge closes at 0.
 */
#include "ui/DrawerGeometry.h"

#include "ui/Anchor.h"

namespace ui {

DrawerGeometry DrawerGeometryFor(std::string_view code, std::string_view slide, Vec2 offset, float w, float h,
                                 float g) {
    const float px = offset.x;
    const float py = offset.y;
    const bool horizontal = slide == "HORIZONTAL";
    const bool vertical = slide == "VERTICAL";
    if (code == "LL" && horizontal)
        return {{0, 0}, {px - 10, py - 10}, {px - 10 - g - w, py - 10}, {w + g + 10, h + 10}};
    if (code == "LR" && horizontal)
        return {{1, 0}, {px + 10, py - 10}, {px + 10 + g + w, py - 10}, {w + g - 10, h + 10}};
    if (code == "LR" && vertical)
        return {{1, 0}, {px + 10, py - 10}, {px + 10 - g, py - 10 - h}, {w + g - 10, h + 10}};
    if (code == "UR" && horizontal)
        return {{1, 1}, {px + 10, py + 10}, {px + 10 + g + w, py + 10}, {w + g - 10, h - 10}};
    if (code == "UR" && vertical)
        return {{1, 1}, {px + 10, py + 10}, {px + 10 + g, py + 10 + h}, {w + g - 10, h - 10}};
    if (code == "UL" && vertical)
        return {{0, 1}, {px - 10, py + 10}, {px - 10 + g, py + 10 + h}, {w + g + 10, h - 10}};
    // Pairs without a case above ignore g and close diagonally, by the full width and height.
    const bool corner = code == "LL" || code == "UL" || code == "LR" || code == "UR";
    const Vec2 pivot = corner ? AnchorFor(code).point : Vec2{0, 0};
    return {pivot, {px, py}, {px - w, py - h}, {w, h}};
}

} // namespace ui

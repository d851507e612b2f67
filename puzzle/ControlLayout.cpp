/*
 * Works out where the touch controls stand, their size, rotation, sprite and touch shape, from the
 * layout kind and the screen's width-to-height ratio. LayoutFor picks a builder, which fills one
 * placement per steering control; upright screens get a shared row unless the kind is Modern.
 * PausePlacement handles the pause control separately, and ShapeCorners gives the outlines that
 * placements name by shape. Nothing is kept between calls, so a new ratio means asking again.
 */
#include "puzzle/ControlLayout.h"

#include <algorithm>

namespace puzzle {

namespace {
using engine::Vec2;
using engine::Vec3;

constexpr std::string_view kMoveIcon = "Sprites/move_right_icon";
constexpr std::string_view kRotateIcon = "Sprites/ccw_rotate_icon";
constexpr std::string_view kBlankTile = "Sprites/blank_tile";
constexpr std::string_view kClassicArrow = "Sprites/right_arrow_classic";
constexpr std::string_view kClassicRotate = "Sprites/ccw_rotate_button";
constexpr std::string_view kCmykMove = "Sprites/CMYK_classic_control";
constexpr std::string_view kCmykRotate = "Sprites/CMYK_classic_control_rotate";
constexpr std::string_view kPauseIcon = "Sprites/pause_icon";

// The tip at (-2, 0) points inwards. The classic arrows stand 2 scaled units from the centre of
// their cross, so the four tips meet there and neighbouring outlines share their slanted edges.
constexpr Vec2 kArrowCorners[] = {{0, 2}, {-2, 0}, {0, -2}, {2, -2}, {2, 2}};
constexpr Vec2 kMoveCorners[] = {{-1.5f, -1.5f}, {1.5f, -1.5f}, {4.5f, 1.5f}, {1.5f, 4.5f}, {-1.5f, 1.5f}};
// The edge from (3, -3) to (-3, 3) runs through the origin, so the same outline turned by 180
// degrees covers the other half without overlap.
constexpr Vec2 kRotateCorners[] = {{5, 5}, {5, -3}, {3, -3}, {-3, 3}, {-3, 5}};

// The drop areas over the upper and lower parts of the well, caught but never drawn.
ControlPlacement dropArea(float y, float width, float height) {
    // The tile is needed although nothing is seen: a Box takes its touch area from the sprite's
    // bounds, stretched here by width and height.
    return {Vec3(kWellCentreX, y, kControlZ),
            Vec3(width, height, 1),
            0,
            kBlankTile,
            false,
            true,
            TouchShape::Box};
}

// Shrinks the classic and CMYK controls on screens narrower than 16:9 (1 on 16:9, 2/3 on 4:3).
float classicScale(float r) {
    return 1 - (16 - 9 * r) / 12;
}

ControlPlacement& at(ControlLayout& layout, TouchControl control) {
    return layout[IndexOf(control)];
}
} // namespace

// Sets the move and rotate controls in from the view's edges by 1.5 units plus a share of the
// scale. On 16:9, L is about -10.83, so LeftMove stands at x -7.08, y 2.5 and CcwRotate above it
// at x -7.83, y 7.5.
ControlLayout BalancedLayout(float r) {
    // 1.5 on a 16:9 screen, 1.0 on 4:3.
    const float s = (16 - 9 * r) * -0.125f + 1.5f;
    const float L = ViewLeftEdge(r), R = ViewRightEdge(r);
    ControlLayout layout;
    at(layout, TouchControl::LeftMove) = {Vec3(L + 1.5f + 1.5f * s, 1.6666666f * s, kControlZ),
                                          Vec3(-s, s, 1),
                                          0,
                                          kMoveIcon,
                                          false,
                                          false,
                                          TouchShape::Circle};
    at(layout, TouchControl::RightMove) = {Vec3(R - 1.5f - 1.5f * s, 1.6666666f * s, kControlZ),
                                           Vec3(s, s, 1),
                                           0,
                                           kMoveIcon,
                                           false,
                                           false,
                                           TouchShape::Circle};
    at(layout, TouchControl::CcwRotate) = {Vec3(L + 1.5f + s, 5 * s, kControlZ),
                                           Vec3(s, s, 1),
                                           0,
                                           kRotateIcon,
                                           false,
                                           false,
                                           TouchShape::Circle};
    at(layout, TouchControl::CwRotate) = {Vec3(R - 1.5f - s, 5 * s, kControlZ),
                                          Vec3(-s, s, 1),
                                          0,
                                          kRotateIcon,
                                          false,
                                          false,
                                          TouchShape::Circle};
    // Taking the tile as one unit square, the two areas span y 8.5 to 14.5 and -0.5 to 8.5: they
    // meet without overlapping. Just the width follows the scale.
    at(layout, TouchControl::SoftDrop) = dropArea(11.5f, 8 * s, 6);
    at(layout, TouchControl::HardDrop) = dropArea(4, 8 * s, 9);
    return layout;
}

ControlLayout UprightLayout(float r) {
    const float halfWidth = kUprightViewHalfHeight * r;
    const float slot = 2 * halfWidth / 4;
    // The icon is about 2 units across at scale 1: it takes 80 % of its slot.
    const float s = std::min(0.4f * slot, 2.0f);
    auto x = [&](int i) { return kWellCentreX - halfWidth + slot * (static_cast<float>(i) + 0.5f); };
    auto control = [&](int i, float scaleX, std::string_view sprite) {
        return ControlPlacement{Vec3(x(i), kUprightControlRowY, kControlZ),
                                Vec3(scaleX, s, 1),
                                0,
                                sprite,
                                false,
                                false,
                                TouchShape::Circle};
    };
    ControlLayout layout;
    at(layout, TouchControl::LeftMove) = control(0, -s, kMoveIcon);
    at(layout, TouchControl::CcwRotate) = control(1, s, kRotateIcon);
    at(layout, TouchControl::CwRotate) = control(2, -s, kRotateIcon);
    at(layout, TouchControl::RightMove) = control(3, s, kMoveIcon);
    // Over the well only: the row under it is the controls'.
    at(layout, TouchControl::SoftDrop) = dropArea(11.5f, 6, 6);
    at(layout, TouchControl::HardDrop) = dropArea(4, 6, 9);
    return layout;
}

// Builds a cross of arrows around (L + 4s, 6s) and two rotate discs near the right edge. Offsets
// and sizes share the factor s, so the arrows still touch at the centre when the group shrinks.
ControlLayout ClassicLayout(float r) {
    const float s = classicScale(r);
    const float L = ViewLeftEdge(r), R = ViewRightEdge(r);
    auto arrow = [&](float x, float y, float scaleX, float rotation) {
        return ControlPlacement{
            Vec3(x, y, kControlZ),   Vec3(scaleX, s, 1), rotation, kClassicArrow, false, false,
            TouchShape::ArrowPolygon};
    };
    auto disc = [&](float x, float y, float scaleX) {
        return ControlPlacement{Vec3(x, y, kControlZ),
                                Vec3(scaleX, s, 1),
                                0,
                                kClassicRotate,
                                false,
                                false,
                                TouchShape::Circle,
                                1.75f};
    };
    ControlLayout layout;
    at(layout, TouchControl::LeftMove) = arrow(L + 2 * s, 6 * s, -s, 0);
    at(layout, TouchControl::RightMove) = arrow(L + 6 * s, 6 * s, s, 0);
    at(layout, TouchControl::SoftDrop) = arrow(L + 4 * s, 4 * s, s, -90);
    at(layout, TouchControl::HardDrop) = arrow(L + 4 * s, 8 * s, s, 90);
    at(layout, TouchControl::CcwRotate) = disc(R - 5.5f * s, 6 * s, s);
    at(layout, TouchControl::CwRotate) = disc(R - 2.5f * s, 8 * s, -s);
    return layout;
}

// Centres the cross and the disc in the spaces beside the well. On 16:9, a is about -5.67, c about
// 10.67 and d 6; on 4:3, b falls to 2/3 and d rises to 7.33.
ControlLayout CmykLayout(float r) {
    const float b = classicScale(r);
    const float L = ViewLeftEdge(r), R = ViewRightEdge(r);
    // Midway between the view's left edge and the well's left side, and likewise on the right.
    const float a = (L - 0.5f) / 2;
    const float c = (R - 5.5f) / 2 + 5.5f;
    const float d = 10 - 4 * b;
    auto move = [&](float x, float y, float scaleX, float rotation) {
        return ControlPlacement{Vec3(x, y, kControlZ),  Vec3(scaleX, b, 1), rotation, kCmykMove, true, false,
                                TouchShape::MovePolygon};
    };
    auto rotate = [&](float rotation) {
        return ControlPlacement{Vec3(c, d, kControlZ),    Vec3(b, b, 1), rotation, kCmykRotate, true, false,
                                TouchShape::RotatePolygon};
    };
    ControlLayout layout;
    // The arm's outline lies along the (1, 1) diagonal, so 45 degrees turns it up, -45 right and
    // -135 down. Mirrored to (-1, 1) by the negative scale, 45 degrees turns it left.
    at(layout, TouchControl::LeftMove) = move(a - 2.1f * b, d, -b, 45);
    at(layout, TouchControl::RightMove) = move(a + 2.1f * b, d, b, -45);
    at(layout, TouchControl::SoftDrop) = move(a, d - 2.1f * b, b, -135);
    at(layout, TouchControl::HardDrop) = move(a, d + 2.1f * b, b, 45);
    // The two rotate controls share one disc, one turned half a turn: each takes a diagonal half.
    at(layout, TouchControl::CcwRotate) = rotate(180);
    at(layout, TouchControl::CwRotate) = rotate(0);
    return layout;
}

ControlLayout ModernLayout(float /*screenRatio*/) {
    // Shifting and rotating are swipes: the four move and rotate controls have no look and no area.
    ControlLayout layout;
    for (TouchControl control :
         {TouchControl::LeftMove, TouchControl::RightMove, TouchControl::CcwRotate, TouchControl::CwRotate})
        at(layout, control).position = Vec3(0, 0, kControlZ);
    at(layout, TouchControl::SoftDrop) = dropArea(11.5f, 8, 6);
    at(layout, TouchControl::HardDrop) = dropArea(4, 8, 9);
    return layout;
}

ControlLayout LayoutFor(ControlLayoutKind kind, float screenRatio) {
    // The upright test comes before the kind: Balanced, Classic and Cmyk share one row there. A
    // ratio of exactly 1 does not count as upright.
    if (IsUpright(screenRatio))
        return kind == ControlLayoutKind::Modern ? ModernLayout(screenRatio) : UprightLayout(screenRatio);
    switch (kind) {
    case ControlLayoutKind::Classic:
        return ClassicLayout(screenRatio);
    case ControlLayoutKind::Cmyk:
        return CmykLayout(screenRatio);
    case ControlLayoutKind::Modern:
        return ModernLayout(screenRatio);
    case ControlLayoutKind::Balanced:
        break;
    }
    return BalancedLayout(screenRatio);
}

ControlPlacement PausePlacement(float screenRatio) {
    if (IsUpright(screenRatio)) {
        // At the top right, over the band above the well; large enough for a thumb.
        const float halfWidth = kUprightViewHalfHeight * screenRatio;
        // The icon is one unit square at scale 1: 2.8 units stay over a finger's 9 mm on phones.
        constexpr float size = 2.8f, margin = 0.3f;
        // Half the size plus the margin keeps the icon 0.3 units inside the view's corner: at
        // ratio 0.5 its centre is x 7.05, y 17.8.
        return {Vec3(kWellCentreX + halfWidth - size / 2 - margin,
                     kViewCentreY + kUprightViewHalfHeight - size / 2 - margin, 0),
                Vec3(size, size, 1),
                0,
                kPauseIcon,
                false,
                false,
                TouchShape::Box};
    }
    // The view's right edge is 2.5 plus 7.5 times the ratio, so this centre stays 1.9 units inside
    // it; on 16:9 it is x 13.93.
    return {Vec3(kViewHalfWidthPerRatio * screenRatio + 0.6f, 13, 0),
            Vec3(2, 2, 1),
            0,
            kPauseIcon,
            false,
            false,
            TouchShape::Box};
}

// The spans point at the constants above, so they stay valid after the call. The control's scale,
// mirroring and rotation are not yet applied to the corners.
std::span<const Vec2> ShapeCorners(TouchShape shape) {
    switch (shape) {
    case TouchShape::ArrowPolygon:
        return kArrowCorners;
    case TouchShape::MovePolygon:
        return kMoveCorners;
    case TouchShape::RotatePolygon:
        return kRotateCorners;
    default:
        return {};
    }
}

} // namespace puzzle

#pragma once
#include "engine/Math.h"
#include "puzzle/ControlScheme.h"
#include "puzzle/TouchControl.h"

#include <array>
#include <span>
#include <string_view>

namespace puzzle {

// The shape that catches a control's touches, in the control's own units.
enum class TouchShape {
    None,
    Circle,        // the sprite's bounds, or `radius` when set
    Box,           // the sprite's bounds
    ArrowPolygon,  // the classic arrow keys
    MovePolygon,   // the CMYK diagonal cross
    RotatePolygon, // one diagonal half of the CMYK rotate disc
};

// Where one control stands and how it looks and catches touches.
struct ControlPlacement {
    engine::Vec3 position;
    engine::Vec3 scale{1, 1, 1};
    float rotation = 0;       // degrees about the view axis
    std::string_view sprite;  // resource path; empty for none
    bool spriteSheet = false; // sprite 0 released, sprite 1 pressed
    bool drawnTransparent = false;
    TouchShape shape = TouchShape::None;
    float radius = 0; // circle radius in own units; 0 takes the sprite's bounds
};

// The six steering controls, indexed by IndexOf(TouchControl).
using ControlLayout = std::array<ControlPlacement, kSteeringControlCount>;

// Controls stand just in front of the well.
inline constexpr float kControlZ = -0.2f;
// The view is centred on the well and spans this many units times the screen ratio to each side.
inline constexpr float kViewHalfWidthPerRatio = 7.5f;
inline constexpr float kWellCentreX = 2.5f;

inline float ViewLeftEdge(float screenRatio) {
    return kWellCentreX - kViewHalfWidthPerRatio * screenRatio;
}
inline float ViewRightEdge(float screenRatio) {
    return kWellCentreX + kViewHalfWidthPerRatio * screenRatio;
}

// Upright screens (ratio below 1) see more above and below the well: the score and counters stand
// over it and the controls in a row under it, sized from the screen's width.
inline constexpr float kUprightViewHalfHeight = 12.5f;
inline constexpr float kViewCentreY = 7;
// The row of controls under the well on an upright screen.
inline constexpr float kUprightControlRowY = kViewCentreY - kUprightViewHalfHeight + 2.5f;
inline bool IsUpright(float screenRatio) {
    return screenRatio < 1;
}

ControlLayout BalancedLayout(float screenRatio);
// Every scheme with controls on screen shows them as one row under the well: move left, turn
// counter-clockwise, turn clockwise, move right; the drops are the well itself.
ControlLayout UprightLayout(float screenRatio);
ControlLayout ClassicLayout(float screenRatio);
ControlLayout CmykLayout(float screenRatio);
ControlLayout ModernLayout(float screenRatio);
ControlLayout LayoutFor(ControlLayoutKind kind, float screenRatio);
// The pause control at the upper right, the same in every scheme.
ControlPlacement PausePlacement(float screenRatio);

// The corners of a polygon shape, in order; empty for the other shapes.
std::span<const engine::Vec2> ShapeCorners(TouchShape shape);

} // namespace puzzle

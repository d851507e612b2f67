#pragma once
#include "ui/Geometry.h"

#include <string_view>

namespace ui {

// Every screen shows a canvas exactly this many units high; its width follows the screen's shape.
inline constexpr float kCanvasHeight = 600.0f;
// 16:9 as a single-precision value: wider screens keep side widgets inside a centred 16:9 frame.
inline constexpr float kWidestLayoutRatio = 1.7777778f;

// The point of the canvas (and of the widget's own box) that an anchor code picks, in fractions of
// width and height, and the sign of the gutter inset applied to x.
struct AnchorRule {
    Vec2 point;
    float insetSign = 0;
};

// "LL", "UL", "LR", "UR", "MR", "ML", "UC", "LC"; "CENTER" and any other string give the centre.
AnchorRule AnchorFor(std::string_view code);
// The six codes that hug a side of the screen (and so take the gutter).
bool IsSideAnchor(std::string_view code);

// Horizontal inset in canvas units for side-anchored widgets on a screen wider than 16:9.
float GutterOffsetFor(float screenWidth, float screenHeight);
// The canvas is kCanvasHeight high and as wide as the screen's shape makes it.
Vec2 CanvasSizeFor(float screenWidth, float screenHeight);

// Where a widget box goes: its pivot and anchor point (the same fractions), its anchored position
// relative to that anchor point, and its size.
struct BoxPlacement {
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 size;
    friend bool operator==(const BoxPlacement&, const BoxPlacement&) = default;
};

// The common rule: pivot at the anchor point displaced by (x + inset, y).
BoxPlacement PlaceByAnchor(std::string_view code, Vec2 position, Vec2 size, float gutterOffset);
// Sliders know no "UC": it places them at the centre like an unknown code.
BoxPlacement PlaceSlider(std::string_view code, Vec2 position, Vec2 size, float gutterOffset);
// Scroll panels reach over the gutter to the screen edge instead of moving inward, and an unknown
// code puts them at the lower left.
BoxPlacement PlaceScrollPanel(std::string_view code, Vec2 position, Vec2 size, float gutterOffset);

} // namespace ui

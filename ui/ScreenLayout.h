#pragma once
#include "ui/Anchor.h"

#include <optional>
#include <string_view>

namespace ui {

// Upright screens (taller than wide) get layouts of their own; every other shape is landscape.
enum class Orientation { Landscape, Portrait };
Orientation OrientationFor(float screenWidth, float screenHeight);
// The orientation of the screen the game draws on now.
Orientation CurrentOrientation();

// One place for a widget: the anchor code (see AnchorFor), the offset from that anchor point and
// the size, in canvas units.
struct Spot {
    std::string_view anchor = "CENTER";
    Vec2 offset;
    Vec2 size;
    // The widget and everything in it drawn this much larger about its pivot (its caption too).
    float scale = 1;
};

// A named place per orientation. Without a portrait spot the landscape one serves both.
struct Placement {
    Spot landscape;
    std::optional<Spot> portrait;
    const Spot& For(Orientation orientation) const {
        return orientation == Orientation::Portrait && portrait ? *portrait : landscape;
    }
};

// What PlaceByAnchor makes of a spot on the current screen.
BoxPlacement Resolve(const Spot& spot);

// A finger's smallest comfortable target: 48 density-independent pixels (about 9 mm).
inline constexpr float kMinimumTouchDp = 48;
// Dots per inch of the screen: the "screen_dpi" device setting when one is stored, else 420 on
// an upright screen (a phone held upright) and 160 on a landscape one (a desktop window).
float ScreenDensity();
// The smallest touch target in canvas units on a screen of this size and density.
float MinimumTouchUnits(float screenWidth, float screenHeight, float dpi);
// The same on the current screen.
float MinimumTouchUnits();

} // namespace ui

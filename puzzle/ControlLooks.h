#pragma once
#include "engine/Math.h"
#include "puzzle/ControlScheme.h"
#include "puzzle/TouchControl.h"

#include <span>

namespace puzzle {

// The shades of the game font colour the controls are drawn in.
struct ControlColors {
    engine::Color full;
    engine::Color medium; // pressed: the full colour
    engine::Color light;  // released: faint, yet readable on the backdrop
    // Released at half the colour, for when nothing is known of what lies behind.
    static ControlColors FromFontColor(engine::Color fontColor);
    // Released at the faintest shade (from half the colour up) that stands at least
    // kControlContrast from every backdrop colour, seen over it.
    static ControlColors Over(engine::Color fontColor, std::span<const engine::Color> backdrops);
};
inline constexpr float kControlContrast = 3;

// A colour of the given alpha seen over an opaque one.
engine::Color SeenOver(engine::Color color, engine::Color backdrop);

struct ControlLook {
    engine::Color color;
    int sheetFrame = -1; // the sprite of the control's sheet to show; -1 keeps the sprite
};

// How a control looks pressed or released in a layout. Outside the classic scheme the drop
// areas never show; the CMYK controls swap between the released and pressed sprites.
ControlLook LookOf(TouchControl control, ControlLayoutKind layout, bool pressed, const ControlColors& colors);

} // namespace puzzle

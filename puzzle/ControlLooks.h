#pragma once
#include "engine/Math.h"
#include "puzzle/ControlScheme.h"
#include "puzzle/TouchControl.h"

namespace puzzle {

// The three shades of the game font colour the controls are drawn in.
struct ControlColors {
    engine::Color full;
    engine::Color medium; // alpha 0.5: pressed
    engine::Color light;  // alpha 0.25: released
    static ControlColors FromFontColor(engine::Color fontColor);
};

struct ControlLook {
    engine::Color color;
    int sheetFrame = -1; // the sprite of the control's sheet to show; -1 keeps the sprite
};

// How a control looks pressed or released in a layout. Outside the classic scheme the drop
// areas never show; the CMYK controls swap between the released and pressed sprites.
ControlLook LookOf(TouchControl control, ControlLayoutKind layout, bool pressed, const ControlColors& colors);

} // namespace puzzle

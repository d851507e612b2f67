/*
 * Chooses each control's colour and sheet frame from its layout and pressed state, with no state
 * of its own.
 */
#include "puzzle/ControlLooks.h"

namespace puzzle {

namespace {
constexpr engine::Color kTransparent{1, 1, 1, 0};
}

ControlColors ControlColors::FromFontColor(engine::Color fontColor) {
    return {fontColor, fontColor.WithAlpha(0.5f), fontColor.WithAlpha(0.25f)};
}

ControlLook LookOf(TouchControl control, ControlLayoutKind layout, bool pressed,
                   const ControlColors& colors) {
    // Pause is left out because it has no frames to swap; it follows the shared rules below in
    // every layout.
    if (layout == ControlLayoutKind::Cmyk && control != TouchControl::Pause)
        return {engine::Color::White(), pressed ? 1 : 0};
    const bool classicDrops = layout == ControlLayoutKind::Classic;
    // Only the drawing is transparent here; the touch area is a separate component.
    if (!classicDrops && (control == TouchControl::SoftDrop || control == TouchControl::HardDrop))
        return {kTransparent};
    if (control == TouchControl::Pause && pressed) return {kTransparent};
    return {pressed ? colors.medium : colors.light};
}

} // namespace puzzle

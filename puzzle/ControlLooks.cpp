/*
 * Picks the colour and sprite frame a control is drawn with, pressed or released, from shades of
 * the font colour kept readable against given backdrops.
 */
#include "puzzle/ControlLooks.h"

#include "puzzle/GameTextColors.h"

namespace puzzle {

namespace {
constexpr engine::Color kTransparent{1, 1, 1, 0};
}

engine::Color SeenOver(engine::Color color, engine::Color backdrop) {
    const float a = color.a;
    return {color.r * a + backdrop.r * (1 - a), color.g * a + backdrop.g * (1 - a),
            color.b * a + backdrop.b * (1 - a), 1};
}

ControlColors ControlColors::FromFontColor(engine::Color fontColor) {
    return Over(fontColor, {});
}

// Tries alpha 0.5, 0.55 and so on until each backdrop passes; 1 is taken untested as the last
// resort. With no backdrops 0.5 passes at once, which FromFontColor relies on.
ControlColors ControlColors::Over(engine::Color fontColor, std::span<const engine::Color> backdrops) {
    const engine::Color full = fontColor.WithAlpha(1);
    auto readable = [&](float a) {
        for (const engine::Color& backdrop : backdrops)
            if (ContrastRatio(SeenOver(full.WithAlpha(a), backdrop), backdrop) < kControlContrast)
                return false;
        return true;
    };
    // in twentieths, so the shade found is the same on every machine
    int step = 10;
    while (step < 20 && !readable(static_cast<float>(step) / 20))
        ++step;
    return {full, full, full.WithAlpha(static_cast<float>(step) / 20)};
}

// The order of the tests decides: CMYK steering controls answer first, with white and a sheet
// frame, then the undrawn drops, then a pressed pause control, which vanishes.
ControlLook LookOf(TouchControl control, ControlLayoutKind layout, bool pressed,
                   const ControlColors& colors) {
    if (layout == ControlLayoutKind::Cmyk && control != TouchControl::Pause)
        return {engine::Color::White(), pressed ? 1 : 0};
    const bool classicDrops = layout == ControlLayoutKind::Classic;
    if (!classicDrops && (control == TouchControl::SoftDrop || control == TouchControl::HardDrop))
        return {kTransparent};
    if (control == TouchControl::Pause && pressed) return {kTransparent};
    return {pressed ? colors.medium : colors.light};
}

} // namespace puzzle

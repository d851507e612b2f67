#pragma once
#include "engine/Canvas.h"
#include "engine/UiText.h"
#include "ui/TextManager.h"

#include <algorithm>

namespace garden {

// Widths for the garden screens' texts, so that on narrow screens they stop short of the plant in
// the middle and of the widgets across from them.
struct GardenLayout {
    // The centred 16:9 frame's width in canvas units (the whole canvas on narrower screens).
    static float FrameWidth() {
        const engine::Canvas* canvas = ui::TextManager::canvas();
        return (canvas ? canvas->size().x : 1066.7f) - 2 * ui::TextManager::gutterOffset();
    }
    // A text at the left edge (inset 25) that must leave the middle free for the plant.
    static float BesideThePlant(float wanted) { return std::clamp(FrameWidth() / 2 - 65, 200.f, wanted); }
    // A text along the bottom that must leave `rightReserve` units free at the right edge.
    static float AlongTheBottom(float wanted, float rightReserve) {
        return std::clamp(FrameWidth() - 50 - rightReserve, 200.f, wanted);
    }
    // Smaller type, down to minSize, until the text fits maxHeight.
    static void FitHeight(engine::UiText* text, float maxHeight, int minSize) {
        if (!text) return;
        while (text->fontSize > minSize && text->preferredHeight() > maxHeight)
            --text->fontSize;
    }
};

// Blanks that keep their room at the end of a right-aligned line (where plain spaces would be
// trimmed), so that the icon placed there does not cover the amount.
inline constexpr const char* kIconRoom = "\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0";

} // namespace garden

/*
 * Copies placements onto widget boxes and builds sprite paths.
 */
#include "ui/WidgetBox.h"

namespace ui {

void ApplyPlacement(engine::UiRect& box, const BoxPlacement& placement) {
    box.SetAnchor(placement.pivot);
    box.pivot = placement.pivot;
    box.anchoredPosition = placement.anchoredPosition;
    box.sizeDelta = placement.size;
}

std::string_view SpritePath(std::string_view imagePath) {
    // One buffer serves all callers, so the next call overwrites the returned view.
    static NameBuffer buffer;
    return buffer.Join("Sprites/", imagePath);
}

} // namespace ui

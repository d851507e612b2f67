#include "puzzle/GameTextColors.h"

#include "engine/RichText.h"
#include "ui/TextManager.h"

namespace puzzle {

engine::Color GameFontColor() {
    return ui::TextManager::fontColor();
}

engine::Color InactiveMarkColor() {
    engine::Color color = engine::Color::White();
    // A theme's unreadable colour string leaves the marks white rather than invisible.
    if (!engine::ParseHtmlColor(ui::TextManager::InvalidColorString, color)) return engine::Color::White();
    return color;
}

std::string_view HighlightColorString() {
    return ui::TextManager::HighlightColorString;
}

} // namespace puzzle

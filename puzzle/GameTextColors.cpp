#include "puzzle/GameTextColors.h"

namespace puzzle {

// Until the text registry joins the game these are its starting colours: opaque white text,
// "#00C3EC" for inactive marks and for highlights.
engine::Color GameFontColor() {
    return engine::Color::White();
}

engine::Color InactiveMarkColor() {
    return {0, 0xC3 / 255.0f, 0xEC / 255.0f, 1};
}

std::string_view HighlightColorString() {
    return "#00C3EC";
}

} // namespace puzzle

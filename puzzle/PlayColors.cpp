/*
 * Keeps one optional set of five element colours for the whole program and looks colours up by
 * element name. Each lookup reads the set anew and returns a copy, so colours already handed out
 * stay as they were when the set is replaced or reset.
 */
#include "puzzle/PlayColors.h"

#include "shell/MainManager.h"

#include <optional>

namespace puzzle {

namespace {
struct Colors {
    engine::Color earth, water, fire, air, voidColor;
};
// Built on the first call, so it is ready even for a caller that runs during static
// initialization.
std::optional<Colors>& themed() {
    static std::optional<Colors> colors;
    return colors;
}
} // namespace

void SetPlayColors(engine::Color earth, engine::Color water, engine::Color fire, engine::Color air,
                   engine::Color voidColor) {
    themed() = Colors{earth, water, fire, air, voidColor};
}

void ResetPlayColors() {
    themed().reset();
}

engine::Color PlayColor(std::string_view element) {
    using shell::MainManager;
    const std::optional<Colors>& colors = themed();
    if (element == "air") return colors ? colors->air : MainManager::AirColor;
    if (element == "fire") return colors ? colors->fire : MainManager::FireColor;
    if (element == "water") return colors ? colors->water : MainManager::WaterColor;
    if (element == "earth") return colors ? colors->earth : MainManager::EarthColor;
    if (element == "void") return colors ? colors->voidColor : MainManager::VoidColor;
    return engine::Color::White();
}

} // namespace puzzle

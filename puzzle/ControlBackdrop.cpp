/*
 * Reads the two end colours of the background gradient, made opaque, and blends each with the
 * foreground panel's colour if there is one.
 */
#include "puzzle/ControlBackdrop.h"

#include "engine/Sprite.h"
#include "engine/World.h"
#include "puzzle/ControlLooks.h"
#include "shell/MainManager.h"

namespace puzzle {

std::vector<engine::Color> ControlBackdrops() {
    engine::GameObject* back = shell::MainManager::backgroundPanel;
    auto* gradient = back ? back->GetComponent<engine::SpriteRenderer>() : nullptr;
    // No background or no renderer gives an empty list, so callers must not count on two entries.
    if (!gradient) return {};
    engine::GameObject* front = shell::MainManager::foregroundPanel;
    auto* panel = front ? front->GetComponent<engine::SpriteRenderer>() : nullptr;
    std::vector<engine::Color> colors;
    for (const char* end : {"_ColorTip", "_ColorBase"}) {
        const engine::Color color = gradient->material.GetColor(end).WithAlpha(1);
        colors.push_back(panel ? SeenOver(panel->color, color) : color);
    }
    return colors;
}

} // namespace puzzle

#include "shell/ToolkitHookSetup.h"

#include "economy/FloatingTextManager.h"
#include "shell/MainManager.h"
#include "themes/AudioManager.h"
#include "ui/ToolkitHooks.h"

#include <utility>

namespace shell {

void InstallGameToolkitHooks() {
    ui::ToolkitHooks hooks;
    hooks.playClickSound = [] { themes::AudioManager::PlayBlockSound("BUTTON"); };
    hooks.flashGameText = [](std::string_view text, int size, ui::Vec2 position) {
        economy::FloatingTextManager::SpawnFloatingText(text, size, position);
    };
    hooks.flashMenuText = [](std::string_view text, int size, ui::Vec2 position) {
        economy::FloatingTextManager::SpawnFloatingMenuText(text, size, position);
    };
    hooks.floatPoints = [](int amount, ui::Vec2 position) {
        economy::FloatingTextManager::SpawnFloatingPointsText(amount, position);
    };
    hooks.panelSize = [] { return MainManager::PanelSize; };
    ui::InstallToolkitHooks(std::move(hooks));
}

} // namespace shell

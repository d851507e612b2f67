#include "shell/ToolkitHookSetup.h"

#include "economy/FloatingTextManager.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/ControlsMenu.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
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
    // The game screen reads its own keys: moves, and Enter or Escape to leave the results.
    // While the controls screen waits for a key to bind, that key is the binding's.
    hooks.menuKeysTaken = [] {
        return MenuManager::GetCurrentMenu() == "GAME" || puzzle::ControlsMenu::WaitsForKey();
    };
    // On the pause screens Escape resumes or returns to the pause screen (puzzle/PauseMenu).
    hooks.backKeyTaken = [] {
        const std::string& menu = MenuManager::GetCurrentMenu();
        const bool keyboard =
            puzzle::BlockControlManager::instance && puzzle::BlockControlManager::instance->useKeyboardInputs;
        return keyboard && (menu == "PAUSE" || menu == "AUDIO_PAUSE" || menu == "CONTROLS_PAUSE");
    };
    ui::InstallToolkitHooks(std::move(hooks));
}

} // namespace shell

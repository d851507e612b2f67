/*
 * Registers this package's start-up steps and its boosts screen with the shell through one
 * constant, so defining that constant is all the wiring done here. The first step points the
 * toolkit's text hooks at FloatingTextManager, which lets toolkit code flash texts without naming
 * an economy class. CurrencyManager appears under two stages: one attaches the component, the
 * other runs its static Initialize, which returns at once if Awake has not yet set the instance.
 */
#include "economy/BoostMenu.h"
#include "economy/CurrencyManager.h"
#include "economy/ElementTrailManager.h"
#include "economy/FloatingTextManager.h"
#include "shell/GameParts.h"
#include "shell/ToolkitHookSetup.h"

namespace economy {
namespace {

using shell::Attach;
using shell::Stage;

// Coins, gems, trails and floating texts in the start-up sequence, and the boosts screen.
const shell::GameParts::Registration registration{
    {
        {Stage::ToolkitHooks, "FlashedTexts",
         [](engine::GameObject*) {
             // Held by reference, since assignments to a copy would leave the shell's own hooks
             // unset.
             ui::ToolkitHooks& hooks = shell::GameToolkitHooks();
             // Captures nothing, so the hook stays valid after this step has returned.
             hooks.flashGameText = [](std::string_view text, int size, ui::Vec2 position) {
                 FloatingTextManager::SpawnFloatingText(text, size, position);
             };
             hooks.flashMenuText = [](std::string_view text, int size, ui::Vec2 position) {
                 FloatingTextManager::SpawnFloatingMenuText(text, size, position);
             };
             hooks.floatPoints = [](int amount, ui::Vec2 position) {
                 FloatingTextManager::SpawnFloatingPointsText(amount, position);
             };
             hooks.showMenuMessage = [](std::string_view text) {
                 FloatingTextManager::SpawnMenuMessage(text);
             };
         }},
        {Stage::Manager, "ElementTrailManager", Attach<ElementTrailManager>},
        {Stage::Manager, "CurrencyManager", Attach<CurrencyManager>},
        {Stage::Initialize, "FloatingTextManager",
         [](engine::GameObject*) { FloatingTextManager::Initialize(); }},
        {Stage::Initialize, "CurrencyManager", [](engine::GameObject*) { CurrencyManager::Initialize(); }},
        {Stage::Screen, "BoostMenu", Attach<BoostMenu>},
    },
    {
        {"BOOSTS", BoostMenu::Show, BoostMenu::Hide},
    }};

} // namespace
} // namespace economy

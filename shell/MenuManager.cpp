/*
 * Forwards the static menu calls to one process-wide MenuRouter and ties that router to a
 * MenuManager's life. Awake rebuilds it and offers reading and showing menus through RunnerHooks,
 * and OnDestroy withdraws both hooks. Initialize dereferences the instance that Awake sets, so it
 * must come later.
 */
#include "shell/MenuManager.h"

#include "engine/RunnerHooks.h"
#include "shell/GameParts.h"
#include "shell/StartupOrder.h"

namespace shell {
namespace {
MenuRouter& router() {
    static MenuRouter instance{MenuManager::Routes()};
    return instance;
}
} // namespace

void MenuManager::Awake() {
    instance = this;
    // Replacing the router also empties its current key, so a new root object starts with no
    // screen showing.
    router() = MenuRouter{Routes()};
    engine::RunnerHooks::Get().menu = [] { return GetCurrentMenu(); };
    engine::RunnerHooks::Get().showMenu = [](const std::string& key) { ShowMenu(key); };
}

void MenuManager::OnDestroy() {
    // An object that has already been replaced must not clear the hooks its successor installed.
    if (instance != this) return;
    instance = nullptr;
    engine::RunnerHooks::Get().menu = nullptr;
    engine::RunnerHooks::Get().showMenu = nullptr;
}

void MenuManager::Initialize() {
    AttachScreens(instance->gameObject());
}

void MenuManager::ShowMenu(std::string_view menuKey) {
    router().ShowMenu(menuKey);
}
void MenuManager::hideMenu(std::string_view menuKey) {
    router().HideMenu(menuKey);
}
void MenuManager::HideActiveMenu() {
    router().HideActiveMenu();
}
const std::string& MenuManager::GetCurrentMenu() {
    return router().CurrentMenu();
}
void MenuManager::RefreshGarden() {
    router().RefreshGarden();
}
bool MenuManager::IsOnFlowerScreen() {
    return router().IsOnFlowerScreen();
}
std::span<const MenuRoute> MenuManager::Routes() {
    return GameParts::Routes();
}

bool MenuManager::HasScreen(std::string_view menuKey) {
    return router().HasScreen(menuKey);
}

} // namespace shell

/*
 * Turns a menu key into calls on a screen's function pointers. Showing and hiding meet in setMenu,
 * which finds the key's route in the table, and only a show changes the current key that the
 * garden methods read.
 */
#include "shell/MenuRouter.h"

#include "engine/Log.h"

#include <array>

namespace shell {

void MenuRouter::HideActiveMenu() {
    // The key is empty until the first show. Hiding leaves it set, so a second call runs the same
    // hide operation again.
    if (!currentActiveMenu_.empty()) HideMenu(currentActiveMenu_);
}

bool MenuRouter::IsOnFlowerScreen() const {
    static constexpr std::array<std::string_view, 8> kFlowerScreens{"AIR",  "FIRE",    "WATER",      "EARTH",
                                                                    "VOID", "HARVEST", "PLANT_SEED", "START"};
    for (std::string_view key : kFlowerScreens)
        if (currentActiveMenu_ == key) return true;
    return false;
}

void MenuRouter::RefreshGarden() const {
    if (const MenuRoute* route = Find(currentActiveMenu_); route && route->refreshGarden)
        route->refreshGarden();
}

const MenuRoute* MenuRouter::Find(std::string_view menuKey) const {
    for (const MenuRoute& route : routes_)
        if (route.key == menuKey) return &route;
    return nullptr;
}

bool MenuRouter::HasScreen(std::string_view menuKey) const {
    const MenuRoute* route = Find(menuKey);
    return route && route->show;
}

void MenuRouter::setMenu(std::string_view menuKey, bool shouldShow) {
    if (shouldShow) {
        HideActiveMenu();
        // The key becomes current before it is looked up: an unknown key still hides the screen.
        currentActiveMenu_.assign(menuKey.data(), menuKey.size());
    }
    const MenuRoute* route = Find(menuKey);
    if (shouldShow && !(route && route->show)) {
        engine::Log("No screen for menu key " + currentActiveMenu_);
        return;
    }
    // Hiding an unknown key ends here without a log line; a known route may still have a null hide
    // operation.
    if (!route) return;
    void (*operation)() = shouldShow ? route->show : route->hide;
    if (operation) operation();
}

} // namespace shell

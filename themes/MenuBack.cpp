/*
 * Opens the screen for a key, or START when HasScreen denies it.
 */
#include "themes/MenuBack.h"

#include "shell/MenuManager.h"

namespace themes {

void ShowBackRoute(std::string_view menuKey) {
    shell::MenuManager::ShowMenu(shell::MenuManager::HasScreen(menuKey) ? menuKey : "START");
}

} // namespace themes

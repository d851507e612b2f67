#include "themes/MenuBack.h"

#include "shell/MenuManager.h"

namespace themes {

void ShowBackRoute(std::string_view menuKey) {
    for (const shell::MenuRoute& route : shell::MenuManager::Routes())
        if (route.key == menuKey && route.show) {
            shell::MenuManager::ShowMenu(menuKey);
            return;
        }
    shell::MenuManager::ShowMenu("START");
}

} // namespace themes

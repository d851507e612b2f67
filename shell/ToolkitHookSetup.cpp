/*
 * Empties one shared hook set, lets the parts of the ToolkitHooks stage fill it, then hands it to
 * the widget toolkit.
 */
#include "shell/ToolkitHookSetup.h"

#include "shell/GameParts.h"
#include "shell/MainManager.h"
#include "shell/StartupOrder.h"

#include <utility>

namespace shell {

ui::ToolkitHooks& GameToolkitHooks() {
    static ui::ToolkitHooks hooks;
    return hooks;
}

void InstallGameToolkitHooks() {
    GameToolkitHooks() = {};
    GameParts::Run(Stage::ToolkitHooks, StartupOrder(Stage::ToolkitHooks));
    ui::InstallToolkitHooks(GameToolkitHooks());
}

} // namespace shell

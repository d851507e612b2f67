#pragma once
#include "ui/ToolkitHooks.h"

namespace shell {

// Gives the widget toolkit the game's click sound, floating texts, keys and panel size; run by the
// root object before the cameras are made. Each subsystem sets its hooks in a part of the stage
// ToolkitHooks (shell/GameParts.h) on the set being built.
void InstallGameToolkitHooks();
ui::ToolkitHooks& GameToolkitHooks();

} // namespace shell

#pragma once

namespace shell {

// Gives the widget toolkit the game's click sound, floating texts and panel size; run by the root
// object before the cameras are made.
void InstallGameToolkitHooks();

} // namespace shell

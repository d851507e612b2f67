#pragma once
#include <string_view>

namespace themes {

// Shows the screen a back button leads to; while that screen is not part of the game yet, the
// start menu instead, so no back button leaves the player on an empty screen.
void ShowBackRoute(std::string_view menuKey);

} // namespace themes

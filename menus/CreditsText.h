#pragma once
#include <string>

namespace menus {

// The game's own credits: its makers and the composers of each theme's music.
std::string GameCreditsText();

// Everything the game ships or is built with that others made, each with its licence.
std::string LicenceCreditsText();

} // namespace menus

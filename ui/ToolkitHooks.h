#pragma once
#include "ui/Geometry.h"

#include <functional>
#include <string_view>

namespace ui {

// What the toolkit needs from the game above it, installed by the shell at start-up. The toolkit
// links the engine only; until a hook is installed its call does nothing (a silent click, no
// flashed text) and the cover keeps the default panel size.
struct ToolkitHooks {
    // Played after every button action.
    std::function<void()> playClickSound;
    // A rising text in the game's font colour, or in the menu colour, at a world point.
    std::function<void(std::string_view text, int size, Vec2 worldPosition)> flashGameText;
    std::function<void(std::string_view text, int size, Vec2 worldPosition)> flashMenuText;
    std::function<void(int amount, Vec2 worldPosition)> floatPoints;
    // A message on the menus' message line (a saved setting, a refused request).
    std::function<void(std::string_view text)> showMenuMessage;
    // World-space scale of the full-screen panels, which the camera's cover matches.
    std::function<Vec3()> panelSize;
    // The game reads the keys itself now (a game in play): menu keys move no focus.
    std::function<bool()> menuKeysTaken;
    // Escape has a meaning of its own on this screen (the pause screens): it takes no way back.
    std::function<bool()> backKeyTaken;
};

// Replaces every hook at once; an empty set returns the toolkit to its own defaults.
void InstallToolkitHooks(ToolkitHooks hooks);
const ToolkitHooks& Hooks();

// The calls the toolkit makes through the hooks.
void PlayClickSound();
void FlashGameText(std::string_view text, int size, Vec2 worldPosition);
void FlashMenuText(std::string_view text, int size, Vec2 worldPosition);
void FloatPoints(int amount, Vec2 worldPosition);
void ShowMenuMessage(std::string_view text);
Vec3 PanelSize();
bool MenuKeysTaken();
bool BackKeyTaken();

} // namespace ui

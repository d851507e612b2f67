#pragma once
#include "engine/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What the headless runner asks of the game's interface: widgets by their registered key and
// the current screen. The UI layer fills these in; unset hooks make the commands fail clearly.
struct RunnerHooks {
    // Centre of the registered, visible widget KEY in screen pixels from the lower left.
    std::function<std::optional<Vec2>(const std::string& key)> widgetCenter;
    // Replaces the text of input field KEY; false when there is no such field.
    std::function<bool(const std::string& key, const std::string& text)> typeText;
    // Whether input field KEY takes a password (a recording keeps a stand-in for its text).
    std::function<bool(const std::string& key)> secretField;
    // Content of the registered text or button label KEY.
    std::function<std::optional<std::string>(const std::string& key)> text;
    // The lines of registered text or button label KEY as they are drawn (left to right, after
    // wrapping) and the height they take in canvas units.
    std::function<std::optional<std::pair<std::vector<std::string>, float>>(const std::string& key)>
        drawnLines;
    // The current menu key ("" before the first).
    std::function<std::string()> menu;
    // Shows the screen of menu key KEY, as a button leading there would.
    std::function<void(const std::string& key)> showMenu;
    // Key of the button the keyboard or gamepad focus is on ("" for none).
    std::function<std::string()> focusedWidget;

    static RunnerHooks& Get();
};

} // namespace engine

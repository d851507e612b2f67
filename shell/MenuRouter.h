#pragma once
#include <span>
#include <string>
#include <string_view>

namespace shell {

// One screen the router can show: its menu key and the screen's show and hide operations. A route
// whose screen is not part of the game (null operations) behaves like an unknown key. A screen
// that draws the garden names how it shows a garden reloaded from the server while it is up.
struct MenuRoute {
    std::string_view key;
    void (*show)() = nullptr;
    void (*hide)() = nullptr;
    void (*refreshGarden)() = nullptr;
};

// Switches screens by menu key: showing a screen first hides the one showing. Keys are exact,
// case-sensitive strings, looked up in table order. Asking to show a key that has no screen logs
// one line, so a button that leads nowhere is found at once.
class MenuRouter {
public:
    explicit MenuRouter(std::span<const MenuRoute> routes) : routes_(routes) {}

    void ShowMenu(std::string_view menuKey) { setMenu(menuKey, true); }
    void HideMenu(std::string_view menuKey) { setMenu(menuKey, false); }
    // Hides the screen shown last; the key stays current.
    void HideActiveMenu();
    const std::string& CurrentMenu() const { return currentActiveMenu_; }
    // The screens on which a resumed application reloads the garden.
    bool IsOnFlowerScreen() const;
    // The screen showing draws the garden anew (a screen without a garden does nothing).
    void RefreshGarden() const;
    // The route for key, or nullptr when the key is unknown.
    const MenuRoute* Find(std::string_view menuKey) const;
    // Whether showing the key shows a screen: buttons that lead to a key without one stay hidden.
    bool HasScreen(std::string_view menuKey) const;

private:
    void setMenu(std::string_view menuKey, bool shouldShow);

    std::span<const MenuRoute> routes_;
    std::string currentActiveMenu_;
};

} // namespace shell

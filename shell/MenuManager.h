#pragma once
#include "engine/Behaviour.h"
#include "shell/MenuRouter.h"

#include <span>
#include <string>
#include <string_view>

namespace shell {

// The screen router: every screen is a named menu, and showing one first hides the one showing.
class MenuManager : public engine::Behaviour {
public:
    static inline MenuManager* instance = nullptr;

    // Attaches every screen the subsystems registered to the root object.
    static void Initialize();
    static void ShowMenu(std::string_view menuKey);
    static void hideMenu(std::string_view menuKey);
    static void HideActiveMenu();
    static const std::string& GetCurrentMenu();
    static bool IsOnFlowerScreen();
    // The screen showing draws the garden anew, after a reload from the server.
    static void RefreshGarden();
    // Whether the key has a screen in the game; a button that leads to a key without one is not
    // offered.
    static bool HasScreen(std::string_view menuKey);

    // Every menu key the subsystems registered, with its screen's show and hide operations.
    static std::span<const MenuRoute> Routes();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace shell

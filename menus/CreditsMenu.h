#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"
#include "ui/ScrollPanel.h"

namespace menus {

// The credits screen ("CREDITS"): the game's makers, then every library, font and tool with its
// licence, in one list that scrolls once it is taller than the screen.
class CreditsMenu : public engine::Behaviour {
public:
    static inline CreditsMenu* instance = nullptr;

    static inline engine::UiButton* backButton = nullptr;
    static inline engine::UiText* creditsText = nullptr;
    static inline engine::UiText* licencesText = nullptr;
    static inline ui::ScrollPanel* creditsPanel = nullptr;
    static inline ui::Drawer* leftDrawer = nullptr;

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static void clickBack();

private:
    engine::Routine poolAfterSlide();
    void poolDrawer();

    engine::RoutineId hiding_;
};

} // namespace menus

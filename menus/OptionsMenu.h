#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "ui/Drawer.h"

namespace menus {

// The options screen ("OPTIONS"): the ways to the tutorial, difficulty, audio, controls, themes
// and credits, in two side drawers over the garden.
class OptionsMenu : public engine::Behaviour {
public:
    static inline OptionsMenu* instance = nullptr;

    static inline engine::UiButton* backButton = nullptr;
    static inline engine::UiButton* tutorialButton = nullptr;
    static inline engine::UiButton* difficultyButton = nullptr;
    static inline engine::UiButton* audioButton = nullptr;
    static inline engine::UiButton* controlsButton = nullptr;
    static inline engine::UiButton* themesButton = nullptr;
    static inline engine::UiButton* creditsButton = nullptr;
    static inline ui::Drawer* leftDrawer = nullptr;
    static inline ui::Drawer* rightDrawer = nullptr;

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();

    static void clickTutorial();
    static void clickDifficulty();
    static void clickAudio();
    static void clickControls();
    static void clickThemes();
    static void clickCredits();
    static void clickBack();

private:
    engine::Routine poolAfterSlide();
    void poolWidgets();

    engine::RoutineId hiding_;
    bool showing_ = false;
};

} // namespace menus

#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "ui/Drawer.h"

namespace menus {

// The options screen ("OPTIONS"): the ways to the tutorial, difficulty, audio, controls, themes
// and credits, in two side drawers over the garden, and the accessibility choices along the bottom.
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
    // The accessibility choices, each a button that says its state and changes it.
    static inline engine::UiButton* marksButton = nullptr;
    static inline engine::UiButton* flashingButton = nullptr;
    static inline engine::UiButton* textSizeButton = nullptr;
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
    static void clickMarks();
    static void clickFlashing();
    static void clickTextSize();

private:
    engine::Routine poolAfterSlide();
    void poolWidgets();
    static void updateAccessibilityLabels();

    engine::RoutineId hiding_;
    bool showing_ = false;
};

} // namespace menus

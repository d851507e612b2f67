#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"

namespace puzzle {

// The difficulty screen ("DIFFICULTY", and "DIFFICULTY_TUTORIAL" as the first step into the
// tutorial): EASY, NORMAL or HARD, HARD once the best speed reaches 30.
class DifficultyMenu : public engine::Behaviour {
public:
    static inline DifficultyMenu* instance = nullptr;

    // The widget pointers start out null, so code that may run before they are filled must expect
    // null.
    static inline engine::UiButton* easyButton = nullptr;
    static inline engine::UiButton* normalButton = nullptr;
    static inline engine::UiButton* hardButton = nullptr;
    static inline engine::UiButton* backButton = nullptr;
    static inline engine::UiButton* continueTutorialButton = nullptr;
    static inline engine::UiText* easyText = nullptr;
    static inline engine::UiText* normalText = nullptr;
    static inline engine::UiText* hardText = nullptr;
    static inline engine::UiText* descriptionText = nullptr;
    static inline ui::Drawer* leftDrawer = nullptr;
    static inline ui::Drawer* rightDrawer = nullptr;
    static inline bool difficultyChanged = false;
    static inline bool isTutorial = false;

    void Awake() override;
    void OnDestroy() override;
    // A screen that changes shape places the description again.
    void Update() override;

    // Show() and ShowTutorial() differ only in the flag they pass on, false for the plain screen
    // and true for the tutorial's.
    static void Show() { Show(false); }
    static void ShowTutorial() { Show(true); }
    static void Show(bool setIsTutorial);
    static void Hide();

    static void clickEasy();
    static void clickNormal();
    static void clickHard();
    static void clickBack();
    static void continueTutorial();

private:
    static void clickToggle(int difficulty);
    static void updateRadioImages();
    static void updateDescriptionText();
    // Returns a Routine, so its work can be spread over several frames.
    engine::Routine poolAfterSlide();
    void poolWidgets();

    engine::RoutineId hiding_;
    bool showing_ = false;
    // Beside the chosen difficulty where there is room, else under the three choices.
    static void placeDescription();
    static inline float laidOutFor_ = 0;
};

} // namespace puzzle

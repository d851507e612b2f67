#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "puzzle/KeyBindingPanel.h"
#include "ui/Drawer.h"

#include <string>
#include <string_view>

namespace puzzle {

// The controls screen ("CONTROLS" from the options, "CONTROLS_PAUSE" from the pause screen,
// "CONTROLS_TUTORIAL" on the way into the tutorial): the live on-screen controls of one touch
// scheme over the well, changed by swiping sideways. On builds that read a keyboard it also
// shows the six key bindings and rebinds them.
class ControlsMenu : public engine::Behaviour {
public:
    static inline ControlsMenu* instance = nullptr;

    static inline engine::UiButton* backButton = nullptr;
    static inline engine::UiButton* advancedControlsButton = nullptr;
    static inline engine::UiButton* continueTutorialButton = nullptr;
    static inline engine::UiButton* keyboardButton = nullptr;
    static inline engine::UiText* controlsMenuText = nullptr;
    static inline int initialControlIndex = 0;
    static inline int controlItemIndex = 0;
    static inline engine::Vec2 initialTouchCoordinates{};
    static constexpr float horizontalSwipeDistance = 100;
    static inline bool isActive = false;
    static inline bool isSwiping = false;
    static inline bool controlsChanged = false;
    static inline std::string previousMenu;
    static inline ui::Drawer* leftDrawer = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void Show(std::string_view menuRoute);
    static void Hide();

    static void clickBack();
    static void clickAdvanced();
    static void continueTutorial();
    // Desktop: between the touch scheme and the key bindings.
    static void clickKeyboard();

    // The scheme's page: 0 "BALANCED", 1 "CLASSIC", 2 "MODERN".
    static void processSwipe(int direction);
    static std::string_view SchemeText(std::string_view scheme, bool modernUnlocked);
    static bool ShowsKeyboard() { return instance && instance->keys_.IsOpen(); }
    // A key row waits for its new key: that key is the binding's, not a command to the screens.
    static bool WaitsForKey() { return instance && instance->keys_.HoldsKeyboard(); }

private:
    static void setText();
    static void showSchemeControls();
    static void updateBackButton();
    void followSwipe();
    void openKeyboard();
    void closeKeyboard();
    engine::Routine poolAfterSlide();
    void poolDrawer();

    KeyBindingPanel keys_;
    engine::RoutineId hiding_;
};

} // namespace puzzle

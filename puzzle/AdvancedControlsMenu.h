#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"

#include <string>
#include <string_view>

namespace puzzle {

// The modern scheme's settings ("ADVANCED_CONTROLS", "ADVANCED_CONTROLS_PAUSE"): how far a finger
// travels per move and per turn, and the lock against half turns.
class AdvancedControlsMenu : public engine::Behaviour {
public:
    static inline AdvancedControlsMenu* instance = nullptr;

    static inline engine::UiButton* backButton = nullptr;
    static inline engine::UiSlider* horizontalSensitivitySlider = nullptr;
    static inline engine::UiSlider* verticalSensitivitySlider = nullptr;
    static inline engine::UiText* horizontalSensitivityText = nullptr;
    static inline engine::UiText* verticalSensitivityText = nullptr;
    static inline engine::UiButton* modernLockButton = nullptr;
    static inline engine::UiText* modernLockText = nullptr;
    static inline std::string previousMenu;
    // Anything changed since the screen opened: the preferences go to the server on leaving.
    static inline bool settingsChanged = false;

    void Awake() override;
    void OnDestroy() override;
    // A screen that changes shape fits the sensitivity lines again.
    void Update() override;

    static void Show(std::string_view menuRoute);
    static void Hide();

    static void clickBack();
    static void changeHorizontalSensitivity();
    static void changeVerticalSensitivity();
    static void toggleModernLock();
    static inline float laidOutFor_ = 0;
};

} // namespace puzzle

#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"

#include <string>
#include <string_view>

namespace themes {

// The audio screen ("AUDIO" from the options, "AUDIO_PAUSE" from the pause screen): music and
// sound volume sliders and mute; the preferences are saved on leaving when anything changed.
class AudioMenu : public engine::Behaviour {
public:
    static inline AudioMenu* instance = nullptr;

    static inline engine::UiButton* backButton = nullptr;
    static inline ui::Drawer* leftDrawer = nullptr;
    // Hide does nothing while this is null.
    static inline engine::UiSlider* musicVolumeSlider = nullptr;
    static inline engine::UiSlider* soundVolumeSlider = nullptr;
    static inline engine::UiText* musicText = nullptr;
    static inline engine::UiText* musicValueText = nullptr;
    static inline engine::UiText* soundText = nullptr;
    static inline engine::UiText* soundValueText = nullptr;
    static inline engine::UiText* muteText = nullptr;
    static inline engine::UiButton* muteButton = nullptr;
    // Raised by the three change callbacks; Show clears it once the controls are filled, and Hide
    // after any saving.
    static inline bool audioChanged = false;
    // Route passed to the last Show, kept as a copy for clickBack to compare.
    static inline std::string previousMenu;

    void Awake() override;
    void OnDestroy() override;
    // A screen that changes shape lays the rows out again.
    void Update() override;

    static void Show(std::string_view menuRoute);
    static void Hide();

    static void changeMusicVolume();
    static void changeSoundVolume();
    static void toggleMute();
    static void clickBack();

private:
    static engine::UiText* label(std::string_view key, float x, float y, float width,
                                 engine::TextAlignment alignment);
    static void showMuteBox();
    engine::Routine poolAfterSlide();
    void poolDrawer();
    // Label, slider and value side by side where they fit; on a narrow screen each label stands
    // over its slider.
    static void layOut();
    static inline float laidOutFor_ = 0;

    // The pooling wait started by the last Hide; Show stops it if it is still running.
    engine::RoutineId hiding_;
};

} // namespace themes

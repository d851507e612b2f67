/*
 * Builds, lays out and tears down the audio screen: two volume sliders with their number labels, a
 * mute checkbox and a back button in a drawer. Show fills the widgets from the stored settings,
 * the callbacks pass changes to AudioManager and set audioChanged, and Hide saves the preferences
 * when that flag is set. The widget pointers are static and shared by all these steps, and
 * musicVolumeSlider also serves as the sign that the screen is open. The back button and the
 * drawer outlive the other widgets in Hide until a routine pools them after the slide.
 */
#include "themes/AudioMenu.h"

#include "engine/Device.h"
#include "engine/Store.h"
#include "engine/UiRect.h"
#include "online/PreferenceManager.h"
#include "shell/MenuManager.h"
#include "themes/AudioManager.h"
#include "themes/MenuBack.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <cmath>

namespace themes {

using engine::Store;
using engine::TextAlignment;
using ui::ButtonManager;

void AudioMenu::Awake() {
    instance = this;
    audioChanged = false;
    previousMenu.clear();
}

void AudioMenu::OnDestroy() {
    // A menu destroyed after another one's Awake has taken over instance must leave the shared
    // pointers alone, since they now serve the newer menu.
    if (instance != this) return;
    instance = nullptr;
    backButton = muteButton = nullptr;
    leftDrawer = nullptr;
    musicVolumeSlider = soundVolumeSlider = nullptr;
    musicText = musicValueText = soundText = soundValueText = muteText = nullptr;
}

// Creates one text of a row, 50 high and placed from the centre. The positions Show passes are
// provisional, because layOut places every row again before Show ends.
engine::UiText* AudioMenu::label(std::string_view key, float x, float y, float width,
                                 TextAlignment alignment) {
    return ui::TextManager::CreateText(key, {x, y}, {width, 50}, alignment, "CENTER", 36, true);
}

void AudioMenu::Show(std::string_view menuRoute) {
    if (!instance) return;
    AudioMenu& self = *instance;
    // The waiting routine would otherwise wake later and pool the back button and drawer created
    // below, because old and new ones share the same static pointers.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolDrawer();
    }
    previousMenu.assign(menuRoute);
    backButton = ButtonManager::CreateButton("audioMenuClose", "MAIN MENU", 25, -25, 200, 80, "BACK_BUTTON",
                                             24, "UL", true, clickBack);
    musicText = label("audioMenuMusicText", -250, 100, 150, TextAlignment::MiddleRight);
    musicText->SetText("Music");
    musicVolumeSlider =
        ui::SliderManager::CreateHorizontalSlider("audioMenuMusicVolumeSlider", 0, 100, 250, 25, "CENTER",
                                                  changeMusicVolume, 0, 10, Store::GetInt("music_volume"));
    musicValueText = label("audioMenuMusicValueText", 250, 100, 100, TextAlignment::MiddleLeft);
    soundText = label("audioMenuSoundText", -250, 0, 150, TextAlignment::MiddleRight);
    soundText->SetText("Sound");
    soundVolumeSlider =
        ui::SliderManager::CreateHorizontalSlider("audioMenuSoundVolumeSlider", 0, 0, 250, 25, "CENTER",
                                                  changeSoundVolume, 0, 10, Store::GetInt("sound_volume"));
    soundValueText = label("audioMenuSoundValueText", 250, 0, 100, TextAlignment::MiddleLeft);
    muteText = label("audioMenuMuteText", -250, -100, 150, TextAlignment::MiddleRight);
    muteText->SetText("Mute");
    muteButton = ButtonManager::CreateButton("audioMenuMuteButton", "", -50, -100, 70, 70, "ICON", 24,
                                             "CENTER", true, toggleMute);

    // Set without notifying, so that showing the stored levels does not run the callbacks, which
    // would mark a change and play the sample sound.
    musicVolumeSlider->SetValueWithoutNotify(static_cast<float>(Store::GetInt("music_volume")));
    soundVolumeSlider->SetValueWithoutNotify(static_cast<float>(Store::GetInt("sound_volume")));
    musicValueText->SetText(std::to_string(static_cast<int>(musicVolumeSlider->value())));
    soundValueText->SetText(std::to_string(static_cast<int>(soundVolumeSlider->value())));
    showMuteBox();
    layOut();
    if (ButtonManager::ButtonExists("optionsMenuClose"))
        if (engine::UiText* text = ButtonManager::GetButtonText("optionsMenuClose")) text->SetText("OPTIONS");
    // Cleared after the widgets are filled, so that nothing done while building them makes Hide
    // save the preferences.
    audioChanged = false;

    ui::CameraManager::SetScreen("BLANK");
    ui::CameraManager::ShowScreen();
    leftDrawer = ui::DrawerManager::CreateDrawer("audioMenuLeftDrawer", {0, 0}, 150, 620, {0, 0, 0, 0}, "LL",
                                                 "HORIZONTAL");
    leftDrawer->AddChild(backButton);
    leftDrawer->Open();
}

namespace {
// The side-by-side rows reach from the labels' left edge to the values' right edge.
constexpr float kRowsWidth = 650;

float CanvasWidth() {
    return ui::CanvasSizeFor(static_cast<float>(engine::Device::ScreenWidth()),
                             static_cast<float>(engine::Device::ScreenHeight()))
        .x;
}

// Skips a null widget or one without a UiRect, so layOut can pass its pointers without checking
// them first.
void place(engine::Component* widget, ui::Vec2 position, ui::Vec2 size) {
    if (!widget) return;
    if (auto* box = widget->gameObject().GetComponent<engine::UiRect>())
        ui::ApplyPlacement(*box, ui::PlaceByAnchor("CENTER", position, size, 0));
}
} // namespace

void AudioMenu::Update() {
    // Comparing floats exactly works here: both sides come from CanvasWidth, which gives the same
    // result for the same screen size. A null slider means there are no rows to lay out.
    if (musicVolumeSlider && CanvasWidth() != laidOutFor_) layOut();
}

void AudioMenu::layOut() {
    laidOutFor_ = CanvasWidth();
    const bool narrow = laidOutFor_ < kRowsWidth;
    struct Row {
        engine::UiText* label;
        engine::Component* control;
        engine::UiText* value;
        float y;
    };
    // On a narrow screen a label sits 50 above its slider. The music label is then at 150 over a
    // slider at 100, and the sound row, lowered to -20, has its label at 30, which leaves 70
    // between the music slider and the sound label.
    const Row rows[] = {{musicText, musicVolumeSlider, musicValueText, 100.0f},
                        {soundText, soundVolumeSlider, soundValueText, narrow ? -20.0f : 0.0f}};
    for (const Row& row : rows) {
        if (narrow) {
            place(row.label, {0, row.y + 50}, {300, 50});
            if (row.label) row.label->alignment = TextAlignment::MiddleCenter;
            place(row.control, {-40, row.y}, {200, 25});
            place(row.value, {130, row.y}, {60, 50});
        } else {
            place(row.label, {-250, row.y}, {150, 50});
            if (row.label) row.label->alignment = TextAlignment::MiddleRight;
            place(row.control, {0, row.y}, {250, 25});
            place(row.value, {250, row.y}, {100, 50});
        }
    }
    const float muteY = narrow ? -130.0f : -100.0f;
    place(muteText, {narrow ? -75.0f : -250.0f, muteY}, {150, 50});
    place(muteButton, {narrow ? 50.0f : -50.0f, muteY}, {70, 70});
}

void AudioMenu::showMuteBox() {
    ButtonManager::UpdateButtonImage("audioMenuMuteButton",
                                     Store::GetInt("mute") == 1 ? "checkbox_checked" : "checkbox_unchecked");
}

void AudioMenu::changeMusicVolume() {
    if (!musicVolumeSlider) return;
    // The callback gets no argument and reads the slider itself. Rounding down turns 7.8 into 7,
    // so AudioManager and the label get the same whole number.
    const int value = static_cast<int>(std::floor(musicVolumeSlider->value()));
    AudioManager::UpdateMusicVolume(value);
    if (musicValueText) musicValueText->SetText(std::to_string(value));
    audioChanged = true;
}

void AudioMenu::changeSoundVolume() {
    if (!soundVolumeSlider) return;
    const int value = static_cast<int>(std::floor(soundVolumeSlider->value()));
    AudioManager::UpdateSoundVolume(value);
    // A sample at the new level.
    AudioManager::PlayBlockSound("BREAK");
    if (soundValueText) soundValueText->SetText(std::to_string(value));
    audioChanged = true;
}

void AudioMenu::toggleMute() {
    // Any stored value other than 1 counts as not muted, so 0 leads to SetMute(true) and 1 to
    // SetMute(false). The box is drawn from the stored value, which is why it is refreshed after
    // this call.
    AudioManager::SetMute(Store::GetInt("mute") != 1);
    showMuteBox();
    audioChanged = true;
}

void AudioMenu::clickBack() {
    if (previousMenu == "PAUSE")
        shell::MenuManager::ShowMenu("PAUSE");
    else
        ShowBackRoute("OPTIONS");
}

void AudioMenu::Hide() {
    // A call while the screen is closed finds no music slider and returns, so nothing is saved and
    // no second routine is started.
    if (!instance || !musicVolumeSlider) return;
    AudioMenu& self = *instance;
    if (leftDrawer) leftDrawer->Close();
    if (audioChanged) online::PreferenceManager::SavePreferences();
    audioChanged = false;
    musicVolumeSlider = ui::SliderManager::DestroyAndPool(musicVolumeSlider);
    soundVolumeSlider = ui::SliderManager::DestroyAndPool(soundVolumeSlider);
    muteButton = ButtonManager::DestroyAndPool(muteButton);
    for (engine::UiText** text : {&musicText, &musicValueText, &soundText, &soundValueText, &muteText})
        *text = ui::TextManager::DestroyAndPool(*text);
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine AudioMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolDrawer();
}

// Runs from the routine once the slide time has passed, or directly from Show when the menu is
// opened again sooner.
void AudioMenu::poolDrawer() {
    backButton = ButtonManager::DestroyAndPool(backButton);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

} // namespace themes

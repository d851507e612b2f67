/*
 * Builds, runs and tears down a settings screen whose widgets are static pointers shared by all
 * the methods. Show creates the back button and, for schemes other than BALANCED and CLASSIC, two
 * sliders, their text lines and a lock box. The widget callbacks write each change straight to the
 * Store, refresh the text on screen and raise settingsChanged. Hide pools the widgets and saves
 * the preferences if that flag is up. Update only refits the two text lines when the canvas width
 * changes.
 */
#include "puzzle/AdvancedControlsMenu.h"

#include "engine/Device.h"
#include "engine/Store.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "online/PreferenceManager.h"
#include "puzzle/BlockControlManager.h"
#include "shell/MenuManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"

#include <algorithm>
#include <cmath>

namespace puzzle {

using engine::Store;
using engine::TextAlignment;
using ui::ButtonManager;

namespace {
engine::UiText* label(std::string_view key, engine::Vec2 position, engine::Vec2 size,
                      TextAlignment alignment) {
    return ui::TextManager::CreateText(key, position, size, alignment, "CENTER", 30, true);
}

float CanvasWidth() {
    return ui::CanvasSizeFor(static_cast<float>(engine::Device::ScreenWidth()),
                             static_cast<float>(engine::Device::ScreenHeight()))
        .x;
}

// A sensitivity line stays on one line inside the screen: on a narrow one it is written smaller.
constexpr float kLineWidth = 400, kLineMargin = 20;
constexpr int kLineFont = 30, kSmallestLineFont = 18;
// Starts from the full width and font size on each call, so a line made smaller on a narrow screen
// can grow back on a wide one. With a canvas 360 wide the box becomes min(400, 340) = 340; with
// 800 it stays 400.
void showLine(engine::UiText* text, const std::string& line) {
    if (!text) return;
    if (engine::UiRect* box = text->rect())
        box->sizeDelta.x = std::min(kLineWidth, CanvasWidth() - kLineMargin);
    text->fontSize = kLineFont;
    text->SetText(line);
    // The font goes 30, 28, 26 and so on until the text fits one line or reaches 18, where it may
    // still wrap. The text is set again at each size before the line count is read.
    while (text->lineCount() > 1 && text->fontSize > kSmallestLineFont) {
        text->fontSize -= 2;
        text->SetText(line);
    }
}

// Sliders hold floats while the Store keeps whole numbers, so the value is rounded down: 49.9 is
// stored and shown as 49, and 100 needs the slider at its very end.
int sliderValue(const engine::UiSlider* slider) {
    return static_cast<int>(std::floor(slider->value()));
}
} // namespace

void AdvancedControlsMenu::Awake() {
    instance = this;
    // The route and the flag are static and outlive the object, so a new menu must clear what an
    // earlier one left.
    previousMenu.clear();
    settingsChanged = false;
}

void AdvancedControlsMenu::OnDestroy() {
    // If another menu has already taken over the instance, the static pointers belong to it and
    // must not be cleared here.
    if (instance != this) return;
    instance = nullptr;
    backButton = modernLockButton = nullptr;
    horizontalSensitivitySlider = verticalSensitivitySlider = nullptr;
    horizontalSensitivityText = verticalSensitivityText = modernLockText = nullptr;
}

void AdvancedControlsMenu::Show(std::string_view menuRoute) {
    // Needs both this menu and the control manager, whose scheme decides which widgets are built;
    // without either, nothing is created and backButton stays as it was.
    if (!instance || !BlockControlManager::instance) return;
    backButton = ButtonManager::CreateButton("advancedControlsClose", "MAIN MENU", 25, -25, 200, 80,
                                             "BACK_BUTTON", 24, "UL", true, clickBack);
    previousMenu.assign(menuRoute);
    settingsChanged = false;
    // The touch controls are shown along with the settings, except for the pause control.
    BlockControlManager::ShowControlButtonsHidePause();
    const std::string_view scheme = BlockControlManager::instance->controlScheme;
    // BALANCED and CLASSIC get the back button alone. The slider and text pointers are then not
    // set here, which is why the callbacks and Update test them before use.
    if (scheme != "BALANCED" && scheme != "CLASSIC") {
        const int horizontal = Store::GetInt("modern_horizontal_sensitivity");
        const int vertical = Store::GetInt("modern_vertical_sensitivity");
        horizontalSensitivitySlider = ui::SliderManager::CreateHorizontalSlider(
            "advancedControlsMenuHorizontalSensitivitySlider", 0, 100, 250, 25, "CENTER",
            changeHorizontalSensitivity, 0, 100, horizontal);
        verticalSensitivitySlider = ui::SliderManager::CreateHorizontalSlider(
            "advancedControlsMenuVerticalSensitivitySlider", 0, 0, 250, 25, "CENTER",
            changeVerticalSensitivity, 0, 100, vertical);
        // Sets the handles to the stored values without running the change callbacks, which would
        // write to the Store and mark the settings as changed by merely opening the screen.
        horizontalSensitivitySlider->SetValueWithoutNotify(static_cast<float>(horizontal));
        verticalSensitivitySlider->SetValueWithoutNotify(static_cast<float>(vertical));
        horizontalSensitivityText = label("advancedControlsMenuHorizontalSensitivityText", {0, 60}, {400, 50},
                                          TextAlignment::UpperCenter);
        showLine(horizontalSensitivityText, "MOVE SENSITIVITY: " + std::to_string(horizontal));
        verticalSensitivityText = label("advancedControlsMenuVerticalSensitivityText", {0, -40}, {400, 50},
                                        TextAlignment::UpperCenter);
        showLine(verticalSensitivityText, "ROTATE SENSITIVITY: " + std::to_string(vertical));
        // The label and its check box share one key, one in each registry.
        modernLockText =
            label("advancedControlsMenuModernLock", {-60, -140}, {150, 50}, TextAlignment::MiddleRight);
        modernLockText->SetText("180 LOCK");
        modernLockButton = ButtonManager::CreateButton(
            "advancedControlsMenuModernLock", Store::GetInt("modern_lock") == 1 ? "X" : "", 50, -140, 50, 50,
            "DEFAULT", 24, "CENTER", true, toggleModernLock);
        // A box the X stands in, as the audio screen's mute box, and as white: the style's grey
        // leaves the box all but invisible on the black screen.
        ButtonManager::UpdateButtonImage("advancedControlsMenuModernLock", "checkbox_unchecked");
        if (auto* box = modernLockButton->gameObject().GetComponent<engine::UiImage>())
            box->color = engine::Color::White();
    }
    ui::CameraManager::FadeInScreen();
}

void AdvancedControlsMenu::Update() {
    // The horizontal line stands for the whole set, as Show makes both lines together. Otherwise
    // the work is done only when the width differs from the last one fitted, so most frames end
    // here.
    if (!horizontalSensitivityText || CanvasWidth() == laidOutFor_) return;
    laidOutFor_ = CanvasWidth();
    // Each line is copied out of its text object first, because showLine sets it on that same
    // object, possibly several times.
    for (engine::UiText* text : {horizontalSensitivityText, verticalSensitivityText})
        if (text) showLine(text, std::string(text->text()));
}

// Runs when the slider moves. The value is stored at once, so leaving the screen has only the
// preferences left to save.
void AdvancedControlsMenu::changeHorizontalSensitivity() {
    if (!horizontalSensitivitySlider) return;
    const int value = sliderValue(horizontalSensitivitySlider);
    Store::SetInt("modern_horizontal_sensitivity", value);
    if (horizontalSensitivityText)
        showLine(horizontalSensitivityText, "MOVE SENSITIVITY: " + std::to_string(value));
    settingsChanged = true;
}

void AdvancedControlsMenu::changeVerticalSensitivity() {
    if (!verticalSensitivitySlider) return;
    const int value = sliderValue(verticalSensitivitySlider);
    Store::SetInt("modern_vertical_sensitivity", value);
    if (verticalSensitivityText)
        showLine(verticalSensitivityText, "ROTATE SENSITIVITY: " + std::to_string(value));
    settingsChanged = true;
}

void AdvancedControlsMenu::toggleModernLock() {
    // The Store holds the state of the lock, not the box: 1 is locked and anything else counts as
    // unlocked. A stored 1 therefore becomes 0 and the X is removed.
    const bool locked = Store::GetInt("modern_lock") == 1;
    Store::SetInt("modern_lock", locked ? 0 : 1);
    if (engine::UiText* text = ButtonManager::GetButtonText("advancedControlsMenuModernLock"))
        text->SetText(locked ? "" : "X");
    settingsChanged = true;
}

// Only chooses the next menu: a screen opened with the route PAUSE goes back to CONTROLS_PAUSE,
// any other to CONTROLS. Pooling the widgets and saving are left to Hide.
void AdvancedControlsMenu::clickBack() {
    shell::MenuManager::ShowMenu(previousMenu == "PAUSE" ? "CONTROLS_PAUSE" : "CONTROLS");
}

void AdvancedControlsMenu::Hide() {
    // The back button is made in every scheme, so it marks the screen as open. Without it there is
    // nothing to pool, save or fade.
    if (!instance || !backButton) return;
    backButton = ButtonManager::DestroyAndPool(backButton);
    if (BlockControlManager::instance) BlockControlManager::HideControlButtons();
    horizontalSensitivitySlider = ui::SliderManager::DestroyAndPool(horizontalSensitivitySlider);
    verticalSensitivitySlider = ui::SliderManager::DestroyAndPool(verticalSensitivitySlider);
    horizontalSensitivityText = ui::TextManager::DestroyAndPool(horizontalSensitivityText);
    verticalSensitivityText = ui::TextManager::DestroyAndPool(verticalSensitivityText);
    modernLockText = ui::TextManager::DestroyAndPool(modernLockText);
    modernLockButton = ButtonManager::DestroyAndPool(modernLockButton);
    // The sensitivities and the lock belong to the synced preferences too.
    if (settingsChanged) online::PreferenceManager::SavePreferences();
    // Lowered after the save so that the same changes are not saved again by a later visit.
    settingsChanged = false;
    ui::CameraManager::FadeOutScreen();
}

} // namespace puzzle

/*
 * Runs the options screen: icons in a left and a right drawer that lead to other menus, and three
 * buttons that change accessibility settings on the spot. The settings live in
 * AccessibilityOptions; each of those clicks writes the new value there and then rewrites the
 * labels from it. Show creates the widgets and opens the drawers, while Hide closes the drawers
 * and leaves the pooling to a routine that runs after the slide. The widget pointers are static,
 * so a Show during that wait must stop the routine and pool the old widgets before it creates new
 * ones.
 */
#include "menus/OptionsMenu.h"

#include "puzzle/AccessibilityOptions.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"

#include <iterator>
#include <string>

namespace menus {

using shell::MenuManager;
using ui::ButtonManager;

void OptionsMenu::Awake() {
    instance = this;
}

void OptionsMenu::OnDestroy() {
    // Only the current instance clears the shared pointers; if another has taken over in Awake,
    // they belong to that one.
    if (instance != this) return;
    instance = nullptr;
    backButton = tutorialButton = difficultyButton = audioButton = controlsButton = themesButton =
        creditsButton = marksButton = flashingButton = textSizeButton = nullptr;
    leftDrawer = rightDrawer = nullptr;
}

void OptionsMenu::Show() {
    if (!instance) return;
    OptionsMenu& self = *instance;
    // The routine still waiting from the last Hide would pool whatever the static pointers hold
    // when it wakes, which by then would be the new widgets. It is stopped and the old widgets go
    // back first.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    self.showing_ = true;
    ui::CameraManager::SetScreen("FLOWER");
    backButton = ButtonManager::CreateButton("optionsMenuClose", "MAIN MENU", 25, -25, 200, 80, "BACK_BUTTON",
                                             24, "UL", true, clickBack);
    tutorialButton = ButtonManager::CreateMenuIcon("optionsMenuTutorial", "TUTORIAL", "home_icon", "RIGHT", 4,
                                                   true, clickTutorial);
    difficultyButton = ButtonManager::CreateMenuIcon("optionsMenuDifficulty", "DIFFICULTY", "difficulty_icon",
                                                     "RIGHT", 3, true, clickDifficulty);
    // The label is looked up by the button's key and may be missing, hence the check; it is
    // written at size 18, as is the controls label below.
    if (engine::UiText* label = ButtonManager::GetButtonText("optionsMenuDifficulty")) label->fontSize = 18;
    audioButton = ButtonManager::CreateMenuIcon("optionsMenuAudio", "AUDIO", "audio_icon", "RIGHT", 2, true,
                                                clickAudio);
    controlsButton = ButtonManager::CreateMenuIcon("optionsMenuControls", "CONTROLS", "controls_icon",
                                                   "RIGHT", 1, true, clickControls);
    if (engine::UiText* label = ButtonManager::GetButtonText("optionsMenuControls")) label->fontSize = 18;
    // The only way into the theme store: without it a theme unlocked by score could never be chosen.
    themesButton = ButtonManager::CreateMenuIcon("optionsMenuThemes", "THEMES", "brush_icon", "RIGHT", 0,
                                                 true, clickThemes);
    creditsButton = ButtonManager::CreateMenuIcon("optionsMenuCredits", "CREDITS", "star_icon", "LEFT", 0,
                                                  true, clickCredits);
    const engine::Color clear(0, 0, 0, 0);
    leftDrawer =
        ui::DrawerManager::CreateDrawer("optionsMenuLeftDrawer", {0, 0}, 150, 620, clear, "LL", "HORIZONTAL");
    leftDrawer->AddChild(creditsButton);
    leftDrawer->AddChild(backButton);
    leftDrawer->Open();
    rightDrawer = ui::DrawerManager::CreateDrawer("optionsMenuRightDrawer", {0, 0}, 150, 620, clear, "LR",
                                                  "HORIZONTAL");
    // The order of this list is only the order of adding; an icon's place on the right side was
    // already set by the number given to CreateMenuIcon.
    for (engine::UiButton* icon :
         {tutorialButton, audioButton, controlsButton, themesButton, difficultyButton})
        rightDrawer->AddChild(icon);
    rightDrawer->Open();
    // This button and the two after it belong to no drawer, so they do not slide; they stay where
    // they are until poolWidgets takes them. They start with empty text, which
    // updateAccessibilityLabels fills in once all three exist.
    marksButton = ButtonManager::CreateButton("optionsMenuMarks", "", 0, 190, 260, 64, "DEFAULT", 20, "LC",
                                              true, clickMarks);
    flashingButton = ButtonManager::CreateButton("optionsMenuFlashing", "", 0, 110, 260, 64, "DEFAULT", 20,
                                                 "LC", true, clickFlashing);
    textSizeButton = ButtonManager::CreateButton("optionsMenuTextSize", "", 0, 30, 260, 64, "DEFAULT", 20,
                                                 "LC", true, clickTextSize);
    updateAccessibilityLabels();
}

// Writes all three labels from the current settings, so each click handler can call it without
// saying which setting changed.
void OptionsMenu::updateAccessibilityLabels() {
    using puzzle::AccessibilityOptions;
    auto label = [](std::string_view key, const std::string& text) {
        // A button without a text is passed over.
        if (engine::UiText* shown = ButtonManager::GetButtonText(key)) shown->SetText(text);
    };
    label("optionsMenuMarks",
          AccessibilityOptions::ColorblindMarks() ? "SHAPE MARKS: ON" : "SHAPE MARKS: OFF");
    label("optionsMenuFlashing",
          AccessibilityOptions::ReducedFlashing() ? "FLASHING: REDUCED" : "FLASHING: FULL");
    label("optionsMenuTextSize", "GAME TEXT: " + std::to_string(AccessibilityOptions::TextSize()) + "%");
}

// Flips the stored setting first and refreshes afterwards, since the label is read back from
// AccessibilityOptions.
void OptionsMenu::clickMarks() {
    puzzle::AccessibilityOptions::SetColorblindMarks(!puzzle::AccessibilityOptions::ColorblindMarks());
    updateAccessibilityLabels();
}

void OptionsMenu::clickFlashing() {
    puzzle::AccessibilityOptions::SetReducedFlashing(!puzzle::AccessibilityOptions::ReducedFlashing());
    updateAccessibilityLabels();
}

void OptionsMenu::clickTextSize() {
    // Round the offered sizes: 100, 125, 150, then 100 again.
    using puzzle::AccessibilityOptions;
    const int current = AccessibilityOptions::TextSize();
    // Starting from the first size covers both the wrap from the last one and a current size that
    // is not in the list.
    int next = AccessibilityOptions::kTextSizes[0];
    // The bound stops one short of the end so that i + 1 stays inside the array. With 125 the
    // match at i = 1 gives 150; with 150 nothing matches and next stays 100.
    for (std::size_t i = 0; i + 1 < std::size(AccessibilityOptions::kTextSizes); ++i)
        if (AccessibilityOptions::kTextSizes[i] == current) next = AccessibilityOptions::kTextSizes[i + 1];
    AccessibilityOptions::SetTextSize(next);
    updateAccessibilityLabels();
}

void OptionsMenu::Hide() {
    if (!instance || !instance->showing_) return; // the router may hide it twice
    OptionsMenu& self = *instance;
    self.showing_ = false;
    if (leftDrawer) leftDrawer->Close();
    if (rightDrawer) rightDrawer->Close();
    // Keeps the id so that Show can tell whether the widgets are still waiting to be pooled.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

// The wait lasts as long as a drawer's default move, so the icons are not taken away while they
// are still sliding out.
engine::Routine OptionsMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void OptionsMenu::poolWidgets() {
    // The list holds the addresses of the static pointers, so that each one is replaced by what
    // DestroyAndPool returns and keeps no hold on a pooled button. A button added to Show needs an
    // entry here and in OnDestroy.
    for (engine::UiButton** button :
         {&backButton, &tutorialButton, &difficultyButton, &audioButton, &controlsButton, &themesButton,
          &creditsButton, &marksButton, &flashingButton, &textSizeButton})
        *button = ButtonManager::DestroyAndPool(*button);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
    rightDrawer = ui::DrawerManager::DestroyAndPool(rightDrawer);
}

// This and the handlers below only name the next menu; taking this screen down is left to Hide,
// which the menu router calls.
void OptionsMenu::clickTutorial() {
    MenuManager::ShowMenu("DIFFICULTY_TUTORIAL");
}
void OptionsMenu::clickDifficulty() {
    MenuManager::ShowMenu("DIFFICULTY");
}
void OptionsMenu::clickAudio() {
    MenuManager::ShowMenu("AUDIO");
}
void OptionsMenu::clickControls() {
    MenuManager::ShowMenu("CONTROLS");
}
void OptionsMenu::clickThemes() {
    MenuManager::ShowMenu("STORE");
}
void OptionsMenu::clickCredits() {
    MenuManager::ShowMenu("CREDITS");
}
void OptionsMenu::clickBack() {
    MenuManager::ShowMenu("START");
}

} // namespace menus

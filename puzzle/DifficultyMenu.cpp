/*
 * Builds the difficulty screen from pooled widgets, applies a choice at once and saves it when the
 * screen closes. An accepted click goes through clickToggle, which sets the difficulty in
 * GameManager and then redraws the radio images and the description from it. Hide slides the
 * drawers out and starts a routine that pools their widgets after the slide; a Show that comes
 * sooner ends that routine and pools them itself. The widget pointers are static, so the static
 * click handlers can reach them.
 */
#include "puzzle/DifficultyMenu.h"

#include "engine/Device.h"
#include "engine/UiRect.h"
#include "online/PreferenceManager.h"
#include "puzzle/GameManager.h"
#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/TextManager.h"
#include "ui/ToolkitHooks.h"
#include "ui/WidgetBox.h"

namespace puzzle {

using engine::TextAlignment;
using ui::ButtonManager;

namespace {
// Without a GameManager the screen reads as NORMAL.
int currentDifficulty() {
    return GameManager::instance ? GameManager::difficulty() : 2;
}

engine::UiButton* radioButton(std::string_view key, float y, ButtonManager::Action action) {
    return ButtonManager::CreateButton(key, "", -50, y, 70, 70, "ICON", 24, "MR", true, std::move(action));
}

engine::UiText* radioLabel(std::string_view key, float y, std::string_view text) {
    engine::UiText* label =
        ui::TextManager::CreateText(key, {-140, y}, {200, 50}, TextAlignment::MiddleRight, "MR", 36, true);
    label->SetText(text);
    return label;
}
} // namespace

void DifficultyMenu::Awake() {
    instance = this;
    difficultyChanged = isTutorial = false;
}

// The widget pointers are static and outlive the object, so they are cleared here. If another
// object has taken over instance since, they belong to it and stay as they are.
void DifficultyMenu::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    easyButton = normalButton = hardButton = backButton = continueTutorialButton = nullptr;
    easyText = normalText = hardText = descriptionText = nullptr;
    leftDrawer = rightDrawer = nullptr;
}

void DifficultyMenu::Show(bool setIsTutorial) {
    if (!instance) return;
    DifficultyMenu& self = *instance;
    // The last Hide is still sliding out. Its routine must stop first, or it would wake later and
    // pool the widgets made below; the old ones go back now because their pointers are about to be
    // overwritten.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    self.showing_ = true;
    ui::CameraManager::FadeInScreen();
    difficultyChanged = false;
    isTutorial = setIsTutorial;
    easyButton = radioButton("difficultyEasyButton", 100, clickEasy);
    normalButton = radioButton("difficultyNormalButton", 0, clickNormal);
    hardButton = radioButton("difficultyHardButton", -100, clickHard);
    // The lock is only a picture: clickHard does the refusing.
    if (!shell::UnlockManager::IsUnlocked("HARD"))
        ButtonManager::AddBadgeToButton("difficultyHardButton", "lock_icon", -170, -10, 50, 50, "UL");
    easyText = radioLabel("difficultyEasyText", 100, "EASY");
    normalText = radioLabel("difficultyNormalText", 0, "NORMAL");
    hardText = radioLabel("difficultyHardText", -100, "HARD");
    descriptionText = ui::TextManager::CreateText("difficultyDescriptionText", {-350, 100}, {500, 100},
                                                  TextAlignment::MiddleRight, "MR", 30, true);
    updateRadioImages();
    updateDescriptionText();
    if (isTutorial) {
        continueTutorialButton =
            ButtonManager::CreateButton("difficultyContinueTutorialButton", "CONTINUE", -25, -25, 250, 80,
                                        "DEFAULT", 24, "UR", true, continueTutorial);
        ButtonManager::AddImageToButton("difficultyContinueTutorialButton", "move_right_icon", 0, 0, 80, 80,
                                        "MR");
    }
    // The way into the tutorial can be left too, back to the options.
    backButton = ButtonManager::CreateButton("difficultyMenuClose", "MAIN MENU", 25, -25, 200, 80,
                                             "BACK_BUTTON", 24, "UL", true, clickBack);
    const engine::Color clear(0, 0, 0, 0);
    leftDrawer =
        ui::DrawerManager::CreateDrawer("flowerMenuLeftDrawer", {0, 0}, 150, 620, clear, "LL", "HORIZONTAL");
    if (backButton) leftDrawer->AddChild(backButton);
    leftDrawer->Open();
    rightDrawer =
        ui::DrawerManager::CreateDrawer("flowerMenuRightDrawer", {0, 0}, 350, 620, clear, "LR", "HORIZONTAL");
    for (engine::UiButton* button : {easyButton, normalButton, hardButton})
        rightDrawer->AddChild(button);
    for (engine::UiText* text : {easyText, normalText, hardText})
        rightDrawer->AddChild(text);
    rightDrawer->Open();
}

// Checks the one button whose number matches: difficulty 2 is keys[1], the NORMAL button. A button
// that does not exist is skipped.
void DifficultyMenu::updateRadioImages() {
    const int difficulty = currentDifficulty();
    const char* keys[] = {"difficultyEasyButton", "difficultyNormalButton", "difficultyHardButton"};
    for (int d = 1; d <= 3; ++d)
        if (ButtonManager::ButtonExists(keys[d - 1]))
            ButtonManager::UpdateButtonImage(keys[d - 1], difficulty == d ? "radio_button_checked"
                                                                          : "radio_button_unchecked");
}

void DifficultyMenu::updateDescriptionText() {
    if (!descriptionText) return;
    engine::UiRect* box = descriptionText->rect();
    // The heights 100, 0 and -100 are those of the three radio buttons in Show. They have to be
    // set before placeDescription, which reads the height back from the box.
    switch (currentDifficulty()) {
    case 1:
        descriptionText->SetText("Speed up every 15 drops");
        box->anchoredPosition.y = 100;
        break;
    case 2:
        descriptionText->SetText("Speed up every 10 drops");
        box->anchoredPosition.y = 0;
        break;
    case 3:
        descriptionText->SetText("Speed up every 5 drops");
        box->anchoredPosition.y = -100;
        break;
    default:
        descriptionText->SetText("ERROR");
    }
    placeDescription();
}

namespace {
// Beside the choices the description needs this much canvas; a narrower screen shows it under them.
constexpr float kWideEnough = 720;

float CanvasWidth() {
    return ui::CanvasSizeFor(static_cast<float>(engine::Device::ScreenWidth()),
                             static_cast<float>(engine::Device::ScreenHeight()))
        .x;
}
} // namespace

// Records the width it laid out for, which Update compares with the current one. The wide layout
// keeps the height found in the box, but the narrow one asks for -200 instead, so Update goes
// through updateDescriptionText, which sets the row's height again first.
void DifficultyMenu::placeDescription() {
    laidOutFor_ = CanvasWidth();
    engine::UiRect* box = descriptionText ? descriptionText->rect() : nullptr;
    if (!box) return;
    const float y = box->anchoredPosition.y;
    // At exactly 720 the text still goes beside the choices. On a canvas of 600 it is centred and
    // 580 wide.
    if (laidOutFor_ >= kWideEnough) {
        ui::ApplyPlacement(*box,
                           ui::PlaceByAnchor("MR", {-350, y}, {500, 100}, ui::TextManager::gutterOffset()));
        descriptionText->alignment = TextAlignment::MiddleRight;
    } else {
        ui::ApplyPlacement(*box, ui::PlaceByAnchor("CENTER", {0, -200}, {laidOutFor_ - 20, 100}, 0));
        descriptionText->alignment = TextAlignment::MiddleCenter;
    }
}

void DifficultyMenu::Update() {
    if (descriptionText && CanvasWidth() != laidOutFor_) updateDescriptionText();
}

// The difficulty is set first because both redraws read it back from GameManager. Picking the
// current choice again also counts as a change, so Hide saves then too.
void DifficultyMenu::clickToggle(int difficulty) {
    GameManager::SetDifficulty(difficulty);
    updateRadioImages();
    difficultyChanged = true;
    updateDescriptionText();
}

void DifficultyMenu::clickEasy() {
    clickToggle(1);
}

void DifficultyMenu::clickNormal() {
    clickToggle(2);
}

void DifficultyMenu::clickHard() {
    if (shell::UnlockManager::IsUnlocked("HARD"))
        clickToggle(3);
    else
        ui::ShowMenuMessage("Unlock at Speed 30");
}

void DifficultyMenu::clickBack() {
    shell::MenuManager::ShowMenu("OPTIONS");
}

void DifficultyMenu::continueTutorial() {
    shell::MenuManager::ShowMenu("CONTROLS_TUTORIAL");
}

void DifficultyMenu::Hide() {
    if (!instance || !instance->showing_) return; // the router may hide it twice
    DifficultyMenu& self = *instance;
    self.showing_ = false;
    if (leftDrawer) leftDrawer->Close();
    if (rightDrawer) rightDrawer->Close();
    ui::CameraManager::FadeOutScreen();
    // The description sits in no drawer, so it is pooled at once, while the widgets in the drawers
    // have to last until the slide ends. Preferences are saved at most once per visit, however
    // many choices were clicked.
    descriptionText = ui::TextManager::DestroyAndPool(descriptionText);
    if (difficultyChanged) online::PreferenceManager::SavePreferences();
    difficultyChanged = false;
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

// Waits out the drawers' default move time, so that the widgets are still there while they slide.
engine::Routine DifficultyMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void DifficultyMenu::poolWidgets() {
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
    rightDrawer = ui::DrawerManager::DestroyAndPool(rightDrawer);
    // Pointers to the static pointers, so that each member itself takes the value DestroyAndPool
    // returns.
    for (engine::UiButton** button :
         {&backButton, &easyButton, &normalButton, &hardButton, &continueTutorialButton})
        *button = ButtonManager::DestroyAndPool(*button);
    for (engine::UiText** text : {&easyText, &normalText, &hardText})
        *text = ui::TextManager::DestroyAndPool(*text);
}

} // namespace puzzle

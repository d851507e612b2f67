/*
 * Runs the menu in which the player swipes between three touch schemes and sees the controls of
 * each at once. Show builds the widgets and remembers the route it came from; Update passes drags
 * to followSwipe, and processSwipe hands over the next scheme, rebuilds the controls and marks a
 * change for Hide to save. The scheme held by BlockControlManager is the source from which setText
 * derives the index and the text. Widgets and flags are shared by the static methods, so Show must
 * run before the rest has an effect.
 */
#include "puzzle/ControlsMenu.h"

#include "engine/Input.h"
#include "online/PreferenceManager.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/SwipeMarkerManager.h"
#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/MenuFocus.h"
#include "ui/TextManager.h"

#include <array>
#include <cmath>

namespace puzzle {

using engine::Input;
using ui::ButtonManager;
using ui::CameraManager;

namespace {
constexpr std::array<std::string_view, 3> kSchemes = {"BALANCED", "CLASSIC", "MODERN"};

bool modernUnlocked() {
    return shell::UnlockManager::IsUnlocked("MODERN_CONTROLS");
}

std::string_view storedScheme() {
    return BlockControlManager::instance->controlScheme;
}

// Builds that read a keyboard show its bindings too.
bool readsKeyboard() {
    return BlockControlManager::instance && BlockControlManager::instance->useKeyboardInputs;
}
} // namespace

// The flags and the route are static and outlive a component, so a new one clears what the last
// one left.
void ControlsMenu::Awake() {
    instance = this;
    isActive = isSwiping = controlsChanged = false;
    previousMenu.clear();
}

// A component that has already been replaced must not clear the state its successor uses.
void ControlsMenu::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    backButton = advancedControlsButton = continueTutorialButton = keyboardButton = nullptr;
    controlsMenuText = nullptr;
    leftDrawer = nullptr;
    isActive = false;
}

// A scheme other than the first two names falls through to MODERN, where the unlock flag chooses
// between instructions and the condition for unlocking.
std::string_view ControlsMenu::SchemeText(std::string_view scheme, bool modernIsUnlocked) {
    if (scheme == "BALANCED")
        return "BALANCED\n<size=16>\n\nTap the lower-middle to hard drop\n\nPress the upper-middle to soft "
               "drop\n</size>";
    if (scheme == "CLASSIC")
        return "CLASSIC\n<size=16>\n\nTap up to hard drop\n\nPress down to soft drop\n</size>";
    if (modernIsUnlocked)
        return "MODERN\n<size=16>\n\nDrag left/right to move\n\nDrag up/down to rotate\n\nTap the "
               "lower-middle "
               "to hard drop\n\nPress the upper-middle to soft drop\n</size>";
    return "MODERN\n<size=16>\n\nUnlock by reaching\n40 speed\n</size>";
}

void ControlsMenu::Show(std::string_view menuRoute) {
    if (!instance || !BlockControlManager::instance) return;
    ControlsMenu& self = *instance;
    // The old drawer may still be sliding out. Its routine is stopped and the drawer pooled now,
    // or the routine would later pool the new back button and drawer.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolDrawer();
    }
    const bool tutorial = menuRoute == "TUTORIAL";
    // In the tutorial's second step the back button leads back to its first.
    backButton = ButtonManager::CreateButton("controlsClose", "MAIN MENU", 25, -25, 200, 80, "BACK_BUTTON",
                                             24, "UL", true, clickBack);
    if (!tutorial) {
        advancedControlsButton = ButtonManager::CreateButton(
            "controlsMenuAdvanced", "ADVANCED", -25, -25, 175, 80, "DEFAULT", 24, "UR", true, clickAdvanced);
    } else {
        continueTutorialButton =
            ButtonManager::CreateButton("controlsContinueTutorialButton", "CONTINUE", -25, -25, 250, 80,
                                        "DEFAULT", 24, "UR", true, continueTutorial);
        ButtonManager::AddImageToButton("controlsContinueTutorialButton", "move_right_icon", 0, 0, 80, 80,
                                        "MR");
    }
    // Under the well, where no scheme puts a control.
    if (readsKeyboard())
        keyboardButton = ButtonManager::CreateButton("controlsMenuKeyboard", "KEYBOARD", 0, 25, 220, 70,
                                                     "DEFAULT", 24, "LC", true, clickKeyboard);
    previousMenu.assign(menuRoute);
    BlockControlManager::InitializeControlButtons();
    controlsMenuText = ui::TextManager::CreateText("optionsMenuControlsName", {0, 100}, {300, 50},
                                                   engine::TextAlignment::UpperCenter, "CENTER", 48, false);
    // Sets controlItemIndex from the stored scheme, so it must run before the index is copied as
    // the starting one and given to the dots.
    setText();
    BlockControlManager::ShowControlButtonsHidePause();
    CameraManager::SetScreen("EFFECTS");
    CameraManager::FadeOutScreen();
    CameraManager::HideBlocks();
    initialControlIndex = controlItemIndex;
    SwipeMarkerManager::ShowDots(3, controlItemIndex);
    // Keys and pads step the schemes on the scheme's name, as a swipe does anywhere.
    ui::MenuFocus::SetSwipe("optionsMenuControlsName", [](int direction) {
        if (isActive && instance && !instance->keys_.IsOpen()) processSwipe(direction);
    });
    isActive = true;
    isSwiping = false;
    controlsChanged = false;
    leftDrawer = ui::DrawerManager::CreateDrawer("controlsMenuLeftDrawer", {0, 0}, 150, 620,
                                                 engine::Color(0, 0, 0, 0), "LL", "HORIZONTAL");
    // As the drawer's child the back button leaves with it, which is why Hide does not pool it
    // directly.
    if (backButton) leftDrawer->AddChild(backButton);
    leftDrawer->Open();
}

// Brings the index, text and ADVANCED button in line with the stored scheme. While the keyboard
// page is open there is no text, and it changes nothing.
void ControlsMenu::setText() {
    if (!controlsMenuText) return;
    const std::string_view scheme = storedScheme();
    const bool unlocked = modernUnlocked();
    controlItemIndex = scheme == "BALANCED" ? 0 : scheme == "CLASSIC" ? 1 : 2;
    controlsMenuText->SetText(SchemeText(scheme, unlocked));
    if (!advancedControlsButton) return;
    // ADVANCED goes with an unlocked MODERN. With MODERN locked neither branch runs and the button
    // keeps its state, which is hidden after a swipe from either other scheme.
    if (controlItemIndex < 2)
        advancedControlsButton->gameObject().SetActive(false);
    else if (unlocked)
        advancedControlsButton->gameObject().SetActive(true);
}

void ControlsMenu::updateBackButton() {
    // The tutorial's step keeps its plain back arrow: leaving it keeps any scheme and starts nothing.
    if (!backButton || !backButton->gameObject().activeSelf() || previousMenu == "TUTORIAL") return;
    // The switch icon shows that the scheme differs from the one the menu opened with; swiping
    // back to that one restores the arrow.
    ButtonManager::UpdateButtonImage("controlsClose",
                                     controlItemIndex == initialControlIndex ? "back_arrow" : "switch_icon");
    // A locked MODERN can be previewed, but the back button is disabled until another scheme is
    // chosen.
    ButtonManager::SetInteractable("controlsClose", !(storedScheme() == "MODERN" && !modernUnlocked()));
}

void ControlsMenu::showSchemeControls() {
    SwipeMarkerManager::ShowDots(3, controlItemIndex);
    BlockControlManager::InitializeControlButtons();
    BlockControlManager::ShowControlButtonsHidePause();
}

// Steps the index with wrap-around. A negative remainder stays negative in C++, hence the added 3:
// from 0, direction -1 gives -1, then 2, MODERN; from 2, +1 gives 3, then 0, BALANCED.
void ControlsMenu::processSwipe(int direction) {
    controlItemIndex = ((controlItemIndex + direction) % 3 + 3) % 3;
    BlockControlManager::UpdateControlScheme(kSchemes[static_cast<std::size_t>(controlItemIndex)]);
    setText();
    updateBackButton();
    showSchemeControls();
    CameraManager::FadeOutScreen();
    // Ends the drag, so one press changes the scheme once and the next change needs a new press.
    isSwiping = false;
    controlsChanged = true;
}

void ControlsMenu::Update() {
    if (!isActive) return;
    keys_.Update();
    if (keys_.IsOpen()) return;
    followSwipe();
}

// Reduces touch and mouse to the same flags and point, then handles press, hold and release in
// that order. While a finger is down the mouse is not read.
void ControlsMenu::followSwipe() {
    // The first finger, or the primary mouse button where the mouse is no finger.
    bool pressed = false, held = false, released = false;
    engine::Vec2 point;
    if (Input::touchCount() > 0) {
        const engine::Touch& touch = Input::GetTouch(0);
        point = touch.position;
        pressed = touch.phase == engine::TouchPhase::Began;
        released = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        held = !released;
    } else if (Input::mousePresent()) {
        point = Input::mousePosition();
        pressed = Input::GetMouseButtonDown(0);
        released = Input::GetMouseButtonUp(0);
        held = Input::GetMouseButton(0);
    }
    if (pressed) {
        initialTouchCoordinates = point;
        isSwiping = true;
        CameraManager::SetScreen("EFFECTS");
        CameraManager::ShowScreen();
        CameraManager::SetScreenOpacity(0);
        return;
    }
    if (isSwiping && held) {
        const float dx = point.x - initialTouchCoordinates.x;
        // A drag to the right goes back one scheme, to the left on to the next. Short of the
        // distance the opacity shows progress: half of it gives 0.5, and exactly the distance
        // gives 1 without switching yet.
        if (dx > horizontalSwipeDistance)
            processSwipe(-1);
        else if (dx < -horizontalSwipeDistance)
            processSwipe(+1);
        else
            CameraManager::SetScreenOpacity(std::fabs(dx) / horizontalSwipeDistance);
        return;
    }
    // Let go before the distance was reached: the scheme stays and the effect screen is hidden.
    if (isSwiping && released) {
        CameraManager::HideScreen();
        isSwiping = false;
    }
}

void ControlsMenu::clickKeyboard() {
    if (!instance || !isActive) return;
    if (instance->keys_.IsOpen())
        instance->closeKeyboard();
    else
        instance->openKeyboard();
}

// Swaps the scheme page for the key bindings. The drag is ended first, so a finger still held
// cannot carry on with it once the page closes.
void ControlsMenu::openKeyboard() {
    isSwiping = false;
    controlsMenuText = ui::TextManager::DestroyAndPool(controlsMenuText);
    if (advancedControlsButton) advancedControlsButton->gameObject().SetActive(false);
    BlockControlManager::HideControlButtons();
    SwipeMarkerManager::HideDots();
    CameraManager::SetScreen("EFFECTS");
    CameraManager::ShowScreen();
    CameraManager::SetScreenOpacity(0.85f);
    keys_.Open();
    if (engine::UiText* label = ButtonManager::GetButtonText("controlsMenuKeyboard")) label->SetText("TOUCH");
}

// The text must exist before setText, which otherwise returns early. setText in turn refreshes the
// index the dots use and brings ADVANCED back for an unlocked MODERN.
void ControlsMenu::closeKeyboard() {
    keys_.Close();
    controlsMenuText = ui::TextManager::CreateText("optionsMenuControlsName", {0, 100}, {300, 50},
                                                   engine::TextAlignment::UpperCenter, "CENTER", 48, false);
    setText();
    showSchemeControls();
    CameraManager::FadeOutScreen();
    if (engine::UiText* label = ButtonManager::GetButtonText("controlsMenuKeyboard"))
        label->SetText("KEYBOARD");
}

void ControlsMenu::clickBack() {
    if (previousMenu == "TUTORIAL")
        shell::MenuManager::ShowMenu("DIFFICULTY_TUTORIAL");
    else
        shell::MenuManager::ShowMenu(previousMenu == "PAUSE" ? "PAUSE" : "OPTIONS");
}

void ControlsMenu::clickAdvanced() {
    shell::MenuManager::ShowMenu(previousMenu == "PAUSE" ? "ADVANCED_CONTROLS_PAUSE" : "ADVANCED_CONTROLS");
}

void ControlsMenu::continueTutorial() {
    GameManager::StartTutorial();
}

// Takes the menu apart except for the drawer and its back button, which still have to slide out. A
// second call returns at once because isActive is already false.
void ControlsMenu::Hide() {
    if (!instance || !isActive) return;
    ControlsMenu& self = *instance;
    self.keys_.Close();
    ui::MenuFocus::ClearSwipe("optionsMenuControlsName");
    advancedControlsButton = ButtonManager::DestroyAndPool(advancedControlsButton);
    continueTutorialButton = ButtonManager::DestroyAndPool(continueTutorialButton);
    keyboardButton = ButtonManager::DestroyAndPool(keyboardButton);
    controlsMenuText = ui::TextManager::DestroyAndPool(controlsMenuText);
    SwipeMarkerManager::HideDots();
    if (GameManager::instance && GameManager::IsPaused()) {
        BlockControlManager::HideControlButtonsShowPause();
    } else {
        BlockControlManager::HideControlButtons();
        CameraManager::SetScreen("BLANK");
    }
    CameraManager::FadeInScreen();
    CameraManager::ShowBlocks();
    isActive = false;
    isSwiping = false;
    // Swipes just mark the change, so trying several schemes in one visit saves once.
    if (controlsChanged) online::PreferenceManager::SavePreferences();
    controlsChanged = false;
    if (leftDrawer) leftDrawer->Close();
    // The routine is kept so that Show can stop it if the menu opens again before the wait is
    // over.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine ControlsMenu::poolAfterSlide() {
    // Pooling the drawer sooner would take it and the back button away in the middle of their
    // slide.
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolDrawer();
}

// Serves both the end of the slide and an early reopening; the button is pooled before the drawer
// that holds it.
void ControlsMenu::poolDrawer() {
    backButton = ButtonManager::DestroyAndPool(backButton);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

} // namespace puzzle

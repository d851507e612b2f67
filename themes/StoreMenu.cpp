/*
 * Lets the player browse the store's themes with a live preview and switch to one. Show starts at
 * the selected theme, and Update turns touches or mouse drags into processSwipe calls, which cover
 * the screen, move storeItemIndex and ask AssetManager for the next theme. ThemeUpdated completes
 * the change by refilling the text and fading the cover out. SWITCH leads through trySwitch to
 * tryYes or tryNo; in this menu only tryYes stores a new current_skin, so Hide restores the
 * selected theme if another one is on preview.
 */
#include "themes/StoreMenu.h"

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/UiImage.h"
#include "online/PreferenceManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/SwipeMarkerManager.h"
#include "shell/UnlockManager.h"
#include "themes/AssetManager.h"
#include "themes/AudioManager.h"
#include "themes/MenuBack.h"
#include "themes/StoreManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/MenuFocus.h"
#include "ui/ScreenLayout.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <algorithm>
#include <cmath>

namespace themes {

using ui::ButtonManager;
using ui::CameraManager;

void StoreMenu::Awake() {
    instance = this;
    isActive = false;
    currentMenuChoice = "BROWSE";
    storeItemIndex = 0;
    isSwiping = false;
    descriptionText = nullptr;
    closeButton = switchButton = yesButton = noButton = nullptr;
    leftDrawer = nullptr;
}

void StoreMenu::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    isActive = false;
    descriptionText = nullptr;
    closeButton = switchButton = yesButton = noButton = nullptr;
    leftDrawer = nullptr;
}

int StoreMenu::CurrentItemID() {
    // An empty list answers 0, the id StoreManager gives its default theme.
    if (storeItemIDs.empty()) return 0;
    return storeItemIDs[static_cast<std::size_t>(storeItemIndex)];
}

// Takes a position in the browsing order, not a theme id: the theme with id 4 is normally at
// position 2. Positions outside 0 to 2 count as locked.
bool StoreMenu::IsUnlockedAt(int position) {
    if (position == 0) return true;
    if (position == 1) return shell::UnlockManager::IsUnlocked("TETRIS_THEME");
    if (position == 2) return shell::UnlockManager::IsUnlocked("CINDERVALE_THEME");
    return false;
}

void StoreMenu::Show() {
    if (!instance || isActive) return;
    StoreMenu& self = *instance;
    // Opened again before the last close pooled its drawer: pool it now.
    if (self.hiding_.IsRunning()) {
        // Left running, the routine would later pool the close button and drawer created below, as
        // they reuse the same pointers.
        self.StopRoutine(self.hiding_);
        self.poolDrawer();
    }
    currentMenuChoice = "BROWSE";
    CameraManager::SetScreen("GAME");
    CameraManager::ShowScreen();

    closeButton = ButtonManager::CreateButton("storeMenuClose", "OPTIONS", 25, -25, 200, 80, "BACK_BUTTON",
                                              24, "UL", true, closeMenu);
    // Wide enough for the longest theme name to break between its words, not inside them.
    descriptionText = ui::TextManager::CreateText("storeDescriptionText", {0, 0}, {kDescriptionWidth, 300},
                                                  engine::TextAlignment::UpperCenter, "CENTER", 30, false);
    ui::TextManager::SetTextToGameColor("storeDescriptionText");
    storeItemIDs = StoreManager::GetStoreItemIDs();
    const int selected = engine::Store::GetInt("current_skin");
    auto found = std::find(storeItemIDs.begin(), storeItemIDs.end(), selected);
    if (found == storeItemIDs.end()) {
        engine::Log("ERROR: Could not load store asset: " + std::to_string(selected));
        storeItemIndex = 0;
    } else {
        storeItemIndex = static_cast<int>(found - storeItemIDs.begin());
    }

    updateText();
    // A selected theme the store does not hold would be shown under the first theme's name:
    // the first theme is previewed instead.
    if (found == storeItemIDs.end())
        AssetManager::UpdateTheme(CurrentItemID(), true);
    else
        AssetManager::PreviewSelectedTheme();

    CameraManager::FadeOutScreen(kCoverFadeTime);
    puzzle::SwipeMarkerManager::ShowDots(static_cast<int>(storeItemIDs.size()), storeItemIndex);
    showPreviewBlocks();

    // Keys and pads browse the themes on the description, as a swipe does anywhere.
    ui::MenuFocus::SetSwipe("storeDescriptionText", [](int direction) {
        if (isActive) processSwipe(direction);
    });
    // Until this is set, Update and the swipe handler above ignore input, so no browsing can start
    // while the screen is half built.
    isActive = true;
    leftDrawer = ui::DrawerManager::CreateDrawer("controlsMenuLeftDrawer", {0, 0}, 150, 620, {0, 0, 0, 0},
                                                 "LL", "HORIZONTAL");
    leftDrawer->AddChild(closeButton);
    leftDrawer->Open();
}

// Empties the well before filling it, so that the sample blocks do not pile up on those of the
// previous preview. Without a GameManager there is no well to fill.
void StoreMenu::showPreviewBlocks() {
    if (!puzzle::GameManager::instance) return;
    puzzle::GameManager::ClearBlockWell();
    puzzle::GameManager::AddPreviewBlocks();
}

// Hiding only deactivates the button, leaving the pointer valid for the next call; Hide gives it
// back to the pool.
void StoreMenu::setSwitchShown(bool shown) {
    if (shown) {
        switchButton = ButtonManager::CreateButton("storeMenuSwitch", "SWITCH", -25, 25, 210, 70, "STORE", 24,
                                                   "LR", true, trySwitch);
        placeSwitch();
        switchButton->gameObject().SetActive(true);
    } else if (switchButton) {
        switchButton->gameObject().SetActive(false);
    }
}

namespace {
// The well's inside: six columns from x = -0.5 to 5.5, less a little room by each wall.
constexpr float kWellInsideLeft = -0.4f, kWellInsideRight = 5.4f;
// Ordered from largest to smallest, since NameShown keeps the first size that fits.
constexpr int kNameSizes[] = {46, 42, 38, 34, 30, 26, 22, 18};
// The well's outer edge on the right: the wall's far side.
constexpr float kWellOutsideRight = 6.5f;
constexpr ui::Vec2 kSwitchSize{210, 70};
constexpr float kSwitchMargin = 25;

float CanvasWidth() {
    return ui::CanvasSizeFor(static_cast<float>(engine::Device::ScreenWidth()),
                             static_cast<float>(engine::Device::ScreenHeight()))
        .x;
}
} // namespace

// Both walls are converted at the same height, so the difference of their x values is the well's
// width in canvas units. The box gets that width, capped at kDescriptionWidth; a result of zero or
// less falls back to the cap. The canvas width is recorded even without a description, for the
// comparison in Update.
void StoreMenu::fitDescriptionToWell() {
    laidOutFor_ = CanvasWidth();
    if (!descriptionText) return;
    const float inside = CameraManager::WorldToCanvasCoordinates({kWellInsideRight, 7, 0}).x -
                         CameraManager::WorldToCanvasCoordinates({kWellInsideLeft, 7, 0}).x;
    if (engine::UiRect* box = descriptionText->rect())
        box->sizeDelta.x = inside > 0 ? std::min(kDescriptionWidth, inside) : kDescriptionWidth;
}

// Finds the largest size at which no single word of the name is wider than the box. Measuring
// overwrites the description's text, so a caller must set the final text afterwards. The returned
// size tag is left open, and the callers close it. If no size fits, the last one, 18, is used.
std::string StoreMenu::NameShown(const std::string& name) {
    if (!descriptionText) return "<size=46>" + name;
    // Measured on the description itself, word by word, at the width it has.
    int size = kNameSizes[0];
    for (int candidate : kNameSizes) {
        size = candidate;
        bool fits = true;
        std::size_t start = 0;
        while (fits && start <= name.size()) {
            // Without a further space, find returns npos and min turns it into the name's length.
            // For "Elemora Basic" the words span 0 to 7 and 8 to 13; start then becomes 14, past
            // the length of 13, and the loop ends.
            const std::size_t end = std::min(name.find(' ', start), name.size());
            descriptionText->SetText("<size=" + std::to_string(size) + ">" + name.substr(start, end - start));
            // A word wider than the box stays on one line and runs over its sides.
            fits = descriptionText->lineCount() <= 1 &&
                   descriptionText->preferredWidth() <= descriptionText->rect()->size().x;
            start = end + 1;
        }
        if (fits) break;
    }
    return "<size=" + std::to_string(size) + ">" + name;
}

void StoreMenu::placeSwitch() {
    engine::UiRect* box = switchButton ? switchButton->gameObject().GetComponent<engine::UiRect>() : nullptr;
    if (!box) return;
    // Beside the well where there is room for it; on a narrow screen the well fills the width, and
    // SWITCH stands inside it under the name, where the confirmation's buttons come.
    const float wellRight = CameraManager::WorldToCanvasCoordinates({kWellOutsideRight, 7, 0}).x;
    // Canvas x is counted from the centre, so half the width less the gutter and the well's right
    // edge is the free space. On a canvas 1200 wide with no gutter and the well ending at 300,
    // that is 300, enough for the 210 + 25 = 235 needed; with the well ending at 400 only 200 are
    // left and the button goes inside.
    const float room = CanvasWidth() / 2 - ui::TextManager::gutterOffset() - wellRight;
    const bool beside = room >= kSwitchSize.x + kSwitchMargin;
    // Upright, the band under the well (the controls' place in a game) has room for it.
    if (ui::CurrentOrientation() == ui::Orientation::Portrait) {
        ui::ApplyPlacement(*box, ui::PlaceByAnchor("LC", {0, kSwitchMargin}, kSwitchSize, 0));
        return;
    }
    // The inside position, 90 below the centre, lies between YES at -60 and NO at -120. They do
    // not collide because trySwitch hides SWITCH before it creates them.
    ui::ApplyPlacement(*box, beside ? ui::PlaceByAnchor("LR", {-kSwitchMargin, kSwitchMargin}, kSwitchSize,
                                                        ui::TextManager::gutterOffset())
                                    : ui::PlaceByAnchor("CENTER", {0, -90}, kSwitchSize, 0));
}

void StoreMenu::updateText() {
    if (!descriptionText) return;
    // The width must be set before NameShown runs, as the name is measured against the box.
    fitDescriptionToWell();
    const int id = CurrentItemID();
    std::string text = NameShown(StoreManager::GetThemeData(id)["name"].AsString()) + "</size>\n\n";
    const bool locked = !IsUnlockedAt(storeItemIndex);
    // SWITCH is offered only for an unlocked theme that is not already selected. The selected
    // theme shows just its name, and a locked one at position 1 or 2 also shows the score it
    // needs.
    if (id == engine::Store::GetInt("current_skin") || locked) {
        setSwitchShown(false);
        if (locked && storeItemIndex == 1) text += "Unlock by scoring\n5,000 points";
        if (locked && storeItemIndex == 2) text += "Unlock by scoring\n10,000 points";
    } else {
        setSwitchShown(true);
    }
    descriptionText->SetText(text);
}

// Replaces the name and SWITCH by a question with YES and NO. The question mark is added before
// measuring, so the size chosen also leaves room for it.
void StoreMenu::trySwitch() {
    if (!IsUnlockedAt(storeItemIndex)) return;
    currentMenuChoice = "SWITCH";
    if (descriptionText)
        descriptionText->SetText(
            "switch to\n" + NameShown(StoreManager::GetThemeData(CurrentItemID())["name"].AsString() + "?") +
            "</size>");
    setSwitchShown(false);
    yesButton = ButtonManager::CreateButton("storeMenuYes", "YES", 0, -60, 160, 60, "STORE", 24, "CENTER",
                                            true, tryYes);
    noButton = ButtonManager::CreateButton("storeMenuNo", "NO", 0, -120, 160, 60, "STORE", 24, "CENTER", true,
                                           tryNo);
}

void StoreMenu::hideConfirmation() {
    yesButton = ButtonManager::DestroyAndPool(yesButton);
    noButton = ButtonManager::DestroyAndPool(noButton);
}

void StoreMenu::tryYes() {
    // the player may have browsed on to a locked theme since SWITCH was pressed
    if (currentMenuChoice == "SWITCH" && !IsUnlockedAt(storeItemIndex)) {
        tryNo();
        return;
    }
    if (currentMenuChoice == "SWITCH") {
        currentMenuChoice = "BROWSE";
        // Stored before updateText, which reads current_skin to see that this theme is now the
        // selected one and hides SWITCH.
        engine::Store::SetInt("current_skin", CurrentItemID());
        online::PreferenceManager::SavePreferences();
        updateText();
    }
    // Also reached when no switch is pending, in which case YES just removes the two buttons.
    hideConfirmation();
}

void StoreMenu::tryNo() {
    // Returns to browsing first; updateText then puts the theme's name back over the question and
    // decides anew whether SWITCH is shown.
    currentMenuChoice = "BROWSE";
    updateText();
    hideConfirmation();
}

void StoreMenu::closeMenu() {
    ShowBackRoute("OPTIONS");
}

// A changed canvas width rewrites the text only while browsing and with no drag under way, because
// updateText would replace the open question with the plain name. The width stays unrecorded until
// then, so the update is made up for later.
void StoreMenu::Update() {
    if (!isActive) return;
    // A screen that changes shape changes the well's width on the canvas.
    if (CanvasWidth() != laidOutFor_ && currentMenuChoice == "BROWSE" && !isSwiping) updateText();
    using engine::Input;
    // Only the first finger counts. While there is a touch the mouse is not read, so one press is
    // not handled twice.
    if (Input::touchCount() > 0) {
        const engine::Touch& touch = Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began)
            pressAt(touch.position);
        else if (touch.phase == engine::TouchPhase::Moved)
            moveTo(touch.position);
        else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            release();
        return;
    }
    // A mouse that is also finger 0 has been handled as a touch above.
    if (Input::GetMouseButtonDown(0))
        pressAt(Input::mousePosition());
    else if (Input::GetMouseButtonUp(0))
        release();
    else if (Input::GetMouseButton(0))
        moveTo(Input::mousePosition());
}

// Starts a drag and lays the cover over the game fully transparent, ready for moveTo to darken it.
void StoreMenu::pressAt(engine::Vec2 position) {
    initialTouchCoordinates = position;
    isSwiping = true;
    CameraManager::SetScreen("GAME");
    CameraManager::SetScreenOpacity(0);
}

void StoreMenu::moveTo(engine::Vec2 position) {
    if (!isSwiping) return;
    // Dragging right goes to the previous theme and dragging left to the next. Below the limit the
    // cover's opacity follows the distance, so half of horizontalSwipeDistance gives 0.5.
    const float dx = position.x - initialTouchCoordinates.x;
    if (dx > horizontalSwipeDistance)
        processSwipe(-1);
    else if (dx < -horizontalSwipeDistance)
        processSwipe(1);
    else
        CameraManager::SetScreenOpacity(std::abs(dx) / horizontalSwipeDistance);
}

void StoreMenu::release() {
    // After a completed swipe isSwiping is already false, so lifting the finger does not remove
    // the cover while the new theme is on its way. Only a drag that stopped short hides it here.
    if (!isSwiping) return;
    CameraManager::HideScreen();
    isSwiping = false;
}

void StoreMenu::processSwipe(int direction) {
    const int count = static_cast<int>(storeItemIDs.size());
    if (count == 0) return;
    // Adding count keeps the remainder from going negative: with three themes, going back from
    // index 0 gives (0 - 1 + 3) % 3 = 2, the last one.
    storeItemIndex = (storeItemIndex + direction + count) % count;
    CameraManager::ShowScreen();
    AudioManager::StopAudio();
    if (descriptionText) descriptionText->SetText("");
    // Ends the drag at once, so that one long movement changes the theme only once; the next
    // change needs a new press.
    isSwiping = false;
    puzzle::SwipeMarkerManager::HideDots();
    AssetManager::UpdateTheme(CurrentItemID(), true);
    showPreviewBlocks();
}

void StoreMenu::ThemeUpdated(int id) {
    // After two quick swipes the first theme may report when the second is already current. Its id
    // no longer matches, so the cover stays until the right theme arrives.
    if (!descriptionText || id != CurrentItemID()) return;
    updateText();
    puzzle::SwipeMarkerManager::ShowDots(static_cast<int>(storeItemIDs.size()), storeItemIndex);
    CameraManager::FadeOutScreen(kCoverFadeTime);
    if (closeButton)
        if (auto* image = closeButton->gameObject().GetComponent<engine::UiImage>())
            image->color = ui::TextManager::fontColor();
}

void StoreMenu::Hide() {
    if (!instance || !isActive) return;
    StoreMenu& self = *instance;
    hideConfirmation();
    ui::MenuFocus::ClearSwipe("storeDescriptionText");
    switchButton = ButtonManager::DestroyAndPool(switchButton);
    descriptionText = ui::TextManager::DestroyAndPool(descriptionText);
    // The preview may have left an unselected theme in place. This must be settled for the screens
    // that follow, and the call is skipped when the selected theme is already showing.
    if (CurrentItemID() != engine::Store::GetInt("current_skin")) AssetManager::UpdateToSelectedTheme();
    AudioManager::PlayMenuAudio();
    CameraManager::FadeInScreen();
    puzzle::SwipeMarkerManager::HideDots();
    isActive = false;
    isSwiping = false;
    if (leftDrawer) leftDrawer->Close();
    // The close button and the drawer are kept while the drawer slides out; the other widgets are
    // already pooled above.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine StoreMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolDrawer();
}

// Called by the routine after the wait, or by Show when the menu is opened again before it ends.
void StoreMenu::poolDrawer() {
    closeButton = ButtonManager::DestroyAndPool(closeButton);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

} // namespace themes

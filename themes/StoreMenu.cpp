#include "themes/StoreMenu.h"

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
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/TextManager.h"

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
    if (storeItemIDs.empty()) return 0;
    return storeItemIDs[static_cast<std::size_t>(storeItemIndex)];
}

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

    isActive = true;
    leftDrawer = ui::DrawerManager::CreateDrawer("controlsMenuLeftDrawer", {0, 0}, 150, 620, {0, 0, 0, 0},
                                                 "LL", "HORIZONTAL");
    leftDrawer->AddChild(closeButton);
    leftDrawer->Open();
}

void StoreMenu::showPreviewBlocks() {
    if (!puzzle::GameManager::instance) return;
    puzzle::GameManager::ClearBlockWell();
    puzzle::GameManager::AddPreviewBlocks();
}

void StoreMenu::setSwitchShown(bool shown) {
    if (shown) {
        switchButton = ButtonManager::CreateButton("storeMenuSwitch", "SWITCH", -25, 25, 210, 70, "STORE", 24,
                                                   "LR", true, trySwitch);
        switchButton->gameObject().SetActive(true);
    } else if (switchButton) {
        switchButton->gameObject().SetActive(false);
    }
}

void StoreMenu::updateText() {
    if (!descriptionText) return;
    const int id = CurrentItemID();
    std::string text = "<size=46>" + StoreManager::GetThemeData(id)["name"].AsString() + "</size>\n\n";
    const bool locked = !IsUnlockedAt(storeItemIndex);
    if (id == engine::Store::GetInt("current_skin") || locked) {
        setSwitchShown(false);
        if (locked && storeItemIndex == 1) text += "Unlock by scoring\n5,000 points";
        if (locked && storeItemIndex == 2) text += "Unlock by scoring\n10,000 points";
    } else {
        setSwitchShown(true);
    }
    descriptionText->SetText(text);
}

void StoreMenu::trySwitch() {
    if (!IsUnlockedAt(storeItemIndex)) return;
    currentMenuChoice = "SWITCH";
    if (descriptionText)
        descriptionText->SetText("switch to\n<size=46>" +
                                 StoreManager::GetThemeData(CurrentItemID())["name"].AsString() + "?</size>");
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
        engine::Store::SetInt("current_skin", CurrentItemID());
        online::PreferenceManager::SavePreferences();
        updateText();
    }
    hideConfirmation();
}

void StoreMenu::tryNo() {
    currentMenuChoice = "BROWSE";
    updateText();
    hideConfirmation();
}

void StoreMenu::closeMenu() {
    ShowBackRoute("OPTIONS");
}

void StoreMenu::Update() {
    if (!isActive) return;
    using engine::Input;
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

void StoreMenu::pressAt(engine::Vec2 position) {
    initialTouchCoordinates = position;
    isSwiping = true;
    CameraManager::SetScreen("GAME");
    CameraManager::SetScreenOpacity(0);
}

void StoreMenu::moveTo(engine::Vec2 position) {
    if (!isSwiping) return;
    const float dx = position.x - initialTouchCoordinates.x;
    if (dx > horizontalSwipeDistance)
        processSwipe(-1);
    else if (dx < -horizontalSwipeDistance)
        processSwipe(1);
    else
        CameraManager::SetScreenOpacity(std::abs(dx) / horizontalSwipeDistance);
}

void StoreMenu::release() {
    if (!isSwiping) return;
    CameraManager::HideScreen();
    isSwiping = false;
}

void StoreMenu::processSwipe(int direction) {
    const int count = static_cast<int>(storeItemIDs.size());
    if (count == 0) return;
    storeItemIndex = (storeItemIndex + direction + count) % count;
    CameraManager::ShowScreen();
    AudioManager::StopAudio();
    if (descriptionText) descriptionText->SetText("");
    isSwiping = false;
    puzzle::SwipeMarkerManager::HideDots();
    AssetManager::UpdateTheme(CurrentItemID(), true);
    showPreviewBlocks();
}

void StoreMenu::ThemeUpdated(int id) {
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
    switchButton = ButtonManager::DestroyAndPool(switchButton);
    descriptionText = ui::TextManager::DestroyAndPool(descriptionText);
    if (CurrentItemID() != engine::Store::GetInt("current_skin")) AssetManager::UpdateToSelectedTheme();
    AudioManager::PlayMenuAudio();
    CameraManager::FadeInScreen();
    puzzle::SwipeMarkerManager::HideDots();
    isActive = false;
    isSwiping = false;
    if (leftDrawer) leftDrawer->Close();
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine StoreMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolDrawer();
}

void StoreMenu::poolDrawer() {
    closeButton = ButtonManager::DestroyAndPool(closeButton);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

} // namespace themes

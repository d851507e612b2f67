#include "menus/StartMenu.h"

#include "economy/CurrencyManager.h"
#include "economy/FloatingTextManager.h"
#include "engine/RichText.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "online/LoginManager.h"
#include "puzzle/GameManager.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "themes/AudioManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/TextManager.h"

namespace menus {

using engine::Store;
using shell::MenuManager;

void StartMenu::Awake() {
    instance = this;
}

void StartMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string StartMenu::NameText() {
    return engine::EscapeRichText(Store::GetString("name_formatted")) +
           (shell::MainManager::IsOffline() ? " (offline)" : "");
}

bool StartMenu::ShowsGuestIcons() {
    return Store::GetInt("is_guest") == 1;
}

void StartMenu::Show() {
    if (!instance) return; // a world without the start menu (tests of other screens)
    StartMenu& self = *instance;
    // Shown again before the last hide has pooled its widgets: pool them now, or the pending
    // pool would take the new screen's widgets (same keys) away.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    if (ui::CameraManager::CurrentCamera() != "FLOWER") ui::CameraManager::SetScreen("FLOWER");
    economy::CurrencyManager::SlideInCoinAmount();
    // The results of a game lead here until the garden screen is built: their element buttons go.
    economy::CurrencyManager::SlideOutElementButtons();
    self.shouldHideCurrency_ = true;
    if (Store::GetInt("air_level") > 0) themes::AudioManager::PlayMenuAudio();
    self.buildWidgets();
    self.buildDrawers();
    garden::GardenManager::ShowGarden();
    garden::GardenManager::ZoomOut(0.15f);
    self.showing_ = true;
}

bool StartMenu::Leads(std::string_view menuKey) {
    return MenuManager::HasScreen(menuKey);
}

bool StartMenu::OffersFriends() {
    // A guest's FRIENDS leads to the sign-in screen.
    return ShowsGuestIcons() ? Leads("LOGIN") : Leads("FRIENDS");
}

bool StartMenu::OffersBoost() {
    // Locked, the button tells the guest how to unlock it.
    return Leads("BOOSTS") || !shell::UnlockManager::IsUnlocked("BOOST");
}

void StartMenu::buildWidgets() {
    using shell::UnlockManager;
    using ui::ButtonManager;
    nameText = ui::TextManager::CreateText("nameText", {40, -40}, {600, 100},
                                           engine::TextAlignment::UpperLeft, "UL", 48, true);
    nameText->SetText(NameText());
    // Buttons whose screen is not in the game are not offered.
    if (Leads("FLOWER")) // an invisible area over the flower
        flowerButton =
            ButtonManager::CreateButton("FlowerStartButton", "", 0, 0, 400, 500, "BLANK", 36, "CENTER",
                                        UnlockManager::IsUnlocked("FLOWER"), clickFlower);
    if (Leads("PROFILE"))
        profileButton = ButtonManager::CreateMenuIcon("ProfileStartButton", "PROFILE", "profile_icon", "LEFT",
                                                      3, UnlockManager::IsUnlocked("MENU"), clickProfile);
    playButton = ButtonManager::CreateButton("PlayStartButton", "PLAY", -25, 25, 180, 180, "CIRCLE_LARGE", 40,
                                             "LR", true, clickPlay);
    ButtonManager::AddImageToButton("PlayStartButton", "gamepad_icon", 0, -25, 100, 100, "UC");
    if (Leads("OPTIONS"))
        settingsButton = ButtonManager::CreateMenuIcon("SettingsStartButton", "SETTINGS", "gear_icon", "LEFT",
                                                       2, UnlockManager::IsUnlocked("MENU"), clickSettings);
    if (Leads("FLOWER"))
        elementsButton =
            ButtonManager::CreateMenuIcon("ElementsStartButton", "ELEMENTS", "elements_icon", "LEFT", 1,
                                          UnlockManager::IsUnlocked("FLOWER"), clickElements);
    if (OffersFriends())
        friendsButton = ButtonManager::CreateMenuIcon("FriendsStartButton", "FRIENDS", "friends_icon", "LEFT",
                                                      0, UnlockManager::IsUnlocked("FRIENDS"), clickFriends);
    if (ShowsGuestIcons()) {
        if (Leads("CREATE_ACCOUNT"))
            registerButton = ButtonManager::CreateMenuIcon("RegisterStartButton", "REGISTER", "star_icon",
                                                           "RIGHT", 3, true, clickRegister);
        loginButton = ButtonManager::CreateMenuIcon("LoginStartButton", "SIGN IN", "login_icon", "RIGHT", 2,
                                                    true, clickLogin);
    }
    if (!OffersBoost()) return;
    boostButton = ButtonManager::CreateButton("BoostStartButton", "BOOST", -205, 55, 120, 120, "ICON", 24,
                                              "LR", UnlockManager::IsUnlocked("BOOST_BUTTON"), clickBoost);
    ButtonManager::UpdateButtonImage("BoostStartButton", "boost_icon");
    if (engine::UiText* label = ButtonManager::GetButtonText("BoostStartButton")) {
        engine::UiRect* box = label->rect();
        box->anchoredPosition = box->anchoredPosition + engine::Vec2{0, -50};
    }
    if (UnlockManager::IsUnlocked("BOOST_BUTTON") && !UnlockManager::IsUnlocked("BOOST"))
        ButtonManager::AddBadgeToButton("BoostStartButton", "lock_icon", 0, -15, 50, 50, "UL",
                                        engine::Color::White());
}

void StartMenu::buildDrawers() {
    using ui::DrawerManager;
    const engine::Color clear(0, 0, 0, 0);
    leftDrawer =
        DrawerManager::CreateDrawer("startMenuLeftDrawer", {0, 0}, 150, 620, clear, "LL", "HORIZONTAL");
    for (engine::UiButton* icon : {friendsButton, profileButton, elementsButton, settingsButton})
        if (icon) leftDrawer->AddChild(icon);
    leftDrawer->Open();
    rightDrawer =
        DrawerManager::CreateDrawer("startMenuRightDrawer", {0, 0}, 150, 620, clear, "LR", "HORIZONTAL");
    if (registerButton) rightDrawer->AddChild(registerButton);
    if (loginButton) rightDrawer->AddChild(loginButton);
    rightDrawer->Open();
    bottomDrawer =
        DrawerManager::CreateDrawer("startMenuBottomDrawer", {0, 0}, 350, 250, clear, "LR", "VERTICAL");
    if (boostButton) bottomDrawer->AddChild(boostButton);
    bottomDrawer->AddChild(playButton);
    bottomDrawer->Open();
    topDrawer = DrawerManager::CreateDrawer("startMenuTopDrawer", {0, 0}, 200, 150, clear, "UL", "VERTICAL");
    topDrawer->AddChild(nameText);
    topDrawer->Open();
}

void StartMenu::Hide() {
    if (!instance) return;
    StartMenu& self = *instance;
    if (!self.showing_) return; // the router may hide it twice
    self.showing_ = false;
    for (ui::Drawer* drawer : {self.leftDrawer, self.rightDrawer, self.bottomDrawer, self.topDrawer})
        if (drawer) drawer->Close();
    self.flowerButton = ui::ButtonManager::DestroyAndPool(self.flowerButton);
    if (self.shouldHideCurrency_) {
        economy::CurrencyManager::SlideOutCoinAmount();
        economy::CurrencyManager::HideElementButtons();
    }
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine StartMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void StartMenu::poolWidgets() {
    nameText = ui::TextManager::DestroyAndPool(nameText);
    for (engine::UiButton** button :
         {&playButton, &profileButton, &settingsButton, &registerButton, &loginButton, &elementsButton,
          &friendsButton, &boostButton, &flowerButton})
        *button = ui::ButtonManager::DestroyAndPool(*button);
    for (ui::Drawer** drawer : {&leftDrawer, &rightDrawer, &topDrawer, &bottomDrawer})
        *drawer = ui::DrawerManager::DestroyAndPool(*drawer);
}

void StartMenu::RefreshGarden() {
    garden::GardenManager::ZoomOut(0.15f);
}

void StartMenu::clickPlay() {
    puzzle::GameManager::StartNewGameFromMenu();
}

void StartMenu::clickFlower() {
    if (shell::UnlockManager::IsUnlocked("FLOWER")) MenuManager::ShowMenu("FLOWER");
}

void StartMenu::clickProfile() {
    if (shell::UnlockManager::IsUnlocked("MENU")) MenuManager::ShowMenu("PROFILE");
}

void StartMenu::clickSettings() {
    if (shell::UnlockManager::IsUnlocked("MENU")) MenuManager::ShowMenu("OPTIONS");
}

void StartMenu::clickElements() {
    if (shell::UnlockManager::IsUnlocked("FLOWER")) MenuManager::ShowMenu("FLOWER");
}

void StartMenu::clickFriends() {
    if (!shell::UnlockManager::IsUnlocked("FRIENDS")) return;
    if (Store::GetInt("is_guest") == 1) {
        MenuManager::ShowMenu("LOGIN");
        online::LoginManager::SetWelcomeText("<size=36>Sign in to see friends</size>");
    } else {
        MenuManager::ShowMenu("FRIENDS");
    }
}

void StartMenu::clickRegister() {
    MenuManager::ShowMenu("CREATE_ACCOUNT");
}

void StartMenu::clickLogin() {
    MenuManager::ShowMenu("LOGIN");
    online::LoginManager::SetWelcomeText("");
}

void StartMenu::clickBoost() {
    if (!shell::UnlockManager::IsUnlocked("BOOST")) {
        economy::FloatingTextManager::SpawnMenuMessage("Register Account to Unlock");
        return;
    }
    instance->shouldHideCurrency_ = false;
    MenuManager::ShowMenu("BOOSTS");
}

} // namespace menus

#include "menus/StartMenu.h"

#include "engine/Store.h"
#include "online/LoginManager.h"
#include "puzzle/GameManager.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "themes/AudioManager.h"
#include "ui/CameraManager.h"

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
    return Store::GetString("name_formatted") + (shell::MainManager::IsOffline() ? " (offline)" : "");
}

bool StartMenu::ShowsGuestIcons() {
    return Store::GetInt("is_guest") == 1;
}

void StartMenu::Show() {
    if (!instance) return; // a world without the start menu (tests of other screens)
    StartMenu& self = *instance;
    if (ui::CameraManager::CurrentCamera() != "FLOWER") ui::CameraManager::SetScreen("FLOWER");
    self.shouldHideCurrency_ = true;
    if (Store::GetInt("air_level") > 0) themes::AudioManager::PlayMenuAudio();
    self.showing_ = true;
}

void StartMenu::Hide() {
    if (!instance) return;
    instance->showing_ = false;
}

void StartMenu::RefreshGarden() {}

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
    if (!shell::UnlockManager::IsUnlocked("BOOST_BUTTON") || !shell::UnlockManager::IsUnlocked("BOOST"))
        return;
    instance->shouldHideCurrency_ = false;
    MenuManager::ShowMenu("BOOSTS");
}

} // namespace menus

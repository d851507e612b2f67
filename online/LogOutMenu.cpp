#include "online/LogOutMenu.h"

#include "online/LoginManager.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/CameraManager.h"

namespace online {

void LogOutMenu::Show() {
    ui::CameraManager::FadeInScreen();
    showing = true;
}

void LogOutMenu::Hide() {
    if (showing) ui::CameraManager::FadeOutScreen();
    showing = false;
}

void LogOutMenu::clickYes() {
    shell::MainManager::LogOut();
    shell::MenuManager::ShowMenu("LOGIN");
    LoginManager::SetWelcomeText("You are now logged out.");
}

void LogOutMenu::clickNo() {
    shell::MenuManager::ShowMenu("PROFILE");
}

} // namespace online

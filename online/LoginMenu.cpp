/*
 * Passes the login menu's show and hide calls to LoginManager.
 */
#include "online/LoginMenu.h"

#include "online/LoginManager.h"

namespace online {

void LoginMenu::Show() {
    LoginManager::ShowLoginScreen();
}

void LoginMenu::Hide() {
    LoginManager::Hide();
}

} // namespace online

/*
 * Puts up the log-out confirmation and carries out the choice. Show builds the widgets into static
 * pointers, and Hide hands them back to their managers; logoutText doubles as the sign that the
 * screen is up. YES ends a registered player's server session, clears the local login and leads to
 * the login screen, while NO and the back button both lead to the profile. The server request must
 * be built before the local log-out, because it needs the stored token.
 */
#include "online/LogOutMenu.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "online/LoginManager.h"
#include "online/ServerManager.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/TextManager.h"

namespace online {

using ui::ButtonManager;

// Drops the static pointers without pooling the widgets, so a later Hide returns early and
// isShowing reports false.
void LogOutMenu::OnDestroy() {
    closeButton = yesButton = noButton = nullptr;
    logoutText = nullptr;
}

void LogOutMenu::Show() {
    ui::CameraManager::FadeInScreen();
    // The back button's style shows an arrow, not its text.
    closeButton = ButtonManager::CreateButton("logoutCloseButton", "MAIN MENU", 25, -25, 200, 80,
                                              "BACK_BUTTON", 24, "UL", true, clickNo);
    yesButton = ButtonManager::CreateButton("logoutYesButton", "YES", -100, 0, 180, 80, "ROUNDED", 24,
                                            "CENTER", true, clickYes);
    noButton = ButtonManager::CreateButton("logoutNoButton", "NO", 100, 0, 180, 80, "ROUNDED", 24, "CENTER",
                                           true, clickNo);
    logoutText = ui::TextManager::CreateText("logoutText", {0, 120}, {600, 80},
                                             engine::TextAlignment::LowerCenter, "CENTER", 36, true);
    logoutText->SetText("Log out?");
}

void LogOutMenu::Hide() {
    // Safe on a screen already hidden: the router may hide it twice.
    if (!logoutText) return;
    ui::CameraManager::FadeOutScreen();
    closeButton = ButtonManager::DestroyAndPool(closeButton);
    yesButton = ButtonManager::DestroyAndPool(yesButton);
    noButton = ButtonManager::DestroyAndPool(noButton);
    // Taking the pool call's result matters here: isShowing and the guard above both read this
    // pointer.
    logoutText = ui::TextManager::DestroyAndPool(logoutText);
}

// The order counts: signOutOnServer reads "token", "is_guest" and "logged_in" from the store, so
// it runs before LogOut. The message comes after ShowMenu because SetWelcomeText does nothing
// while the login screen's welcome text is absent.
void LogOutMenu::clickYes() {
    signOutOnServer();
    shell::MainManager::LogOut();
    shell::MenuManager::ShowMenu("LOGIN");
    LoginManager::SetWelcomeText("You are now logged out.");
}

void LogOutMenu::signOutOnServer() {
    using engine::Store;
    // A guest's token is its identity and must keep working for the GUEST button; a registered
    // player's session ends here, not 90 days later.
    if (Store::GetInt("is_guest") == 1 || Store::GetInt("logged_in") != 1 || !Store::HasKey("token")) return;
    // Without a connection or a LoginManager to run the routine, no request is sent and clickYes
    // still logs out locally.
    if (shell::MainManager::IsOffline() || !LoginManager::instance) return;
    // The header holds its own copy of the token, so clearing the store afterwards does not change
    // it.
    engine::HttpFields headers{{"Authorization", "Token " + Store::GetString("token")}};
    LoginManager::instance->StartRoutine(ServerManager::ServerPostRequestAs(
        std::move(headers), {}, "sessions/sign_out", [](const std::string&, const std::string& error) {
            // A failed sign-out is only logged, as clickYes does not wait for the answer.
            if (!error.empty()) engine::Log("ERROR SIGNING OUT: " + error);
        }));
}

void LogOutMenu::clickNo() {
    shell::MenuManager::ShowMenu("PROFILE");
}

} // namespace online

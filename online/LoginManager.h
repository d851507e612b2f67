#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiInputField.h"
#include "engine/UiText.h"

#include <string>

namespace online {

// Decides who the player is: a registered player resumed by the stored token, a player signing in
// with name and password, an online guest (reused or created on the fly) or an offline guest.
// Every successful login ends in HandleSuccessfulLogin, which copies the server's answer into the
// local store and leads to the title animation and the start menu.
class LoginManager : public engine::Behaviour {
public:
    static inline LoginManager* instance = nullptr;
    static constexpr std::string_view welcome = "<size=36>Welcome!</size>";
    static constexpr std::string_view guestRefused = "Guest login failed. Try again.";
    static constexpr std::string_view tryAgain = "The server could not answer now. Try again.";
    // A guest the server no longer knows, kept on the device in case it answers again.
    static constexpr std::string_view kPreviousGuestName = "previous_guest_name";
    static constexpr std::string_view kPreviousGuestToken = "previous_guest_token";
    static constexpr std::string_view updateMessage = "Elemora has been updated!\n\nPlease download the "
                                                      "latest version from the app store.\n\nThanks for your "
                                                      "support!\n\n-TAMWICK";

    void Awake() override;
    void OnDestroy() override;

    // Start-up: resumes a stored session, or shows the login screen.
    static void tryUserPreload();
    static void Initialize() { tryUserPreload(); }

    // The login screen.
    static void ShowLoginScreen();
    static void Hide();
    static void clearLoginInputs();
    static void ClearLoginScreen();
    static void ClearLoginScreenNoFade();
    static void SetWelcomeText(const std::string& setText);

    // Button actions.
    static void TryLogin();
    static void loginAsOnlineGuest();
    static void forgotPassword();
    static void openNewAccountLink();
    static void clickBack();

    static void checkAutoLogin();
    // Signs in with a name and password (the sign-in button sends the two fields' texts).
    static void checkLogin(const std::string& name, const std::string& password);
    static void checkGuestLogin();
    static void createNewGuestAccount();

    // Stores the answer's session. With `expectedName`, only an answer for that name (the one the
    // session was asked for) is taken; any other keeps the stored session.
    static void HandleSuccessfulLogin(const std::string& loginResponse, const std::string& expectedName = "");
    static void LoginAsOfflineGuest();
    // The guest name's check value: the sum of its UTF-16 code units.
    static int nameHash(const std::string& name);
    // "guest_" and ten characters from a-z and 0-9.
    static std::string NewGuestName();
    static void showVersionUpdate();
    static void goToStartMenuFromLogin();

    // What the screen shows.
    static std::string welcomeText();
    static bool isLoginScreenShowing() { return instance && instance->loginButton; }
    static bool isLoginButtonInteractable();
    static bool isShowingVersionUpdate() { return instance && instance->upgradeText; }

    // The screen's widgets; each is empty while its widget is pooled.
    engine::UiInputField* nameInputField = nullptr;
    engine::UiInputField* passwordInputField = nullptr;
    engine::UiButton* backButton = nullptr;
    engine::UiButton* loginButton = nullptr;
    engine::UiButton* guestButton = nullptr;
    engine::UiButton* forgotPasswordButton = nullptr;
    engine::UiButton* createAccountButton = nullptr;
    engine::UiText* welcomeTextWidget = nullptr;
    engine::UiImage* wordmark = nullptr; // the game's name above the welcome
    engine::UiText* upgradeText = nullptr;

private:
    // The names the requests in flight were sent for.
    std::string signingInAs_;
    std::string creatingGuest_;

private:
    void checkAutoLoginCallback(const std::string& text, const std::string& error);
    void checkLoginCallback(const std::string& text, const std::string& error);
    void checkGuestLoginCallback(const std::string& text, const std::string& error);
    void createNewGuestAccountCallback(const std::string& text, const std::string& error);
    static void keepPreviousGuestAside();
    void post(std::initializer_list<std::pair<std::string, std::string>> fields, const char* controller,
              void (LoginManager::*callback)(const std::string&, const std::string&),
              std::string loadingMessage = "");
};

} // namespace online

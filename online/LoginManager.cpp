#include "online/LoginManager.h"

#include "common/GameRecord.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "menus/TitleScreen.h"
#include "online/AnswerChecks.h"
#include "online/FlowerRecord.h"
#include "online/FormAnswer.h"
#include "online/LocalKeys.h"
#include "online/PreferenceManager.h"
#include "online/ServerAnswer.h"
#include "online/ServerManager.h"
#include "puzzle/AccessibilityOptions.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/HighScoreManager.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "themes/AssetManager.h"
#include "themes/AudioManager.h"
#include "themes/StoreManager.h"
#include "ui/ButtonManager.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"

#include <vector>

namespace online {

using engine::Json;
using engine::Store;

namespace {

// 26 letters and 10 digits make 36 characters; NewGuestName takes its random range from this
// length.
constexpr std::string_view guestAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

// Offline, or the server's name cannot be looked up: play on as the offline guest.
bool CannotReachServer(const std::string& error) {
    // While the game is offline the error text is not looked at, so even an empty error counts as
    // unreachable. Callbacks therefore ask this before they test for success.
    return shell::MainManager::IsOffline() || ServerManager::IsUnreachable(error);
}

// Accepts a flag sent as a boolean, as text or as a number: true, "true" and 1 count as set. The
// text "1", a null and a missing value do not.
bool IsTrue(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsString()) return value.AsString() == "true";
    return value.IsNumber() && value.AsNumber() != 0;
}

// Keeps empty parts: "a;b;" gives "a", "b" and "", and an empty text gives one empty part. Callers
// that compare the number of parts depend on this.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        // For the last part, at is npos, so the length is far too large and substr cuts it at the
        // end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// A binding key that the LocalKeys table lacks would be stored as empty text.
void StoreDefaultBindings() {
    for (const std::string_view key : puzzle::ControlsManager::kLocalKeys)
        Store::SetString(key, DefaultText(key));
}

// A value the server sent wins even when it is 0; only an absent one takes the table's default,
// such as 10 for "music_volume".
int PreferenceInt(const Json& preferences, const char* name) {
    return preferences.Has(name) ? preferences[name].AsInt() : DefaultInt(name);
}

// The server compares names without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Said on the login screen when the server could not answer now: the guest stays who it is.
std::string TryAgainText(const std::string& text) {
    const std::string words = online::ServerAnswer::Words(text);
    return "<size=24>" + (words.empty() ? std::string(LoginManager::tryAgain) : words + " Try again.") +
           "</size>";
}

} // namespace

void LoginManager::Awake() {
    instance = this;
}

void LoginManager::OnDestroy() {
    // If another object has already registered itself, its registration must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
}

// Runs the request as a routine of this object and hands the answer's text and error to the given
// member function. The callbacks take an empty error as success.
void LoginManager::post(std::initializer_list<std::pair<std::string, std::string>> fields,
                        const char* controller,
                        void (LoginManager::*callback)(const std::string&, const std::string&),
                        std::string loadingMessage) {
    // The lambda holds a plain this pointer, so the object has to exist when the answer arrives.
    StartRoutine(ServerManager::ServerPostRequest(
        FormFields(fields), controller,
        [this, callback](const std::string& text, const std::string& error) {
            (this->*callback)(text, error);
        },
        std::move(loadingMessage)));
}

// --- Start-up

void LoginManager::tryUserPreload() {
    // Resuming needs both values. An offline guest is given a name but no token, so a device that
    // has only been used that way comes to the login screen at the next start.
    if (Store::HasKey("name") && Store::HasKey("token")) {
        clearLoginInputs();
        SetWelcomeText("");
        checkAutoLogin();
    } else {
        ShowLoginScreen();
    }
}

void LoginManager::checkAutoLogin() {
    // No password: the stored token travels in the Authorization header.
    instance->post({{"user[name]", Store::GetString("name")},
                    {"version", Store::GetString("score_version")},
                    {"platform", Store::GetString("platform")}},
                   "sessions", &LoginManager::checkAutoLoginCallback);
}

void LoginManager::checkAutoLoginCallback(const std::string& text, const std::string& error) {
    if (CannotReachServer(error)) {
        LoginAsOfflineGuest();
    } else if (error.empty()) {
        HandleSuccessfulLogin(text, Store::GetString("name"));
    } else {
        // The stored session stays: a busy or faulty server is tried again at the next start.
        ShowLoginScreen();
        SetWelcomeText(online::ServerAnswer::IsTransient(text, error) ? TryAgainText(text)
                                                                      : std::string(welcome));
    }
}

// --- The login screen

namespace {
constexpr std::string_view kWordmarkSprite = "ElemoraLogo01";
} // namespace

void LoginManager::ShowLoginScreen() {
    if (!instance) return;
    using ui::ButtonManager;
    using ui::TextManager;
    LoginManager& self = *instance;
    self.nameInputField =
        TextManager::CreateInputField("nameField", "Username", engine::InputContentType::Standard, "DEFAULT",
                                      0, 120, 400, 60, "CENTER", true);
    self.passwordInputField =
        TextManager::CreateInputField("passwordField", "Password", engine::InputContentType::Password,
                                      "DEFAULT", 0, 50, 400, 60, "CENTER", true);
    // Enter in either field signs in, as SIGN IN does.
    self.nameInputField->onSubmit = {ButtonManager::PressedByEnter("loginButton")};
    self.passwordInputField->onSubmit = {ButtonManager::PressedByEnter("loginButton")};
    self.loginButton = ButtonManager::CreateButton("loginButton", "SIGN IN", 0, -50, 430, 80, "ROUNDED", 30,
                                                   "CENTER", true, TryLogin);
    // BACK only when a player is already logged in (the screen was opened from the start menu).
    if (Store::GetInt("logged_in") == 1)
        self.backButton = ButtonManager::CreateButton("loginBackButton", "BACK", 25, -25, 200, 80,
                                                      "BACK_BUTTON", 24, "UL", true, clickBack);
    // GUEST shares its row with REGISTER; alone, it stands in the middle.
    const bool offersRegister = shell::MenuManager::HasScreen("CREATE_ACCOUNT");
    self.guestButton = ButtonManager::CreateButton("guestButton", "GUEST", offersRegister ? -110 : 0, -160,
                                                   190, 60, "SQUARE", 24, "CENTER", true, loginAsOnlineGuest);
    // The account forms are offered once their screens are in the game.
    if (shell::MenuManager::HasScreen("FORGOT_PASSWORD"))
        self.forgotPasswordButton =
            ButtonManager::CreateButton("forgotPasswordButton", "FORGOT PASSWORD?", -25, 25, 310, 60, "BLANK",
                                        24, "LR", true, forgotPassword);
    if (offersRegister)
        self.createAccountButton =
            ButtonManager::CreateButton("accountButton", "REGISTER", 110, -160, 190, 60, "SQUARE", 24,
                                        "CENTER", true, openNewAccountLink);
    // A welcome text that is already up keeps what it says.
    const bool newWelcome = TextManager::GetText("welcomeText") == nullptr;
    self.welcomeTextWidget = TextManager::CreateText("welcomeText", {0, 205}, {600, 80},
                                                     engine::TextAlignment::LowerCenter, "CENTER", 30, true);
    if (newWelcome) self.welcomeTextWidget->SetText(welcome);
    // the wordmark fills the band between the screen's top and the welcome
    self.wordmark =
        ui::ImageManager::CreateImage("loginWordmark", kWordmarkSprite, 0, 252, 240, 75, "CENTER");
    menus::TitleScreen::ShowTitleScreen();
}

// Leaves the welcome text up, so that messages such as "Creating new guest login" can still be
// seen once the form is gone.
void LoginManager::clearLoginInputs() {
    if (!instance) return;
    using ui::ButtonManager;
    using ui::TextManager;
    LoginManager& self = *instance;
    // Each pointer takes DestroyAndPool's result, which is how isLoginScreenShowing learns that
    // the form is gone. These calls also meet null pointers in normal use: at start-up no form
    // exists yet, and goToStartMenuFromLogin clears the form twice.
    self.nameInputField = TextManager::DestroyAndPool(self.nameInputField);
    self.passwordInputField = TextManager::DestroyAndPool(self.passwordInputField);
    self.loginButton = ButtonManager::DestroyAndPool(self.loginButton);
    self.backButton = ButtonManager::DestroyAndPool(self.backButton);
    self.guestButton = ButtonManager::DestroyAndPool(self.guestButton);
    self.forgotPasswordButton = ButtonManager::DestroyAndPool(self.forgotPasswordButton);
    self.createAccountButton = ButtonManager::DestroyAndPool(self.createAccountButton);
}

void LoginManager::Hide() {
    if (!instance) return;
    clearLoginInputs();
    instance->welcomeTextWidget = ui::TextManager::DestroyAndPool(instance->welcomeTextWidget);
    instance->wordmark = ui::ImageManager::DestroyAndPool(instance->wordmark);
    instance->upgradeText = ui::TextManager::DestroyAndPool(instance->upgradeText);
}

void LoginManager::ClearLoginScreen() {
    Hide();
}

void LoginManager::ClearLoginScreenNoFade() {
    Hide();
}

// The text is dropped, not kept for later, while no welcome widget is up. Callers that need it
// seen call ShowLoginScreen first.
void LoginManager::SetWelcomeText(const std::string& setText) {
    if (!instance) return;
    if (instance->welcomeTextWidget) instance->welcomeTextWidget->SetText(setText);
}

std::string LoginManager::welcomeText() {
    return instance && instance->welcomeTextWidget ? instance->welcomeTextWidget->text() : std::string();
}

bool LoginManager::isLoginButtonInteractable() {
    return instance && instance->loginButton && instance->loginButton->interactable();
}

void LoginManager::forgotPassword() {
    shell::MenuManager::ShowMenu("FORGOT_PASSWORD");
    Hide();
}

void LoginManager::openNewAccountLink() {
    shell::MenuManager::ShowMenu("CREATE_ACCOUNT");
    Hide();
}

void LoginManager::clickBack() {
    // The form stands on the title's backdrop; the start menu shows the garden.
    menus::TitleScreen::HideTitleScreen();
    shell::MenuManager::ShowMenu("START");
}

// --- Sign in

void LoginManager::TryLogin() {
    // Once clearLoginInputs has run, the fields are null and there is nothing to send.
    if (!instance || !instance->nameInputField || !instance->passwordInputField) return;
    checkLogin(instance->nameInputField->text(), instance->passwordInputField->text());
}

void LoginManager::checkLogin(const std::string& name, const std::string& password) {
    ui::ButtonManager::SetInteractable("loginButton", false);
    SetWelcomeText("Checking Login");
    instance->signingInAs_ = name;
    instance->post({{"user[name]", name},
                    {"user[password]", password},
                    {"version", Store::GetString("score_version")},
                    {"platform", Store::GetString("platform")}},
                   "sessions", &LoginManager::checkLoginCallback);
}

void LoginManager::checkLoginCallback(const std::string& text, const std::string& error) {
    if (error.empty()) {
        HandleSuccessfulLogin(text, instance ? instance->signingInAs_ : std::string());
        return;
    }
    engine::Log("invalid login");
    // held off after too many failed sign-ins: the server's words say why and for how long, which
    // "try again" would not
    const engine::Json answer = engine::Json::Parse(text);
    const std::string reason = answer.IsObject() ? answer["error"].AsString() : std::string();
    const bool heldOff = error.find(" 429 ") != std::string::npos && !reason.empty();
    // in the refusal style of the account forms: small enough for one line above the fields
    SetWelcomeText(heldOff ? RefusalHeading(text, error) : "Invalid login. Try again.");
    ui::ButtonManager::SetInteractable("loginButton", true);
}

// --- Online guest

void LoginManager::loginAsOnlineGuest() {
    clearLoginInputs();
    // Both halves are needed, the name for the form field and the token to prove it. If either is
    // empty, a new guest is created.
    if (!Store::GetString("guest_name").empty() && !Store::GetString("guest_token").empty()) {
        checkGuestLogin();
    } else {
        SetWelcomeText("Creating new guest login");
        createNewGuestAccount();
    }
}

void LoginManager::checkGuestLogin() {
    // The guest token is sent while "is_guest" is 1.
    Store::SetInt("is_guest", 1);
    instance->post({{"user[name]", Store::GetString("guest_name")},
                    {"version", Store::GetString("score_version")},
                    {"platform", Store::GetString("platform")}},
                   "sessions", &LoginManager::checkGuestLoginCallback);
}

void LoginManager::checkGuestLoginCallback(const std::string& text, const std::string& error) {
    if (error.empty()) {
        HandleSuccessfulLogin(text, Store::GetString("guest_name"));
        return;
    }
    if (CannotReachServer(error)) {
        LoginAsOfflineGuest();
        return;
    }
    // Only the server's own word that this guest's session is gone makes a new guest; a busy
    // server, a lost or cut answer or a proxy's page keep this one, to be tried again.
    const int status = online::ServerAnswer::Status(error);
    if ((status == 401 || status == 404) && online::ServerAnswer::IsServerRefusal(text, error)) {
        engine::Log("The guest's session is gone; its name and token are kept aside");
        SetWelcomeText("Creating new guest login");
        createNewGuestAccount();
        return;
    }
    engine::Log("Guest login failed; the guest is kept: " + error);
    ShowLoginScreen();
    SetWelcomeText(TryAgainText(text));
}

std::string LoginManager::NewGuestName() {
    std::string name = "guest_";
    // The index must stay within 0 to 35, so this relies on Range leaving out its upper bound of
    // 36.
    for (int i = 0; i < 10; ++i)
        name += guestAlphabet[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(guestAlphabet.size())))];
    return name;
}

int LoginManager::nameHash(const std::string& name) {
    return common::TokenCharSum(name);
}

void LoginManager::createNewGuestAccount() {
    const std::string name = NewGuestName();
    instance->creatingGuest_ = name;
    instance->post({{"user[name]", name},
                    {"method", "CREATE_GUEST"},
                    {"version", Store::GetString("score_version")},
                    {"validation_hash", std::to_string(nameHash(name))}},
                   "users", &LoginManager::createNewGuestAccountCallback, "Creating Guest Account");
}

void LoginManager::createNewGuestAccountCallback(const std::string& text, const std::string& error) {
    if (CannotReachServer(error)) {
        LoginAsOfflineGuest();
        // An answer without a session leaves this device's guest credentials as they are.
    } else if (const Json answer = Json::Parse(text); error.empty() && CheckLoginAnswer(answer).Ok() &&
                                                      answer["name"].AsString() == creatingGuest_) {
        keepPreviousGuestAside();
        Store::SetString("guest_token", answer["token"].AsString());
        Store::SetString("guest_name", answer["name"].AsString());
        HandleSuccessfulLogin(text, creatingGuest_);
    } else {
        ShowLoginScreen();
        // The form says why, in place of "Creating new guest login".
        const std::string reason = Json::Parse(text)["error"].AsString();
        SetWelcomeText(reason.empty()
                           ? std::string(guestRefused)
                           : "<size=20><color=#911>Guest login failed: " + reason + "</color></size>");
    }
}

void LoginManager::keepPreviousGuestAside() {
    // A guest the server no longer knew may come back: its name and token stay on the device, and
    // its unsent games stay queued under its account.
    const std::string name = Store::GetString("guest_name");
    const std::string token = Store::GetString("guest_token");
    if (name.empty() || token.empty()) return;
    Store::SetString(kPreviousGuestName, name);
    Store::SetString(kPreviousGuestToken, token);
}

// --- Offline guest

void LoginManager::LoginAsOfflineGuest() {
    if (!Store::HasKey("name")) {
        Store::SetString("name", DefaultText("name"));
        Store::SetInt("user_id", 0);
        for (const char* currency : {"coins", "gems", "earth", "water", "fire", "air", "void"})
            Store::SetInt(currency, 0);
        Store::SetInt("high_score", 0);
        Store::SetInt("high_speed", 0);
        StoreDefaultBindings();
        Store::SetInt("current_skin", 0);
        Store::SetInt("mute", 0);
        themes::AudioManager::UpdateSoundVolume(DefaultInt("sound_volume"));
        themes::AudioManager::UpdateMusicVolume(DefaultInt("music_volume"));
    }
    PreferenceManager::RestoreDifficulty();
    garden::GardenManager::Initialize(Json());
    goToStartMenuFromLogin();
}

// --- A successful login

void LoginManager::HandleSuccessfulLogin(const std::string& loginResponse, const std::string& expectedName) {
    SetWelcomeText("");
    const Json answer = Json::Parse(loginResponse);
    // The update message stores nothing: it holds even for an answer of a shape this build
    // cannot read.
    if (answer.IsObject() && answer["build_version"].IsNumber() &&
        answer["build_version"].AsNumber() > shell::MainManager::BuildVersion) {
        showVersionUpdate();
        return;
    }
    // An answer without a session (a broken proxy, a server fault), or for another name than the
    // one the session was asked for, would replace the stored one with one that never works.
    const online::AnswerCheck check = CheckLoginAnswer(answer);
    std::string problem = check.Problem();
    if (problem.empty() && !expectedName.empty() && !SameName(answer["name"].AsString(), expectedName))
        problem = "login answer: \"name\" is not the name signed in";
    if (!problem.empty()) {
        // Only the member is named, never its value: it may be a token.
        engine::Log("ERROR READING SERVER ANSWER: " + problem + "; nothing was changed");
        engine::Log("Login answer unreadable; the stored session is kept");
        ShowLoginScreen();
        SetWelcomeText("<size=24>" + std::string(online::ServerAnswer::kUnreadable) + ". " +
                       std::string(tryAgain) + "</size>");
        return;
    }

    Store::SetString("token", answer["token"].AsString());
    Store::SetString("name", answer["name"].AsString());
    Store::SetString("name_formatted", answer["name_formatted"].AsString());
    Store::SetInt("user_id", answer["id"].AsInt());
    Store::SetInt("is_guest", IsTrue(answer["guest"]) ? 1 : 0);

    puzzle::HighScoreManager::SetHighScores(answer["high_score"], answer["high_scores"],
                                            answer["high_speeds"], answer["player_high_scores"],
                                            answer["player_high_speeds"]);
    Store::SetInt("num_friend_requests", answer["num_friend_requests"].AsInt());

    const std::vector<std::string> bindings = Split(answer["controls"].AsString(), ';');
    if (bindings.size() == puzzle::ControlsManager::kLocalKeys.size()) {
        for (std::size_t i = 0; i < bindings.size(); ++i)
            Store::SetString(puzzle::ControlsManager::kLocalKeys[i], bindings[i]);
    } else {
        engine::Log("Warning: Controls not loaded. Using defaults.");
        StoreDefaultBindings();
    }

    const Json preferences =
        answer.Has("preferences") ? Json::Parse(answer["preferences"].AsString()) : Json::Parse("");
    // A change made here that the server never got is newer than the server's copy.
    const bool keepLocalPreferences = PreferenceManager::HasUnsavedChanges(answer["id"].AsInt());
    if (keepLocalPreferences) {
        PreferenceManager::ApplyStoredPreferences();
    } else if (!preferences.IsError() && preferences.IsObject()) {
        const bool webBuild = shell::MainManager::currentPlatform == "WEBGL";
        Store::SetInt("current_skin", webBuild ? 0 : PreferenceInt(preferences, "current_skin"));
        Store::SetInt("mute", PreferenceInt(preferences, "mute"));
        themes::AudioManager::InitializeAudioFromPrefs();
        if (puzzle::GameManager::instance)
            puzzle::GameManager::SetDifficulty(
                preferences.Has("difficulty") ? preferences["difficulty"].AsInt() : 2);
        themes::AudioManager::UpdateSoundVolume(PreferenceInt(preferences, "sound_volume"));
        themes::AudioManager::UpdateMusicVolume(PreferenceInt(preferences, "music_volume"));
        Store::SetString("mobile_control", preferences.Has("mobile_control")
                                               ? preferences["mobile_control"].AsString()
                                               : std::string(DefaultText("mobile_control")));
        for (const char* key :
             {"modern_horizontal_sensitivity", "modern_vertical_sensitivity", "modern_lock"})
            Store::SetInt(key, PreferenceInt(preferences, key));
        // Accessibility choices the server has not heard of yet stay as this device has them.
        for (std::string_view key :
             {puzzle::AccessibilityOptions::kMarksKey, puzzle::AccessibilityOptions::kReducedFlashingKey,
              puzzle::AccessibilityOptions::kTextSizeKey})
            if (preferences.Has(std::string(key))) Store::SetInt(key, preferences[std::string(key)].AsInt());
    } else {
        Store::SetInt("current_skin", 0);
        Store::SetInt("mute", 0);
        themes::AudioManager::InitializeAudioFromPrefs();
        themes::AudioManager::UpdateSoundVolume(DefaultInt("sound_volume"));
        themes::AudioManager::UpdateMusicVolume(DefaultInt("music_volume"));
        shell::MainManager::SetPlatformVariables();
        Store::SetString("mobile_control", DefaultText("mobile_control"));
        Store::SetInt("modern_horizontal_sensitivity", DefaultInt("modern_horizontal_sensitivity"));
        Store::SetInt("modern_vertical_sensitivity", DefaultInt("modern_vertical_sensitivity"));
        if (puzzle::GameManager::instance) puzzle::GameManager::SetDifficulty(2, false);
    }

    themes::StoreManager::AddBuiltInItems();
    Store::SetInt("logged_in", 1);
    if (keepLocalPreferences) PreferenceManager::SavePreferences();
    garden::GardenManager::Initialize(answer["flower"]);
    // Games kept from an ended session (or queued offline) go now that the player has a valid one.
    if (puzzle::HighScoreManager::instance) puzzle::HighScoreManager::SubmitQueuedRecords();
    goToStartMenuFromLogin();
}

// Ends the login without going to the start menu. The welcome text is blanked to leave the update
// message alone on the screen, and isShowingVersionUpdate holds until Hide pools that message.
void LoginManager::showVersionUpdate() {
    SetWelcomeText("");
    instance->upgradeText = ui::TextManager::CreateText(
        "upgradeText", {0, 160}, {400, 80}, engine::TextAlignment::UpperCenter, "CENTER", 30, true);
    instance->upgradeText->SetText(updateMessage);
}

// The shared end of online and offline logins. The form goes first, so no button can be pressed
// while the theme is updated; ClearLoginScreen then removes the welcome and update texts as well,
// before the title animation starts.
void LoginManager::goToStartMenuFromLogin() {
    clearLoginInputs();
    menus::TitleScreen::ShowLoadingText();
    menus::TitleScreen::ShowLogo();
    themes::AssetManager::UpdateToSelectedTheme();
    ClearLoginScreen();
    menus::TitleScreen::ShowLogo();
    menus::TitleScreen::ActivateTitleScreenAnimation();
}

} // namespace online

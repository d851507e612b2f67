/*
 * Runs the registration form, which either creates a new account or turns a signed-in guest into a
 * registered player. createAccount chooses between the two from the stored login state, and
 * postForm sends the same fields for both and hands the answer to the matching callback. The
 * register button is disabled while an answer is awaited, and sentName_ keeps the submitted name
 * for the callback. A success leaves the form, while a readable refusal appears in its heading.
 */
#include "online/AccountMenu.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "online/FormAnswer.h"
#include "online/LoginManager.h"
#include "online/ServerManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/TextManager.h"

#include <cctype>

namespace online {

using engine::Store;
using ui::ButtonManager;
using ui::TextManager;

void AccountMenu::Awake() {
    instance = this;
}

void AccountMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AccountMenu::Show() {
    if (!instance) return;
    AccountMenu& self = *instance;
    self.emailInputField =
        TextManager::CreateInputField("accountEmailField", "Email", engine::InputContentType::EmailAddress,
                                      "DEFAULT", 0, 120, 400, 60, "CENTER", true);
    // The fields step down by 70 units, from 120 to 50 to -20; at 60 high this leaves 10 between
    // them.
    self.nameInputField = TextManager::CreateInputField(
        "accountNameField", "Username", engine::InputContentType::Standard, 0, 50, 400, 60, "CENTER", true);
    self.passwordInputField =
        TextManager::CreateInputField("accountPasswordField", "Password", engine::InputContentType::Password,
                                      0, -20, 400, 60, "CENTER", true);
    // Enter in any field registers, as REGISTER does.
    for (engine::UiInputField* field : {self.emailInputField, self.nameInputField, self.passwordInputField})
        field->onSubmit = {ButtonManager::PressedByEnter("accountCreateButton")};
    self.createAccountButton = ButtonManager::CreateButton("accountCreateButton", "REGISTER", 0, -120, 420,
                                                           80, "ROUNDED", 30, "CENTER", true, createAccount);
    self.backButton = ButtonManager::CreateButton("accountBackButton", "BACK", 25, -25, 200, 80,
                                                  "BACK_BUTTON", 24, "UL", true, tryBack);
    self.headingText = TextManager::CreateText("accountHeadingText", {0, 205}, {600, 80},
                                               engine::TextAlignment::LowerCenter, "CENTER", 30, true);
    self.headingText->SetText(heading);
    // postForm disables the button by this key. If the form was left before the answer came, a new
    // visit must still start with a usable button.
    ButtonManager::SetInteractable("accountCreateButton", true);
    ui::CameraManager::SetScreen("BLANK");
    ui::CameraManager::ShowScreen();
}

void AccountMenu::Hide() {
    // Safe on a form already hidden: the router may hide it twice.
    if (!instance) return;
    AccountMenu& self = *instance;
    // Pooling empties the fields, so no password stays behind in a pooled widget.
    self.emailInputField = TextManager::DestroyAndPool(self.emailInputField);
    self.nameInputField = TextManager::DestroyAndPool(self.nameInputField);
    self.passwordInputField = TextManager::DestroyAndPool(self.passwordInputField);
    self.createAccountButton = ButtonManager::DestroyAndPool(self.createAccountButton);
    self.backButton = ButtonManager::DestroyAndPool(self.backButton);
    self.headingText = TextManager::DestroyAndPool(self.headingText);
}

void AccountMenu::tryBack() {
    // A guest who is upgrading already has a session and returns to the hub; without a session the
    // way back is the sign-in screen.
    shell::MenuManager::ShowMenu(Store::GetInt("logged_in") == 1 ? "START" : "LOGIN");
}

void AccountMenu::createAccount() {
    // The guest flag alone is not enough, because the upgrade relies on the guest's session. A
    // stored guest who is not logged in gets a new account.
    if (Store::GetInt("is_guest") > 0 && Store::GetInt("logged_in") == 1)
        tryUpdateGuestAccount();
    else
        tryCreateAccount();
}

void AccountMenu::tryCreateAccount() {
    if (instance) instance->postForm("CREATE_ACCOUNT", &AccountMenu::createAccountCallback);
}

void AccountMenu::tryUpdateGuestAccount() {
    // Sent with the guest's token: the server turns that very account into the registered one.
    if (instance) instance->postForm("UPDATE_GUEST", &AccountMenu::updateGuestAccountCallback);
}

void AccountMenu::postForm(const char* method,
                           void (AccountMenu::*callback)(const std::string&, const std::string&)) {
    // Without its fields the form has nothing to send. This comes before the button is disabled,
    // since no callback would follow to enable it again.
    if (!nameInputField || !passwordInputField || !emailInputField) return;
    ButtonManager::SetInteractable("accountCreateButton", false);
    // One password field: the confirmation is the password again.
    const std::string& password = passwordInputField->text();
    // The answer arrives later, when the field may have been edited or pooled, so the name is
    // copied now.
    sentName_ = nameInputField->text();
    // Both requests go to the same "users" address and differ only in the "method" field and in
    // the callback bound here.
    StartRoutine(ServerManager::ServerPostRequest(
        FormFields{{"user[name]", nameInputField->text()},
                   {"user[email]", emailInputField->text()},
                   {"user[password]", password},
                   {"user[password_confirmation]", password},
                   {"version", Store::GetString("score_version")},
                   {"method", method}},
        "users", [this, callback](const std::string& text, const std::string& error) {
            (this->*callback)(text, error);
        }));
}

void AccountMenu::createAccountCallback(const std::string& text, const std::string& error) {
    ButtonManager::SetInteractable("accountCreateButton", true);
    if (error.empty()) {
        // The fields are pooled before the login is handled; sentName_ is a member and outlasts
        // them.
        Hide();
        LoginManager::HandleSuccessfulLogin(text, sentName_);
        return;
    }
    setHeading(RefusalHeading(text, error));
}

void AccountMenu::updateGuestAccountCallback(const std::string& text, const std::string& error) {
    ButtonManager::SetInteractable("accountCreateButton", true);
    if (!error.empty()) {
        engine::Log("invalid login");
        // Offline or an answer without a readable body: the floating message said why.
        const engine::Json answer = engine::Json::Parse(text);
        if (answer.IsObject()) setHeading(RefusalHeading(text, error));
        return;
    }
    // The same account under its new name: the session token stays, the guest identity goes, so
    // a later GUEST press makes a new guest.
    const engine::Json answer = engine::Json::Parse(text);
    // Storing an empty name, or another than the one registered, would end the session at the
    // next start.
    const std::string name = answer["name"].AsString();
    // The lengths must be equal before the loop below, which reads both strings with one index.
    if (name.empty() || name.size() != sentName_.size() || name.size() > 256) {
        engine::Log("invalid login");
        return;
    }
    // Case is ignored, as the server may write the name differently: "Rose" sent and "rose"
    // answered match, while "Ross" fails at the fourth letter. The cast matters because tolower is
    // undefined for negative char values.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(sentName_[i]))) {
            engine::Log("invalid login");
            return;
        }
    // Nothing is stored until the checks above have passed, so a rejected answer leaves the
    // guest's stored identity as it was. The name is kept in the server's spelling.
    Store::SetString("name", answer["name"].AsString());
    Store::SetString("name_formatted", answer["name_formatted"].AsString());
    Store::DeleteKey("guest_name");
    Store::DeleteKey("guest_token");
    Store::SetInt("is_guest", 0);
    // Comes after is_guest is cleared, because the hub reads that value while building and would
    // otherwise still offer REGISTER and SIGN IN.
    shell::MenuManager::ShowMenu("START");
}

void AccountMenu::setHeading(const std::string& text) {
    // An answer can arrive after Hide has pooled the heading; its text is then dropped.
    if (headingText) headingText->SetText(text);
}

std::string AccountMenu::headingTextShown() {
    return isShowing() ? instance->headingText->text() : std::string();
}

bool AccountMenu::isRegisterButtonInteractable() {
    return instance && instance->createAccountButton && instance->createAccountButton->interactable();
}

} // namespace online

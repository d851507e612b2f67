/*
 * Shows the password reset form, posts the typed address and puts the outcome in the heading. Show
 * creates the widgets and Hide returns them to the managers' pools, keeping what DestroyAndPool
 * returns in the same pointers. Those pointers tell the static methods and the late answer whether
 * the form is still up, so each must be updated whenever its widget is pooled.
 */
#include "online/ForgotPasswordMenu.h"

#include "online/FormAnswer.h"
#include "online/ServerManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

namespace online {

using ui::ButtonManager;
using ui::TextManager;

void ForgotPasswordMenu::Awake() {
    instance = this;
}

void ForgotPasswordMenu::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a newer instance that has replaced
    // it stays registered.
    if (instance == this) instance = nullptr;
}

void ForgotPasswordMenu::Show() {
    if (!instance) return;
    ForgotPasswordMenu& self = *instance;
    self.emailInputField = TextManager::CreateInputField("forgotPasswordEmailField", "Email",
                                                         engine::InputContentType::EmailAddress, "DEFAULT", 0,
                                                         50, 400, 60, "CENTER", true);
    // Assigning the whole list, not appending to it, leaves one submit handler however often the
    // form is shown.
    self.emailInputField->onSubmit = {ButtonManager::PressedByEnter("forgotPasswordSendButton")};
    // Wide enough that the second line does not leave its last word alone on a third.
    self.headingText = TextManager::CreateText("forgotPasswordHeadingText", {0, 140}, {700, 80},
                                               engine::TextAlignment::LowerCenter, "CENTER", 30, true);
    self.headingText->SetText(heading);
    self.sendPasswordResetButton =
        ButtonManager::CreateButton("forgotPasswordSendButton", "SEND", 0, -20, 410, 70, "DEFAULT", 24,
                                    "CENTER", true, sendPasswordReset);
    self.backButton = ButtonManager::CreateButton("forgotPasswordBackButton", "BACK", 25, -25, 200, 80,
                                                  "BACK_BUTTON", 24, "UL", true, tryBack);
}

void ForgotPasswordMenu::Hide() {
    if (!instance) return;
    ForgotPasswordMenu& self = *instance;
    self.emailInputField = TextManager::DestroyAndPool(self.emailInputField);
    self.headingText = TextManager::DestroyAndPool(self.headingText);
    self.sendPasswordResetButton = ButtonManager::DestroyAndPool(self.sendPasswordResetButton);
    self.backButton = ButtonManager::DestroyAndPool(self.backButton);
}

void ForgotPasswordMenu::tryBack() {
    shell::MenuManager::ShowMenu("LOGIN");
}

void ForgotPasswordMenu::sendPasswordReset() {
    if (!instance || !instance->emailInputField) return;
    // Switched off until the answer comes, so one form does not send several requests at once.
    ButtonManager::SetInteractable("forgotPasswordSendButton", false);
    // An empty address goes as it is: the server says what is wrong with it.
    instance->StartRoutine(ServerManager::ServerPostRequest(
        FormFields{{"password_reset[email]", instance->emailInputField->text()}}, "password_resets",
        [self = instance](const std::string& text, const std::string& error) {
            self->sendPasswordResetCallback(text, error);
        }));
}

void ForgotPasswordMenu::sendPasswordResetCallback(const std::string& text, const std::string& error) {
    // This comes before the early return, so the button is switched back on after success, after
    // failure and when the form has been left.
    ButtonManager::SetInteractable("forgotPasswordSendButton", true);
    if (!headingText) return; // the form was left before the answer came
    headingText->SetText(error.empty() ? std::string(sent) : RefusalHeading(text, error));
}

std::string ForgotPasswordMenu::headingTextShown() {
    return isShowing() ? instance->headingText->text() : std::string();
}

} // namespace online

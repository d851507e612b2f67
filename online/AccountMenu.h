#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiInputField.h"
#include "engine/UiText.h"

#include <string>

namespace online {

// The registration form (menu key "CREATE_ACCOUNT"): a player who is not logged in creates an
// account and is logged in with it; a logged-in guest turns the guest account into a registered
// one and keeps all progress. The server checks the entries; its answer shows in the heading.
class AccountMenu : public engine::Behaviour {
public:
    static inline AccountMenu* instance = nullptr;
    static constexpr std::string_view heading = "Register Your Account";

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static void tryBack();
    // REGISTER: the guest's conversion while a guest is logged in, a new account otherwise.
    static void createAccount();
    static void tryCreateAccount();
    static void tryUpdateGuestAccount();

    static bool isShowing() { return instance && instance->headingText; }
    static std::string headingTextShown();
    static bool isRegisterButtonInteractable();

    engine::UiText* headingText = nullptr;
    engine::UiInputField* nameInputField = nullptr;
    engine::UiInputField* passwordInputField = nullptr;
    engine::UiInputField* emailInputField = nullptr;
    engine::UiButton* createAccountButton = nullptr;
    engine::UiButton* backButton = nullptr;

private:
    void createAccountCallback(const std::string& text, const std::string& error);
    void updateGuestAccountCallback(const std::string& text, const std::string& error);
    // Both requests send the form as typed; only the method differs.
    void postForm(const char* method, void (AccountMenu::*callback)(const std::string&, const std::string&));
    void setHeading(const std::string& text);
    // The name the request in flight registers.
    std::string sentName_;
};

} // namespace online

#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiInputField.h"
#include "engine/UiText.h"

#include <string>

namespace online {

// The password reset form (menu key "FORGOT_PASSWORD"): asks the server to mail a reset link to
// the address typed; the server's answer shows in the heading.
class ForgotPasswordMenu : public engine::Behaviour {
public:
    static inline ForgotPasswordMenu* instance = nullptr;
    static constexpr std::string_view heading =
        "Forgot your password?\n\nEnter your email for a password reset link";
    static constexpr std::string_view sent = "Check your email for a password reset link";

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static void tryBack();
    static void sendPasswordReset();

    static bool isShowing() { return instance && instance->headingText; }
    static std::string headingTextShown();

    engine::UiText* headingText = nullptr;
    engine::UiInputField* emailInputField = nullptr;
    engine::UiButton* sendPasswordResetButton = nullptr;
    engine::UiButton* backButton = nullptr;

private:
    void sendPasswordResetCallback(const std::string& text, const std::string& error);
};

} // namespace online

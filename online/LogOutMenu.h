#pragma once
#include "engine/Scene.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"

namespace online {

// The log-out confirmation (menu key "LOGOUT").
class LogOutMenu : public engine::Component {
public:
    static void Show();
    static void Hide();
    // Logs out: the store keeps only the guest identity, the platform and the score version.
    static void clickYes();
    static void clickNo();

    static bool isShowing() { return logoutText != nullptr; }

    static inline engine::UiButton* closeButton = nullptr;
    static inline engine::UiButton* yesButton = nullptr;
    static inline engine::UiButton* noButton = nullptr;
    static inline engine::UiText* logoutText = nullptr;

    void OnDestroy() override;

private:
    static void signOutOnServer();
};

} // namespace online

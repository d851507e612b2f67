#pragma once
#include "engine/Scene.h"

namespace online {

// The log-out confirmation (menu key "LOGOUT").
class LogOutMenu : public engine::Component {
public:
    static void Show();
    static void Hide();
    // Logs out: the store keeps only the guest identity, the platform and the score version.
    static void clickYes();
    static void clickNo();

    static bool isShowing() { return showing; }

private:
    static inline bool showing = false;
};

} // namespace online

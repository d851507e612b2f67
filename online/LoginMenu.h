#pragma once
#include "engine/Scene.h"

namespace online {

// The router's face of the login screen (menu key "LOGIN").
class LoginMenu : public engine::Component {
public:
    static void Show();
    static void Hide();
};

} // namespace online

#pragma once
#include "shell/GameParts.h"

#include <span>
#include <string_view>

namespace shell {

// The fixed orders of the start-up sequence, kept in one place: each manager and screen of the
// game is one name in the list of its stage; the subsystems register what the names stand for
// (shell/GameParts.h).
std::span<const std::string_view> StartupOrder(Stage stage);

// Attached right after the platform variables are set, before the server address is chosen.
void AttachCoreManagers(engine::GameObject& root);
// Every other manager, attached after the element colours are set.
void AttachManagers(engine::GameObject& root);
// One-time initialisation, after every manager is attached.
void InitializeManagers(engine::GameObject& root);
// Every screen, attached to the router's object.
void AttachScreens(engine::GameObject& root);
// The object that routes pointer and keyboard events to the on-screen controls.
engine::GameObject* CreateEventSystem();

} // namespace shell

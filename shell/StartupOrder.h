#pragma once

namespace engine {
class GameObject;
}

namespace shell {

// The fixed orders of the start-up sequence, kept in one place: each manager of the game is one
// line in the list it belongs to.

// Attached right after the platform variables are set, before the server address is chosen.
void AttachCoreManagers(engine::GameObject& root);
// Every other manager, attached after the element colours are set.
void AttachManagers(engine::GameObject& root);
// One-time initialisation, after every manager is attached.
void InitializeManagers();
// The object that routes pointer and keyboard events to the on-screen controls.
engine::GameObject* CreateEventSystem();

} // namespace shell

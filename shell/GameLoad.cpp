/*
 * Creates the root object and attaches MainManager, whose Awake drives the start-up.
 */
#include "shell/GameLoad.h"

#include "engine/Scene.h"
#include "shell/MainManager.h"

namespace shell {

void GameLoad::LoadGame() {
    engine::GameObject* root = engine::GameObject::Create("Manager");
    root->AddComponent<MainManager>();
}

} // namespace shell

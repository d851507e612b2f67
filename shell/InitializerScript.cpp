/*
 * Builds a start-up scene with a camera and one script object, whose Start hands control to
 * GameLoad through a temporary loader.
 */
#include "shell/InitializerScript.h"

#include "engine/Camera.h"
#include "shell/GameLoad.h"

namespace shell {

void InitializerScript::CreateStartupScene() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    engine::GameObject::Create("InitializerScript")->AddComponent<InitializerScript>();
}

void InitializerScript::Start() {
    GameLoad loader;
    loader.LoadGame();
}

} // namespace shell

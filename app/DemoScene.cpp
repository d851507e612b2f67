#include "app/DemoScene.h"

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Time.h"

#include <string>

namespace app {
namespace {
using namespace engine;

// Spins its object and echoes input into the log, so scripts can check the whole input path.
class DemoBehaviour : public Behaviour {
public:
    void Start() override { Log("demo: started"); }
    void Update() override {
        transform().Rotate({0, 0, 90 * Time::deltaTime()});
        for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
            Key key = static_cast<Key>(k);
            if (Input::GetKeyDown(key)) Log("demo: key " + std::string(KeyName(key)) + " down");
            if (Input::GetKeyUp(key)) Log("demo: key " + std::string(KeyName(key)) + " up");
        }
        for (const Touch& touch : Input::touches()) {
            const char* phase = touch.phase == TouchPhase::Began   ? "began"
                                : touch.phase == TouchPhase::Moved ? "moved"
                                : touch.phase == TouchPhase::Ended ? "ended"
                                                                   : nullptr;
            if (phase)
                Log("demo: touch " + std::to_string(touch.fingerId) + " " + phase + " at " +
                    std::to_string(static_cast<int>(touch.position.x)) + "," +
                    std::to_string(static_cast<int>(touch.position.y)));
        }
        if (!Input::inputString().empty()) Log("demo: text " + Input::inputString());
    }
};

Color elementColour(int i) {
    static const Color colours[] = {{0.5f, 0.25f, 0, 1}, {0.5f, 1, 0.7f, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    return colours[i % 4];
}
} // namespace

void BuildDemoScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 7.5f;
    camera->backgroundColor = {0.08f, 0.1f, 0.16f, 1};
    cameraObject->transform().SetPosition({2.5f, 7, -10});

    const Sprite* tile = Resources::LoadSprite("Sprites/blank_tile");
    GameObject* panel = GameObject::Create("BackgroundPanel");
    auto* panelRenderer = panel->AddComponent<SpriteRenderer>();
    panelRenderer->sprite = tile;
    panelRenderer->material = Resources::LoadMaterial("Materials/BlendMaterial");
    panelRenderer->material.SetColor("_ColorBase", {0.1f, 0.15f, 0.35f, 1});
    panelRenderer->material.SetColor("_ColorTip", {0.45f, 0.2f, 0.5f, 1});
    panel->transform().SetPosition({2.5f, 7, 1});
    panel->transform().SetLocalScale({33, 15, 1});

    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 4; ++row) {
            GameObject* block = GameObject::Create("Block");
            auto* renderer = block->AddComponent<SpriteRenderer>();
            renderer->sprite = tile;
            renderer->color = elementColour(column + row);
            block->transform().SetPosition({static_cast<float>(column), static_cast<float>(row + 1), 0});
            block->transform().SetLocalScale({0.92f, 0.92f, 1});
        }
    GameObject* spinner = GameObject::Create("Spinner");
    auto* spinnerRenderer = spinner->AddComponent<SpriteRenderer>();
    spinnerRenderer->sprite = tile;
    spinnerRenderer->color = {1, 1, 1, 0.9f};
    spinner->transform().SetPosition({2.5f, 10, 0});
    spinner->transform().SetLocalScale({2, 2, 1});
    spinner->AddComponent<DemoBehaviour>();
}

} // namespace app

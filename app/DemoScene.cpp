/*
 * Builds a scene that exercises sprites, canvas widgets and input, and reports what happens as log
 * lines starting with "demo:". BuildDemoScene sets up the camera, a background panel, a grid of
 * blocks and a spinning sprite, then calls buildCanvasDemo for the widgets. That function records
 * widgets by name in a static map and ends by giving the runner a lookup into it, so a script can
 * address a widget by key. Widget listeners log clicks, edits and slider moves, while the
 * behaviour on the spinning sprite echoes keys, touches and typed text.
 */
#include "app/DemoScene.h"

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UiButton.h"
#include "engine/UiFactory.h"
#include "engine/UiImage.h"
#include "engine/UiInputField.h"
#include "engine/UiMask.h"
#include "engine/UiOutline.h"
#include "engine/UiScrollView.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {
using namespace engine;

// Spins its object and echoes input into the log, so scripts can check the whole input path.
class DemoBehaviour : public Behaviour {
public:
    void Start() override { Log("demo: started"); }
    void Update() override {
        // Scaling by the frame's duration makes this 90 degrees a second at whatever frame rate: a
        // full turn takes four seconds.
        transform().Rotate({0, 0, 90 * Time::deltaTime()});
        // Starts at 1, so the key with value 0 is never reported; Count is the exclusive upper
        // bound.
        for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
            Key key = static_cast<Key>(k);
            if (Input::GetKeyDown(key)) Log("demo: key " + std::string(KeyName(key)) + " down");
            if (Input::GetKeyUp(key)) Log("demo: key " + std::string(KeyName(key)) + " up");
        }
        for (const Touch& touch : Input::touches()) {
            // A phase other than these three gives null, and the touch is then left out of the
            // log.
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

// Declared ahead of its definition because buildCanvasDemo uses it first.
Color elementColour(int i);

// A white rounded square (radius r) drawn in code, usable sliced; a circle when r is half the size.
const Sprite* roundedSprite(int size, int r) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The nearest point of the inner square whose corners are the centres of the corner
            // arcs. Needs r <= size / 2, or clamp's bounds would cross; at exactly half, both
            // bounds meet and the shape is a circle.
            float cx = std::clamp(x + 0.5f, float(r), float(size - r)),
                  cy = std::clamp(y + 0.5f, float(r), float(size - r));
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            uint8_t* p = image.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // Alpha falls from 1 to 0 over one pixel around the radius, which smooths the edge.
            // With size 32 and r 12, pixel (0, 16) has d = 11.5 and is opaque, while corner pixel
            // (0, 0) has d of about 16.3 and is fully transparent.
            p[3] = static_cast<uint8_t>(std::clamp(r + 0.5f - d, 0.0f, 1.0f) * 255);
        }
    // Lives for the run, like loaded resources.
    static std::vector<std::unique_ptr<Sprite>> made;
    // The vector holds pointers, so a sprite keeps its address when the vector grows and the
    // pointers handed out earlier stay valid.
    Sprite* sprite = made.emplace_back(std::make_unique<Sprite>()).get();
    sprite->texture = CreateTexture(std::move(image));
    sprite->rect = {0, 0, float(size), float(size)};
    // Borders as wide as the radius keep the arcs inside the corner pieces, so slicing stretches
    // just the straight parts.
    sprite->borderLeft = sprite->borderBottom = sprite->borderRight = sprite->borderTop = float(r);
    return sprite;
}

// One of each canvas widget, registered by key for the runner's click, type and text commands.
void buildCanvasDemo() {
    // Static, so the runner's lookup can still read it after this function has returned. That is
    // also why it is cleared first: names from an earlier build must not linger.
    static std::map<std::string, Weak<GameObject>> widgets;
    widgets.clear();
    const Sprite* rounded = roundedSprite(32, 12);
    const Sprite* circle = roundedSprite(64, 32);
    Canvas* canvas = UiFactory::CreateCanvas();
    Transform& root = canvas->transform();
    // Uses one value for anchor and pivot, so position is the offset between matching points of
    // parent and widget: {1, 0} with {-40, 40} puts the lower right corner 40 in from the right
    // and 40 up. The object must have a UiRect, and its name must be unique, since a second one
    // would replace the first in the map.
    auto place = [](GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
        UiRect* rect = o.GetComponent<UiRect>();
        rect->SetAnchor(anchor);
        rect->pivot = anchor;
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        widgets[o.name()] = &o;
    };
    UiText* title = UiFactory::CreateText(
        "demoTitle", root,
        "<size=46><b>Elemora</b></size> <i>canvas</i>\n<color=#0FFF8F>air</color> "
        "<color=#F00>fire</color> <color=#00F>water</color> <color=#7e4100>earth</color>");
    title->alignment = TextAlignment::UpperCenter;
    title->gameObject().AddComponent<UiOutline>()->effectColor = {0, 0, 0, 1};
    place(title->gameObject(), {0.5f, 1}, {0, -20}, {600, 120});

    UiButton* play = UiFactory::CreateButton("demoPlay", root, "PLAY");
    play->gameObject().GetComponent<UiImage>()->sprite = rounded;
    play->gameObject().GetComponent<UiImage>()->color = {0.2f, 0.5f, 0.9f, 1};
    play->AddListener([] { Log("demo: clicked play"); });
    place(play->gameObject(), {1, 0}, {-40, 40}, {200, 70});
    UiButton* locked = UiFactory::CreateButton("demoLocked", root, "LOCKED", 24);
    locked->gameObject().GetComponent<UiImage>()->sprite = rounded;
    locked->gameObject().AddComponent<UiOutline>()->effectColor = {1, 1, 1, 1};
    locked->SetInteractable(false);
    // The play button reaches from 40 to 240 left of the right edge, so starting at 260 leaves a
    // gap of 20.
    place(locked->gameObject(), {1, 0}, {-260, 40}, {160, 70});

    const char* fields[] = {"demoName", "demoEmail", "demoPassword"};
    for (int i = 0; i < 3; ++i) {
        UiInputField* field = UiFactory::CreateInputField(fields[i], root,
                                                          i == 0   ? "Name"
                                                          : i == 1 ? "E-mail"
                                                                   : "Password");
        // The loop index doubles as the enum value, so the order of the names above is tied to the
        // order of InputContentType.
        field->contentType = static_cast<InputContentType>(i);
        field->gameObject().GetComponent<UiImage>()->sprite = rounded;
        field->gameObject().GetComponent<UiImage>()->color = {1, 1, 1, 0.15f};
        field->onEndEdit.push_back([](const std::string& text) { Log("demo: entered " + text); });
        // Tops at -160, -220 and -280 with a height of 50 leave 10 between fields; the last ends
        // at -330, above the slider at -360.
        place(field->gameObject(), {0, 1}, {40, -160.0f - 60 * i}, {320, 50});
    }

    UiSlider* slider = UiFactory::CreateSlider("demoSlider", root);
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    slider->handleRect->gameObject().GetComponent<UiImage>()->sprite = circle;
    slider->fillRect->gameObject().GetComponent<UiImage>()->color = {0.3f, 0.8f, 0.5f, 1};
    slider->AddListener([](float v) { Log("demo: slider " + std::to_string(int(v))); });
    place(slider->gameObject(), {0, 1}, {40, -360}, {320, 24});

    // A bar meter (a mask over a sliced fill) and a round one (a radial fill).
    UiImage* bar = UiFactory::CreateImage("demoBar", root, rounded);
    bar->type = ImageType::Sliced;
    bar->color = {0.3f, 0.3f, 0.3f, 1};
    place(bar->gameObject(), {0, 1}, {40, -410}, {160, 30});
    UiImage* barMask = UiFactory::CreateImage("demoBarMask", bar->transform());
    barMask->gameObject().AddComponent<UiMask>()->showMaskGraphic = false;
    // The mask sets the meter's reading: 0.4 of 160 is 64 wide. The fill below keeps the full 160,
    // so it is cut off at the reading and its rounded ends are not squeezed.
    place(barMask->gameObject(), {0, 0}, {0, 0}, {160 * 0.4f, 30});
    UiImage* barFill = UiFactory::CreateImage("demoBarFill", barMask->transform(), rounded);
    barFill->type = ImageType::Sliced;
    barFill->color = elementColour(2);
    place(barFill->gameObject(), {0, 0}, {0, 0}, {160, 30});
    UiImage* round = UiFactory::CreateImage("demoRound", root, circle);
    round->type = ImageType::Filled;
    round->fillAmount = 0.7f;
    round->color = elementColour(3);
    place(round->gameObject(), {0, 1}, {240, -400}, {100, 100});

    UiScrollView* list = UiFactory::CreateScrollView("demoList", root);
    list->gameObject().GetComponent<UiImage>()->color = {0, 0, 0, 0.35f};
    place(list->gameObject(), {0.5f, 0.5f}, {0, -60}, {300, 260});
    // Twelve rows at a pitch of 50 make 600, more than the 260 of the view, so there is something
    // to scroll. The row count and pitch are repeated in the loop below and must change together.
    list->content->sizeDelta = {0, 12 * 50.0f};
    for (int i = 0; i < 12; ++i) {
        UiButton* row = UiFactory::CreateButton("demoRow" + std::to_string(i), list->content->transform(),
                                                "<b>" + std::to_string(i + 1) + ".</b> row", 24);
        row->gameObject().GetComponent<UiImage>()->sprite = rounded;
        row->gameObject().GetComponent<UiImage>()->color = elementColour(i) * Color{1, 1, 1, 0.8f};
        place(row->gameObject(), {0.5f, 1}, {0, -5.0f - 50 * i}, {280, 44});
    }

    // An unknown key gives null. The lambda needs no capture because the map is static.
    UiFactory::ConnectRunnerHooks([](const std::string& key) -> GameObject* {
        auto it = widgets.find(key);
        return it == widgets.end() ? nullptr : it->second.Get();
    });
}

Color elementColour(int i) {
    static const Color colours[] = {{0.5f, 0.25f, 0, 1}, {0.5f, 1, 0.7f, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    // The four colours repeat, so 4 gives the same as 0. The index must not be negative, as the
    // remainder would be negative too.
    return colours[i % 4];
}
} // namespace

void BuildDemoScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 7.5f;
    camera->backgroundColor = {0.08f, 0.1f, 0.16f, 1};
    // Centred on the six columns (x from 0 to 5). The blocks lie at z 0 and the panel at z 1,
    // farther from this camera, which puts the panel behind them.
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
            // Column plus row gives blocks on the same diagonal the same colour.
            renderer->color = elementColour(column + row);
            block->transform().SetPosition({static_cast<float>(column), static_cast<float>(row + 1), 0});
            block->transform().SetLocalScale({0.92f, 0.92f, 1});
        }
    GameObject* spinner = GameObject::Create("Spinner");
    auto* spinnerRenderer = spinner->AddComponent<SpriteRenderer>();
    spinnerRenderer->sprite = tile;
    spinnerRenderer->color = {1, 1, 1, 0.9f};
    // Above the grid, whose top row is at y 4, and centred over its columns.
    spinner->transform().SetPosition({2.5f, 10, 0});
    spinner->transform().SetLocalScale({2, 2, 1});
    spinner->AddComponent<DemoBehaviour>();
    buildCanvasDemo();
}

} // namespace app

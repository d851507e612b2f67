// Every screen and a game, at landscape and upright shapes and after a live resize between them:
// screen_layout_check OUTPUT_DIR [--quick]. Each view is checked, and drawn to OUTPUT_DIR for a
// person to look at. A view fails when two interactive widgets or touch controls overlap, one of
// them or a text leaves the screen, or a touch target is smaller than a finger (ui::MinimumTouchUnits
// at the screen's density). --quick checks without drawing (what ctest runs).
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Options.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/UiButton.h"
#include "engine/UiMask.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/GameManager.h"
#include "shell/InitializerScript.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/ScreenLayout.h"
#include "ui/TextManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct Size {
    int w, h;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
const Size kSizes[] = {{1280, 720}, {1024, 768}, {1600, 720}, {720, 1280}, {1080, 2340}};

// Screens whose upright layout is still to come: their upright problems are listed, not failed.
const std::set<std::string> kNotYetUpright{
    "OPTIONS",         "PROFILE", "ACHIEVEMENTS",        "CREDITS", "LEADERBOARD", "LOGIN", "CREATE_ACCOUNT",
    "FORGOT_PASSWORD", "BOOSTS",  "DIFFICULTY_TUTORIAL", "PAUSE"};
const char* kScreens[] = {"START",           "OPTIONS",     "PROFILE", "ACHIEVEMENTS",
                          "CREDITS",         "LEADERBOARD", "LOGIN",   "CREATE_ACCOUNT",
                          "FORGOT_PASSWORD", "STORE",       "BOOSTS",  "DIFFICULTY_TUTORIAL",
                          "FLOWER"};

struct Box {
    std::string name;
    float x, y, w, h; // screen pixels from the lower left
    bool inside(float width, float height) const {
        constexpr float slack = 1;
        return x >= -slack && y >= -slack && x + w <= width + slack && y + h <= height + slack;
    }
};

float overlap(const Box& a, const Box& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool within(const engine::GameObject& child, const engine::GameObject& parent) {
    for (const engine::Transform* t = child.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &parent) return true;
    return false;
}

void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
}

struct Checker {
    std::filesystem::path folder;
    bool draw = true;
    int failures = 0, known = 0;

    void report(const std::string& view, const std::string& screen, bool upright, const std::string& what) {
        const bool excused = upright && kNotYetUpright.contains(screen);
        std::printf("%s %s: %s\n", excused ? "KNOWN" : "FAIL", view.c_str(), what.c_str());
        (excused ? known : failures) += 1;
    }

    // The interactive widgets a finger can reach, and the shown touch controls of a game.
    static std::vector<Box> targets(bool inGame) {
        std::vector<Box> boxes;
        ui::ButtonManager::ForEachButton([&](const ui::ButtonManager::ButtonInfo& info) {
            engine::UiButton* button = info.button;
            // A greyed-out button still takes the touch (nothing under it reacts): it counts too.
            if (!button || !button->gameObject().activeInHierarchy()) return;
            const engine::PixelRect r = button->gameObject().GetComponent<engine::UiRect>()->ScreenRect();
            boxes.push_back({std::string(info.key), static_cast<float>(r.x), static_cast<float>(r.y),
                             static_cast<float>(r.w), static_cast<float>(r.h)});
        });
        // The touch controls take touches in a game only (the pause menu covers them).
        if (!inGame || !puzzle::BlockControlManager::instance || !engine::Camera::Main()) return boxes;
        using puzzle::TouchControl;
        for (TouchControl control : {TouchControl::LeftMove, TouchControl::RightMove, TouchControl::CcwRotate,
                                     TouchControl::CwRotate, TouchControl::Pause}) {
            engine::GameObject* object = puzzle::BlockControlManager::Buttons().Object(control);
            if (!object || !object->activeInHierarchy()) continue;
            auto* renderer = object->GetComponent<engine::SpriteRenderer>();
            if (!renderer || !renderer->sprite) continue;
            const engine::Vec3 p = object->transform().position();
            const engine::Vec3 s = object->transform().localScale();
            const engine::Vec2 half = renderer->sprite->worldSize() * 0.5f;
            const engine::Camera* camera = engine::Camera::Main();
            const engine::Vec3 a =
                camera->WorldToScreenPoint({p.x - half.x * std::abs(s.x), p.y - half.y * s.y, p.z});
            const engine::Vec3 b =
                camera->WorldToScreenPoint({p.x + half.x * std::abs(s.x), p.y + half.y * s.y, p.z});
            boxes.push_back({object->name(), std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                             std::abs(b.y - a.y)});
        }
        return boxes;
    }

    void check(const std::string& screen, const std::string& view) {
        const float width = static_cast<float>(engine::Device::ScreenWidth());
        const float height = static_cast<float>(engine::Device::ScreenHeight());
        const bool upright = height > width;
        const float minimum = ui::MinimumTouchUnits() * height / ui::kCanvasHeight;
        const std::vector<Box> boxes = targets(screen == "GAME");
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            // Wholly outside, a widget is slid out of sight (a closed drawer): nothing to tap.
            if (a.x >= width || a.y >= height || a.x + a.w <= 0 || a.y + a.h <= 0) continue;
            if (!a.inside(width, height))
                report(view, screen, upright,
                       a.name + " leaves the screen (" + std::to_string(static_cast<int>(a.x)) + ", " +
                           std::to_string(static_cast<int>(a.y)) + ", " +
                           std::to_string(static_cast<int>(a.w)) + " x " +
                           std::to_string(static_cast<int>(a.h)) + ")");
            if (std::min(a.w, a.h) + 0.5f < minimum)
                report(view, screen, upright,
                       a.name + " is " + std::to_string(static_cast<int>(std::min(a.w, a.h))) +
                           " px across, under a finger's " + std::to_string(static_cast<int>(minimum)));
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                engine::GameObject* oa = ui::ButtonManager::ButtonExists(a.name)
                                             ? &ui::ButtonManager::GetButton(a.name)->gameObject()
                                             : nullptr;
                engine::GameObject* ob = ui::ButtonManager::ButtonExists(b.name)
                                             ? &ui::ButtonManager::GetButton(b.name)->gameObject()
                                             : nullptr;
                if (oa && ob && (within(*oa, *ob) || within(*ob, *oa))) continue;
                if (overlap(a, b) > 4) report(view, screen, upright, a.name + " overlaps " + b.name);
            }
        }
        checkTexts(screen, view, upright, width, height);
        if (!draw) return;
        const std::string path = (folder / (view + ".png")).string();
        if (!engine::Graphics::SaveScreenshot(path)) report(view, screen, false, "not drawn to " + path);
    }

    // Every shown text's drawn glyphs stay on the screen.
    void checkTexts(const std::string& screen, const std::string& view, bool upright, float width,
                    float height) {
        engine::Canvas* canvas = ui::TextManager::canvas();
        if (!canvas) return;
        const float perUnit = height / ui::kCanvasHeight;
        std::vector<engine::Transform*> open{&canvas->transform()};
        while (!open.empty()) {
            engine::Transform* t = open.back();
            open.pop_back();
            // Inside a mask (a scroll view) a text is clipped on purpose.
            if (!t->gameObject().activeInHierarchy() || t->gameObject().GetComponent<engine::UiMask>())
                continue;
            for (int i = 0; i < t->childCount(); ++i)
                open.push_back(t->GetChild(i));
            auto* text = t->gameObject().GetComponent<engine::UiText>();
            // A flashed message flies in from outside.
            if (!text || text->text().empty() || t->gameObject().name() == "menuFloatingText") continue;
            const engine::CanvasRect r = text->textRect();
            if (r.w <= 0 || r.h <= 0) continue;
            const Box box{t->gameObject().name(), r.x * perUnit, r.y * perUnit, r.w * perUnit, r.h * perUnit};
            if (!box.inside(width, height))
                report(view, screen, upright, "text " + box.name + " leaves the screen");
        }
    }
};

void boot(const std::filesystem::path& folder, Size size) {
    engine::Options options;
    options.headless = true;
    options.width = size.w;
    options.height = size.h;
    options.seed = 1;
    options.offline = true;
    options.store = (folder / "screen-layout-store.db").string();
    std::filesystem::remove(options.store);
    engine::Engine::StartServices(options);
    engine::Graphics::OpenOffscreen(size.w, size.h);
    shell::InitializerScript::CreateStartupScene();
    step(3);
    online::LoginManager::LoginAsOfflineGuest();
    engine::Store::SetInt("high_score", 1);
    engine::Store::SetString("mobile_control", "BALANCED");
    step(120);
    menus::TitleScreen::tryStart();
    step(30);
}

void resize(Size size) {
    engine::Graphics::OpenOffscreen(size.w, size.h);
    step(2);
}

} // namespace

int main(int argc, char** argv) {
    Checker checker;
    checker.folder = argc > 1 ? argv[1] : "screen-layout";
    checker.draw = !(argc > 2 && std::string(argv[2]) == "--quick");
    std::filesystem::create_directories(checker.folder);
    using shell::MenuManager;
    for (const Size& size : kSizes) {
        engine::Device::SetPlatform("ANDROID");
        boot(checker.folder, size);
        MenuManager::ShowMenu("START");
        step(20);
        puzzle::GameManager::StartNewGameFromMenu();
        step(120);
        checker.check("GAME", "GAME-" + size.name());
        // The same game after a live resize to each other shape, and back.
        for (const Size& other : kSizes) {
            if (other.w == size.w && other.h == size.h) continue;
            resize(other);
            checker.check("GAME", "GAME-" + size.name() + "-to-" + other.name());
        }
        resize(size);
        MenuManager::ShowMenu("PAUSE");
        step(40);
        checker.check("PAUSE", "PAUSE-" + size.name());
        MenuManager::ShowMenu("START");
        step(40);
        // The start menu turned under the player's hands.
        for (const Size& other : kSizes) {
            if (other.w == size.w && other.h == size.h) continue;
            resize(other);
            checker.check("START", "START-" + size.name() + "-to-" + other.name());
        }
        resize(size);
        // Every menu last: some leave the black cover on for the next (the router's way back).
        for (const char* screen : kScreens) {
            MenuManager::ShowMenu(screen);
            step(40);
            checker.check(screen, std::string(screen) + "-" + size.name());
        }
        engine::Engine::StopServices();
        std::filesystem::remove(checker.folder / "screen-layout-store.db");
    }
    std::printf("%d problems, %d known on screens still to be laid out upright\n", checker.failures,
                checker.known);
    return checker.failures == 0 ? 0 : 1;
}

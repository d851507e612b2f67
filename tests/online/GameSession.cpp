/*
 * Runs the game headless inside a test process and drives it frame by frame. Start brings up the
 * engine services, hooks the log and builds the startup scene. Input and waiting then go through
 * Engine::StepFrame with a fixed step of 1/60 second, however much real time passes. Log lines
 * collect in log_, which the log searches read, and Stop takes the listener and services down
 * again.
 */
#include "GameSession.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RunnerHooks.h"
#include "online/ServerManager.h"
#include "shell/InitializerScript.h"
#include "shell/MainManager.h"

#include <chrono>
#include <thread>

GameSession::GameSession(Setup setup) : setup_(std::move(setup)) {}

GameSession::~GameSession() {
    Stop();
}

// Call this on a stopped session: a second Start would overwrite listener_, the handle Stop needs.
// log_ is not cleared, so lines from before a restart stay in it.
void GameSession::Start() {
    engine::Options options;
    options.headless = true;
    options.store = setup_.storePath;
    options.server = setup_.server;
    options.platform = setup_.platform;
    options.offline = setup_.offline;
    options.seed = 1;
#ifdef ELEMORA_ASSET_DIR
    options.assets = ELEMORA_ASSET_DIR;
#endif
    engine::Engine::StartServices(options);
    // The callback captures this, so it must be removed before the session dies. It is added
    // before the scene is created so that the scene's own lines are recorded.
    listener_ = engine::AddLogListener([this](const std::string& line) { log_.push_back(line); });
    running_ = true;
    shell::InitializerScript::CreateStartupScene();
    Frames(1);
}

void GameSession::Stop() {
    // Makes a repeated call do nothing, so the destructor may follow an explicit Stop.
    if (!running_) return;
    engine::RemoveLogListener(listener_);
    engine::Engine::StopServices();
    running_ = false;
}

void GameSession::UseServer(const std::string& address) {
    // Kept in setup_ first, because the next Start builds its options from there. A running game
    // also needs the new host pushed into it and the server manager initialized again.
    setup_.server = address;
    if (!running_) return;
    shell::MainManager::hostname = address;
    online::ServerManager::Initialize();
}

void GameSession::Frames(int count) {
    for (int i = 0; i < count; ++i)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
}

void GameSession::PressKey(const std::string& keyName) {
    const engine::Key key = engine::KeyFromName(keyName);
    engine::Engine::StepFrame({engine::InputEvent::OfKey(engine::InputEvent::Type::KeyDown, key)},
                              1.0 / 60.0);
    engine::Engine::StepFrame({engine::InputEvent::OfKey(engine::InputEvent::Type::KeyUp, key)}, 1.0 / 60.0);
}

bool GameSession::Hold(const std::string& key, int frames) {
    auto& hooks = engine::RunnerHooks::Get();
    // An unset hook counts the same as a widget that is not visible.
    const std::optional<engine::Vec2> centre = hooks.widgetCenter ? hooks.widgetCenter(key) : std::nullopt;
    if (!centre) return false;
    using T = engine::InputEvent::Type;
    engine::Engine::StepFrame({engine::InputEvent::OfPointer(T::MouseMove, *centre),
                               engine::InputEvent::OfPointer(T::MouseDown, *centre)},
                              1.0 / 60.0);
    // The press frame above is the first held frame: Hold(key, 30) steps 1 + 29 frames with the
    // pointer down, and a click steps no extra ones.
    Frames(frames - 1);
    engine::Engine::StepFrame({engine::InputEvent::OfPointer(T::MouseUp, *centre)}, 1.0 / 60.0);
    return true;
}

bool GameSession::PointerDown(const std::string& key) {
    auto& hooks = engine::RunnerHooks::Get();
    const std::optional<engine::Vec2> centre = hooks.widgetCenter ? hooks.widgetCenter(key) : std::nullopt;
    if (!centre) return false;
    // Remembered so that PointerUp releases at this point even if the widget has since moved or
    // vanished.
    downX_ = centre->x;
    downY_ = centre->y;
    using T = engine::InputEvent::Type;
    engine::Engine::StepFrame({engine::InputEvent::OfPointer(T::MouseMove, *centre),
                               engine::InputEvent::OfPointer(T::MouseDown, *centre)},
                              1.0 / 60.0);
    return true;
}

void GameSession::PointerUp() {
    using T = engine::InputEvent::Type;
    engine::Engine::StepFrame({engine::InputEvent::OfPointer(T::MouseUp, engine::Vec2{downX_, downY_})},
                              1.0 / 60.0);
}

bool GameSession::Type(const std::string& key, const std::string& text) {
    auto& hooks = engine::RunnerHooks::Get();
    // Steps no frame, so the caller must step one if the game has to react to the text.
    return hooks.typeText && hooks.typeText(key, text);
}

bool GameSession::RunUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline and before a frame, so one that already holds
    // returns true without stepping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool GameSession::RunUntilLog(const std::string& prefix, double seconds) {
    // Lines already present are skipped: with 5 lines held, the search starts at index 5. Clearing
    // the log while waiting would upset that index.
    const std::size_t seen = log_.size();
    return RunUntil(
        [&] {
            for (std::size_t i = seen; i < log_.size(); ++i)
                if (log_[i].starts_with(prefix)) return true;
            return false;
        },
        seconds);
}

bool GameSession::Logged(const std::string& prefix) const {
    return CountLogged(prefix) > 0;
}

int GameSession::CountLogged(const std::string& prefix) const {
    int count = 0;
    for (const auto& line : log_)
        if (line.starts_with(prefix)) ++count;
    return count;
}

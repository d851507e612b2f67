#include "shell/WindowMode.h"

#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Store.h"

namespace shell {
namespace {
bool altHeld() {
    using engine::Input;
    return Input::GetKey(engine::Key::LeftAlt) || Input::GetKey(engine::Key::RightAlt);
}
} // namespace

void WindowMode::Start() {
    // A headless run has no window to change; the stored choice waits for the next windowed one.
    if (IsFullscreen()) engine::Graphics::SetFullscreen(true);
}

void WindowMode::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::F11) || (Input::GetKeyDown(Key::Return) && altHeld()))
        SetFullscreen(!IsFullscreen());
}

void WindowMode::SetFullscreen(bool fullscreen) {
    engine::Store::SetInt(kStoreKey, fullscreen ? 1 : 0);
    engine::Graphics::SetFullscreen(fullscreen);
    engine::Log(fullscreen ? "FULLSCREEN ON" : "FULLSCREEN OFF");
}

bool WindowMode::IsFullscreen() {
    return engine::Store::GetInt(kStoreKey) != 0;
}

} // namespace shell

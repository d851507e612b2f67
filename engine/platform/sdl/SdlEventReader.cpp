/*
 * Drains SDL's event queue on each Poll, appending engine input events to the caller's list and
 * recording pause, focus and redraw changes in flags that hold until the next Poll. Key codes go
 * through a lookup, mouse positions through a window-to-drawing conversion, and touches through a
 * map from SDL's finger ids to small numbers that lives across polls. Event types the switch does
 * not name are offered to the gamepad reader.
 */
#include "engine/platform/EventReader.h"

#include "engine/Device.h"
#include "engine/platform/Window.h"
#include "engine/platform/sdl/SdlGamepads.h"

#include <SDL.h>

namespace engine::platform {
namespace {
Key keyFromSdl(SDL_Keycode code) {
    // Relies on the engine's letter keys being consecutive, as SDL's are: SDLK_c is 2 past SDLK_a
    // and gives Key::A + 2. The digits below work the same way from Alpha0.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    switch (code) {
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    case SDLK_F11:
        return Key::F11;
    default:
        return Key::None;
    }
}

// Window coordinates to drawing pixels from the lower left (high-density screens differ).
Vec2 toScreen(int x, int y) {
    // Preset to the drawing size because WindowSize leaves both unchanged without a window; the
    // scales then come out as 1.
    int ww = Device::ScreenWidth(), wh = Device::ScreenHeight();
    WindowSize(ww, wh);
    float sx = ww > 0 ? static_cast<float>(Device::ScreenWidth()) / ww : 1;
    float sy = wh > 0 ? static_cast<float>(Device::ScreenHeight()) / wh : 1;
    // SDL counts y from the top, so it is taken from the height. With an 800x600 window and a
    // 1600x1200 drawing, (100, 50) becomes (200, 1100).
    return {x * sx, Device::ScreenHeight() - y * sy};
}
} // namespace

EventReader::EventReader() {
    // Touches arrive as touches; SDL's mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_StartTextInput();
    gamepads_ = std::make_unique<GamepadReader>();
}

// Defined here because deleting the GamepadReader needs its full type, which the header only
// declares.
EventReader::~EventReader() {
    gamepads_.reset();
    SDL_StopTextInput();
}

int EventReader::fingerIndex(long long sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The mouse is finger 0 on desktop; real fingers count from 1 upwards, reusing free ids.
    int id = 1;
    // Tries ids from 1 until no live finger holds one: with 1 and 3 in use, the next touch gets 2.
    // The break skips the increment, so `id` stays on the free number.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [key, value] : fingers_)
            if (value == id) taken = true;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

void EventReader::WaitForEvent(double seconds) {
    // The wait below is rounded to the nearest millisecond: 0.0166 seconds becomes 17.
    if (seconds <= 0) return;
    // With no event asked for, SDL leaves the one that ends the wait in the queue.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0 + 0.5));
}

// Adds to `out` without clearing it. A quit returns at once, leaving later events in SDL's queue.
EventReader::Result EventReader::Poll(std::vector<InputEvent>& out) {
    pauseChanged_ = false;
    focusChanged_ = false;
    exposed_ = false;
    SDL_Event e;
    // Repeated reports of the same state raise no flag. A minimise and restore within one poll
    // leave pauseChanged_ set although paused_ is back at its old value.
    auto setPaused = [&](bool paused) {
        if (paused_ == paused) return;
        paused_ = paused;
        pauseChanged_ = true;
    };
    auto setFocused = [&](bool focused) {
        if (focused_ == focused) return;
        focused_ = focused;
        focusChanged_ = true;
    };
    while (SDL_PollEvent(&e)) {
        InputEvent event;
        switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.key = keyFromSdl(e.key.keysym.sym);
            // Keys without an engine counterpart are dropped here.
            if (event.key == Key::None) break;
            // The platform's repeats of a held key reach input fields and menus only.
            event.type = e.key.repeat            ? InputEvent::Type::KeyRepeat
                         : e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown
                                                 : InputEvent::Type::KeyUp;
            out.push_back(event);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Undoes the inversion SDL reports for flipped ("natural") scrolling. The event's
            // position then carries the scroll amount, not a place on the screen.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            event.type = InputEvent::Type::Wheel;
            event.position = {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)};
            out.push_back(event);
            break;
        }
        case SDL_TEXTINPUT:
            event.type = InputEvent::Type::Text;
            event.text = e.text.text;
            out.push_back(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            event.type =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            event.position = toScreen(e.button.x, e.button.y);
            out.push_back(event);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            event.type = InputEvent::Type::MouseMove;
            event.position = toScreen(e.motion.x, e.motion.y);
            out.push_back(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a press may claim a number; a move or release of a finger not in the map is
            // dropped.
            int id = fingerIndex(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            event.finger = id;
            // SDL gives touches as fractions of the window, so no window size is needed: y = 0.25
            // on a drawing 1000 pixels high becomes 750.
            event.position = {e.tfinger.x * Device::ScreenWidth(),
                              (1 - e.tfinger.y) * Device::ScreenHeight()};
            event.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                         : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                  : InputEvent::Type::TouchMove;
            // Frees the number for a later touch; `id` was read beforehand, so the release event
            // still carries it.
            if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
            out.push_back(event);
            break;
        }
        case SDL_WINDOWEVENT:
            // Marks the cached window size stale, so mouse events later in this same loop are
            // scaled by the new size.
            WindowMayHaveChanged();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setFocused(true);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                exposed_ = true;
            break;
        // Mobile systems report background and foreground instead of minimising; both routes share
        // paused_.
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        default:
            if (gamepads_) gamepads_->Handle(e, out);
            break;
        }
    }
    return Result::Continue;
}

} // namespace engine::platform

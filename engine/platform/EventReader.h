#pragma once
#include "engine/Input.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::platform {

class GamepadReader;

// Turns the platform's events into the engine's input events (positions in drawing pixels from the
// lower left) and tracks the application's pause state.
class EventReader {
public:
    enum class Result { Continue, Quit };
    EventReader();
    ~EventReader();
    Result Poll(std::vector<InputEvent>& out);
    // Sleeps until an event is waiting (it stays queued for Poll) or `seconds` have passed.
    void WaitForEvent(double seconds);
    bool pauseChanged() const { return pauseChanged_; }
    bool paused() const { return paused_; }
    bool focusChanged() const { return focusChanged_; }
    bool focused() const { return focused_; }
    // The window's picture was lost or resized since the last poll: the next frame must be shown
    // even if nothing in it changed.
    bool exposed() const { return exposed_; }

private:
    int fingerIndex(long long sdlFinger, bool create);
    std::unordered_map<long long, int> fingers_;
    std::unique_ptr<GamepadReader> gamepads_;
    bool pauseChanged_ = false, paused_ = false, exposed_ = false;
    bool focusChanged_ = false, focused_ = true;
};

} // namespace engine::platform

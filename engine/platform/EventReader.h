#pragma once
#include "engine/Input.h"

#include <unordered_map>
#include <vector>

namespace engine::platform {

// Turns the platform's events into the engine's input events (positions in drawing pixels from the
// lower left) and tracks the application's pause state.
class EventReader {
public:
    enum class Result { Continue, Quit };
    EventReader();
    ~EventReader();
    Result Poll(std::vector<InputEvent>& out);
    bool pauseChanged() const { return pauseChanged_; }
    bool paused() const { return paused_; }
    bool focusChanged() const { return focusChanged_; }
    bool focused() const { return focused_; }

private:
    int fingerIndex(long long sdlFinger, bool create);
    std::unordered_map<long long, int> fingers_;
    bool pauseChanged_ = false, paused_ = false;
    bool focusChanged_ = false, focused_ = true;
};

} // namespace engine::platform

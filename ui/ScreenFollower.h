#pragma once
#include "engine/Behaviour.h"

namespace ui {

// Watches the screen's size each frame (a window resized or sent to full screen, the runner's
// size change) and, in the frame it changes, lets the canvas layout follow it
// (TextManager::FollowScreenSize), places the showing screens again (ScreenWidgets) and tells
// the game's listeners, which move what they placed in the world (the well's controls, counters).
class ScreenFollower : public engine::Behaviour {
public:
    using Listener = void (*)();
    // Listeners run in the order they were added; adding one twice keeps one.
    static void AddListener(Listener listener);
    static void RemoveListener(Listener listener);

    void Start() override;
    void Update() override;

private:
    int width_ = 0, height_ = 0;
};

} // namespace ui

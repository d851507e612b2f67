#pragma once
#include "engine/Behaviour.h"

namespace ui {

// Watches the screen's size each frame (a window resized or sent to full screen, the runner's
// size change) and lets the canvas layout follow it (TextManager::FollowScreenSize).
class ScreenFollower : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    int width_ = 0, height_ = 0;
};

} // namespace ui

#pragma once
#include "engine/Behaviour.h"

namespace puzzle {

// While the game has no pause screen, a paused game would have no way back: a second press of the
// pause control, Escape or P resumes it. It steps aside by itself once "PAUSE" shows a screen, and
// never resumes a pause the tutorial holds (the tutorial pauses without the "PAUSE" key).
class ResumeWithoutPauseMenu : public engine::Behaviour {
public:
    void Update() override;

    // Escape, P, or a finger that went down on the pause control this frame.
    static bool ResumeAsked();

private:
    // The press that paused the game is not a second press.
    bool sawPause_ = false;
};

} // namespace puzzle

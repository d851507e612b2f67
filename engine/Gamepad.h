#pragma once
#include "engine/Input.h"

#include <vector>

namespace engine {

// The gamepads of the current frame, built from that frame's events like the keyboard. Every
// plugged-in controller feeds the one pad the game reads: a button is held while any holds it.
// The left stick pushed past kStickPress works the d-pad buttons in its direction, and lets them
// go when it comes back inside kStickRelease, so a stick and a d-pad play alike.
class Gamepad {
public:
    static constexpr float kStickPress = 0.5f, kStickRelease = 0.35f;

    static bool GetButton(PadButton button);
    static bool GetButtonDown(PadButton button);
    static bool GetButtonUp(PadButton button);
    static float GetAxis(PadAxis axis);
    // Controllers plugged in now; whether one was plugged in or out this frame.
    static int Count();
    static bool Plugged();
    static bool Unplugged();

    // The input's: begin a frame with its events, forget everything.
    static void BeginFrame(const std::vector<InputEvent>& events);
    static void Reset();
};

} // namespace engine

/*
 * Merges the input of every connected controller into one set of buttons and axes. BeginFrame
 * applies the frame's events to the separate pads, then combines them and compares the result with
 * the previous frame to find presses and releases. The getters read that shared state, so their
 * answers hold until the next BeginFrame. The left stick also works the d-pad buttons, through
 * latches kept on each pad.
 */
#include "engine/Gamepad.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {
constexpr size_t kButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kAxes = static_cast<size_t>(PadAxis::Count);

// Indexed by the enum's value, so the order here must follow PadButton; the axis names below
// follow PadAxis in the same way.
constexpr std::array<std::string_view, kButtons> buttonNames = {
    "None",          "A",      "B",        "X",        "Y",        "Back", "Start", "LeftShoulder",
    "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<std::string_view, kAxes> axisNames = {"None",   "LeftX",       "LeftY",       "RightX",
                                                           "RightY", "LeftTrigger", "RightTrigger"};

// One controller: its buttons, its axes, and which d-pad directions its stick works.
struct Pad {
    int id = 0;
    std::array<bool, kButtons> held{};
    std::array<float, kAxes> axes{};
    bool stickLeft = false, stickRight = false, stickUp = false, stickDown = false;
};

struct PadState {
    std::vector<Pad> pads;
    // Combined over all pads. pressedNow and releasedNow note button events within the current
    // frame, so a tap shorter than a frame is not lost.
    std::array<bool, kButtons> held{}, down{}, up{}, pressedNow{}, releasedNow{};
    bool plugged = false, unplugged = false;
};

PadState& state() {
    static PadState s;
    return s;
}

size_t index(PadButton button) {
    return static_cast<size_t>(button);
}

Pad* find(PadState& s, int id) {
    for (Pad& pad : s.pads)
        if (pad.id == id) return &pad;
    return nullptr;
}

// The reference points into the vector, so it holds only until a pad is added or removed.
Pad& findOrAdd(PadState& s, int id) {
    if (Pad* pad = find(s, id)) return *pad;
    s.pads.push_back({});
    s.pads.back().id = id;
    return s.pads.back();
}

// A stick direction latches past the press threshold and lets go inside the release one.
void latch(bool& on, float value) {
    if (!on && value >= Gamepad::kStickPress) on = true;
    if (on && value < Gamepad::kStickRelease) on = false;
}

void moveAxis(Pad& pad, PadAxis axis, float value) {
    // NaN would pass through clamp unchanged, so anything that is not finite counts as a centred
    // stick.
    value = std::clamp(std::isfinite(value) ? value : 0.0f, -1.0f, 1.0f);
    pad.axes[static_cast<size_t>(axis)] = value;
    if (axis == PadAxis::LeftX) {
        // Left and up are the negative ends of their axes, so their latches get the negated value
        // and can share the same thresholds.
        latch(pad.stickLeft, -value);
        latch(pad.stickRight, value);
    } else if (axis == PadAxis::LeftY) {
        latch(pad.stickUp, -value);
        latch(pad.stickDown, value);
    }
}

// The d-pad's own buttons and the stick latches are kept apart, so letting go of one does not
// release a direction the other still holds.
bool heldBy(const Pad& pad, PadButton button) {
    if (pad.held[index(button)]) return true;
    switch (button) {
    case PadButton::DpadLeft:
        return pad.stickLeft;
    case PadButton::DpadRight:
        return pad.stickRight;
    case PadButton::DpadUp:
        return pad.stickUp;
    case PadButton::DpadDown:
        return pad.stickDown;
    default:
        return false;
    }
}
} // namespace

PadButton PadButtonFromName(std::string_view name) {
    // Starts at 1 because entry 0 is None, which is also the answer for an unknown name.
    for (size_t i = 1; i < buttonNames.size(); ++i)
        if (buttonNames[i] == name) return static_cast<PadButton>(i);
    return PadButton::None;
}

std::string_view PadButtonName(PadButton button) {
    const size_t i = index(button);
    return i < buttonNames.size() ? buttonNames[i] : "None";
}

PadAxis PadAxisFromName(std::string_view name) {
    for (size_t i = 1; i < axisNames.size(); ++i)
        if (axisNames[i] == name) return static_cast<PadAxis>(i);
    return PadAxis::None;
}

std::string_view PadAxisName(PadAxis axis) {
    const size_t i = static_cast<size_t>(axis);
    return i < axisNames.size() ? axisNames[i] : "None";
}

bool Gamepad::GetButton(PadButton button) {
    return state().held[index(button)];
}
bool Gamepad::GetButtonDown(PadButton button) {
    return state().down[index(button)];
}
bool Gamepad::GetButtonUp(PadButton button) {
    return state().up[index(button)];
}
float Gamepad::GetAxis(PadAxis axis) {
    const size_t i = static_cast<size_t>(axis);
    if (i == 0 || i >= kAxes) return 0;
    // The axis furthest from rest over every controller.
    float result = 0;
    // Compares magnitudes but keeps the sign: -0.8 on one pad and 0.5 on another give -0.8. On a
    // tie the earlier pad wins.
    for (const Pad& pad : state().pads)
        if (std::fabs(pad.axes[i]) > std::fabs(result)) result = pad.axes[i];
    return result;
}
int Gamepad::Count() {
    return static_cast<int>(state().pads.size());
}
bool Gamepad::Plugged() {
    return state().plugged;
}
bool Gamepad::Unplugged() {
    return state().unplugged;
}

void Gamepad::BeginFrame(const std::vector<InputEvent>& events) {
    PadState& s = state();
    // The combined held array is not cleared here: it still describes the last frame, and the
    // final loop needs it for comparison.
    s.pressedNow.fill(false);
    s.releasedNow.fill(false);
    s.plugged = s.unplugged = false;
    using T = InputEvent::Type;
    for (const InputEvent& e : events) {
        switch (e.type) {
        case T::PadAdded:
            // A repeated announcement changes nothing, so the pad keeps its held buttons and
            // plugged stays unset.
            if (!find(s, e.finger)) {
                findOrAdd(s, e.finger);
                s.plugged = true;
                Log("GAMEPAD CONNECTED");
            }
            break;
        case T::PadRemoved:
            if (find(s, e.finger)) {
                // The pad's held buttons and latches go with it, so the final loop reports them as
                // released unless another pad holds them.
                std::erase_if(s.pads, [&](const Pad& pad) { return pad.id == e.finger; });
                s.unplugged = true;
                Log("GAMEPAD DISCONNECTED");
            }
            break;
        case T::PadDown:
        case T::PadUp:
            if (e.padButton != PadButton::None && index(e.padButton) < kButtons) {
                // A pad may send input without having been announced; it is then added here
                // without setting plugged.
                Pad& pad = findOrAdd(s, e.finger);
                const bool down = e.type == T::PadDown;
                // Only a change on this pad counts, so a repeated down event is not a second
                // press.
                if (down && !pad.held[index(e.padButton)]) s.pressedNow[index(e.padButton)] = true;
                if (!down && pad.held[index(e.padButton)]) s.releasedNow[index(e.padButton)] = true;
                pad.held[index(e.padButton)] = down;
            }
            break;
        case T::PadAxis:
            if (e.padAxis != PadAxis::None && static_cast<size_t>(e.padAxis) < kAxes)
                moveAxis(findOrAdd(s, e.finger), e.padAxis, e.value);
            break;
        default:
            break;
        }
    }
    // Runs after all events, so the result reflects every pad's final state. A button already held
    // on one pad gives no new press when a second pad joins in.
    for (size_t i = 1; i < kButtons; ++i) {
        const auto button = static_cast<PadButton>(i);
        const bool was = s.held[i];
        bool now = false;
        for (const Pad& pad : s.pads)
            now = now || heldBy(pad, button);
        s.held[i] = now;
        // A press and release within one frame still reads as both.
        s.down[i] = (now && !was) || (!was && s.pressedNow[i]);
        // For a tap within one frame, was and now are both false while pressedNow and releasedNow
        // are true, so down and up are both set and held stays false.
        s.up[i] = (!now && was) || (!now && s.pressedNow[i] && s.releasedNow[i]);
    }
}

void Gamepad::Reset() {
    // Forgets the pads as well as their buttons, so Count is 0 until new events arrive.
    state() = PadState{};
}

} // namespace engine

#pragma once
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F11,
    Count
};

// The key's stored name ("LeftArrow", "Space", "A", "Alpha0"); Key::None for an unknown name.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// A gamepad's buttons and axes, named as a standard controller's (A at the bottom of the face
// buttons, B to its right). The stick also works the d-pad buttons (see Gamepad).
enum class PadButton {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
// Stick axes run from -1 (left, up) to 1 (right, down); triggers from 0 to 1.
enum class PadAxis { None, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

PadButton PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
PadAxis PadAxisFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;      // screen pixels from the lower left
    Vec2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One input event. The events of a frame are plain data: live play, scripts and replays all
// produce the same list.
struct InputEvent {
    // KeyRepeat: a held key the platform repeats (for input fields and menus, never the game's
    // moves). Wheel: the mouse wheel turned by position.x, position.y notches (up is positive).
    // PadDown, PadUp: a gamepad button; PadAxis: an axis moved to `value`; PadAdded, PadRemoved:
    // a gamepad plugged in or out. `finger` is the gamepad's id in these.
    enum class Type {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        TouchDown,
        TouchMove,
        TouchUp,
        Text,
        KeyRepeat,
        Wheel,
        PadDown,
        PadUp,
        PadAxis,
        PadAdded,
        PadRemoved
    };
    Type type = Type::KeyDown;
    Key key = Key::None;
    int finger = 0;
    Vec2 position;    // screen pixels from the lower left
    std::string text; // for Text
    PadButton padButton = PadButton::None;
    PadAxis padAxis = PadAxis::None;
    float value = 0; // for PadAxis

    static InputEvent OfKey(Type type, Key key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
    static InputEvent OfPointer(Type type, Vec2 position, int finger = 0) {
        InputEvent e;
        e.type = type;
        e.position = position;
        e.finger = finger;
        return e;
    }
    static InputEvent OfPadButton(Type type, PadButton button) {
        InputEvent e;
        e.type = type;
        e.padButton = button;
        return e;
    }
    static InputEvent OfPadAxis(PadAxis axis, float value) {
        InputEvent e;
        e.type = Type::PadAxis;
        e.padAxis = axis;
        e.value = value;
        return e;
    }
    static InputEvent OfPadPlug(Type type, int pad) {
        InputEvent e;
        e.type = type;
        e.finger = pad;
        return e;
    }
    static InputEvent OfText(std::string text) {
        InputEvent e;
        e.type = Type::Text;
        e.text = std::move(text);
        return e;
    }
};

// The input state of the current frame, built from that frame's events.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKeyDown();
    // Went down this frame, or is held and the platform repeated it this frame.
    static bool GetKeyRepeat(Key key);
    // Notches the mouse wheel turned this frame (y up positive).
    static Vec2 mouseScrollDelta();

    static Vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool mousePresent();

    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Text typed this frame (for input fields).
    static const std::string& inputString();

    // On desktop the primary mouse button also acts as finger 0, so touch controls work.
    static void SetMouseActsAsTouch(bool enabled);

    // The main loop's: begin a frame with its events.
    static void BeginFrame(const std::vector<InputEvent>& events);
    static void Reset();
};

} // namespace engine

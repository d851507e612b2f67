/*
 * Turns each frame's list of events into the keys, mouse, touches and text that the game asks for.
 * BeginFrame clears what lasts one frame, ages the touches, carries out the releases held back,
 * applies the new events in order and passes the same list to Gamepad. The getters only read the
 * shared state(), so their answers hold until the next BeginFrame, which has to run every frame,
 * even without events. A mouse or touch press lifted within its own frame is spread over two
 * frames; a key is not.
 */
#include "engine/Input.h"

#include "engine/Gamepad.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
// A name's place is the value of its Key, so the order must follow the enum.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> keyNames = {
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "LeftArrow",   "RightArrow",
    "UpArrow",    "DownArrow",   "Space",
    "Return",     "Escape",      "Backspace",
    "Tab",        "Delete",      "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "F11"};

// A release that came in the frame of its own press: it is seen in the next frame, so that the
// press frame's readers see an ordinary press (held button, touch in its began phase).
struct PendingRelease {
    int finger = 0;
    Vec2 position;
};

// held, the mouse position and the touches carry over between frames; down, up, repeated, scroll
// and text describe one frame only.
struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{}, repeated{};
    Vec2 scroll;
    Vec2 mouse;
    bool mouseHeld = false, mouseDown = false, mouseUp = false, mouseSeen = false;
    std::vector<Touch> touches;
    std::string text;
    bool mouseActsAsTouch = true;
    bool mouseReleasePending = false;
    Vec2 mouseReleasePosition;
    std::vector<PendingRelease> pendingTouchEnds;
};

InputState& state() {
    static InputState s;
    return s;
}

// No range check: the key must be below Key::Count.
size_t index(Key key) {
    return static_cast<size_t>(key);
}

// The pointer goes stale as soon as a touch is added to or erased from the list.
Touch* findTouch(std::vector<Touch>& touches, int finger) {
    for (auto& touch : touches)
        if (touch.fingerId == finger) return &touch;
    return nullptr;
}

// A finger down again in the frame it was lifted: the lift is forgotten, it reads as one press.
void cancelPendingEnd(InputState& s, int finger) {
    std::erase_if(s.pendingTouchEnds, [finger](const PendingRelease& p) { return p.finger == finger; });
}

// A finger has at most one entry. Pressing again, even in the frame it ended, restarts that entry
// as Began instead of adding a second.
void touchDown(InputState& s, int finger, Vec2 position) {
    cancelPendingEnd(s, finger);
    if (Touch* existing = findTouch(s.touches, finger)) {
        existing->phase = TouchPhase::Began;
        existing->deltaPosition = {};
        existing->position = position;
        return;
    }
    s.touches.push_back({finger, position, {}, TouchPhase::Began});
}

void touchMove(InputState& s, int finger, Vec2 position) {
    if (Touch* touch = findTouch(s.touches, finger)) {
        // Moves within a frame add up: from x 0 to 2 to 5 gives a delta of 5. A touch that began
        // this frame keeps its Began phase, and a finger that is not down is ignored.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    }
}

void touchUp(InputState& s, int finger, Vec2 position) {
    if (Touch* touch = findTouch(s.touches, finger)) {
        // A tap within one frame reads Began now; in the next frame BeginFrame calls this again
        // and it reads Ended; in the one after it is gone. The older pending end is dropped first,
        // so a finger has one at most.
        if (touch->phase == TouchPhase::Began) {
            cancelPendingEnd(s, finger);
            s.pendingTouchEnds.push_back({finger, position});
            return;
        }
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        touch->phase = TouchPhase::Ended;
    }
}
} // namespace

Key KeyFromName(std::string_view name) {
    // Starts past "None", so that name and an unknown one both give Key::None. Case matters.
    for (size_t i = 1; i < keyNames.size(); ++i)
        if (keyNames[i] == name) return static_cast<Key>(i);
    return Key::None;
}

std::string_view KeyName(Key key) {
    size_t i = index(key);
    return i < keyNames.size() ? keyNames[i] : "None";
}

bool Input::GetKey(Key key) {
    return state().held[index(key)];
}
bool Input::GetKeyDown(Key key) {
    return state().down[index(key)];
}
bool Input::GetKeyUp(Key key) {
    return state().up[index(key)];
}
// True on the press itself and on each repeat after it.
bool Input::GetKeyRepeat(Key key) {
    return state().down[index(key)] || state().repeated[index(key)];
}
Vec2 Input::mouseScrollDelta() {
    return state().scroll;
}
// The mouse button counts as a key here; a touch counts only by way of the mouse.
bool Input::anyKeyDown() {
    auto& d = state().down;
    return std::any_of(d.begin(), d.end(), [](bool b) { return b; }) || state().mouseDown;
}
Vec2 Input::mousePosition() {
    return state().mouse;
}
// Only button 0 is tracked; other numbers read as not pressed.
bool Input::GetMouseButton(int button) {
    return button == 0 && state().mouseHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state().mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state().mouseUp;
}
bool Input::mousePresent() {
    return state().mouseSeen;
}
int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}
// An index out of range, negative ones included, throws std::out_of_range.
const Touch& Input::GetTouch(int i) {
    return state().touches.at(i);
}
// The list itself, not a copy: the next BeginFrame changes it.
const std::vector<Touch>& Input::touches() {
    return state().touches;
}
const std::string& Input::inputString() {
    return state().text;
}
void Input::SetMouseActsAsTouch(bool enabled) {
    state().mouseActsAsTouch = enabled;
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    InputState& s = state();
    s.down.fill(false);
    s.up.fill(false);
    s.repeated.fill(false);
    s.scroll = {};
    s.mouseDown = s.mouseUp = false;
    s.text.clear();
    // Touches that ended last frame are gone; the rest stay, stationary unless they move.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (auto& touch : s.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    // Releases held back from the last frame end now, before this frame's events.
    std::vector<PendingRelease> ends;
    // Swapped out first because touchUp may add to the same list. The touches were just set to
    // Stationary, so touchUp now ends them instead of holding them back again.
    ends.swap(s.pendingTouchEnds);
    for (const PendingRelease& end : ends)
        touchUp(s, end.finger, end.position);
    // mouseDown was cleared above, so this frame shows the release alone unless its events press
    // again.
    if (s.mouseReleasePending) {
        s.mouseReleasePending = false;
        s.mouse = s.mouseReleasePosition;
        s.mouseHeld = false;
        s.mouseUp = true;
    }
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::KeyDown:
            // A further KeyDown for a held key is not a new press. A key pressed and released in
            // one frame has down and up set but is no longer held.
            if (!s.held[index(e.key)]) s.down[index(e.key)] = true;
            s.held[index(e.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            if (s.held[index(e.key)]) s.up[index(e.key)] = true;
            s.held[index(e.key)] = false;
            break;
        case InputEvent::Type::MouseDown:
            s.mouseSeen = true;
            s.mouse = e.position;
            // Pressed again before the held-back release was shown: the two presses read as one.
            s.mouseReleasePending = false;
            if (!s.mouseHeld) s.mouseDown = true;
            s.mouseHeld = true;
            // The mouse plays finger 0 and shares its entry with a real touch of that number.
            if (s.mouseActsAsTouch) touchDown(s, 0, e.position);
            break;
        case InputEvent::Type::MouseUp:
            if (s.mouseDown && s.mouseHeld) {
                // Pressed in this very frame: held for this frame, released in the next.
                s.mouseReleasePending = true;
                s.mouseReleasePosition = e.position;
            } else {
                s.mouse = e.position;
                if (s.mouseHeld) s.mouseUp = true;
                s.mouseHeld = false;
            }
            // touchUp holds back a release in the press frame by its own rule, which keeps the
            // touch in step with the button.
            if (s.mouseActsAsTouch) touchUp(s, 0, e.position);
            break;
        case InputEvent::Type::MouseMove:
            s.mouseSeen = true;
            s.mouse = e.position;
            if (s.mouseActsAsTouch && s.mouseHeld) touchMove(s, 0, e.position);
            break;
        case InputEvent::Type::TouchDown:
            touchDown(s, e.finger, e.position);
            break;
        case InputEvent::Type::TouchMove:
            touchMove(s, e.finger, e.position);
            break;
        case InputEvent::Type::TouchUp:
            touchUp(s, e.finger, e.position);
            break;
        case InputEvent::Type::Text:
            s.text += e.text;
            break;
        case InputEvent::Type::KeyRepeat:
            // A repeat for a key not known to be held, as after Reset, is ignored.
            if (s.held[index(e.key)]) s.repeated[index(e.key)] = true;
            break;
        case InputEvent::Type::Wheel:
            // For the wheel, position carries the scroll amount; several turns in a frame add up.
            s.scroll += e.position;
            break;
        default:
            break; // the gamepad's
        }
    }
    Gamepad::BeginFrame(events);
}

// Forgets held keys and touches without reporting a release. Whether the mouse acts as touch is a
// setting rather than input, so it is kept.
void Input::Reset() {
    Gamepad::Reset();
    bool mouseActsAsTouch = state().mouseActsAsTouch;
    state() = InputState{};
    state().mouseActsAsTouch = mouseActsAsTouch;
}

} // namespace engine

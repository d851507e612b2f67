#pragma once
#include "engine/Behaviour.h"
#include "engine/Input.h"

#include <vector>

namespace engine {

class Canvas;
class UiButton;

// One finger (or the mouse, which is finger 0 on desktop) as the canvas's elements see it.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;      // canvas units from the lower left
    Vec2 delta;         // canvas units since the previous frame
    Vec2 pressPosition; // where the finger went down
    Vec2 screenPosition;
    // The element the finger is over (for press: the one it went down on), and its canvas.
    GameObject* hit = nullptr;
    Canvas* canvas = nullptr;
};

// Implemented by components that react to pointers. An event goes to the nearest object,
// from the element under the finger up through its parents, that has an active and enabled
// component handling that kind of event; every such component on that object receives it.
class PointerHandler {
public:
    enum Kind : unsigned { Press = 1, Release = 2, Click = 4, Drag = 8 };
    virtual ~PointerHandler() = default;
    // The kinds this handler takes: OnPointerDown with Press, OnPointerUp with Release, ...
    virtual unsigned pointerKinds() const = 0;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Press and release on the same element, with no drag in between taken by another one.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Sliders follow the finger at once; others wait until it has moved a few pixels.
    virtual bool dragsImmediately() const { return false; }
};

// Feeds the frame's touches (and so the mouse) to the elements of every canvas: press,
// release, click and drag, topmost element first, one element per finger (an element held by
// one finger ignores the others). Put one on the canvas's object; further ones stay idle.
class PointerDispatcher : public Behaviour {
public:
    // Screen pixels a finger moves before a drag starts.
    float dragThreshold = 10;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Whether a finger is pressing or dragging this object.
    bool IsHeld(const GameObject& object) const;

private:
    struct Finger {
        int id = 0;
        Weak<GameObject> press, drag;
        Weak<Canvas> canvas;
        Vec2 pressScreen, lastScreen, pressPosition, lastPosition;
        bool dragging = false, clickable = false, seen = false;
    };
    Finger* find(int id);
    void began(const Touch& touch);
    void moved(Finger& finger, const Touch& touch);
    void ended(Finger& finger, const Touch& touch, bool canceled);
    void cancelAll();
    std::vector<Finger> fingers_;
    // The button under the resting mouse, shown highlighted.
    Weak<UiButton> hovered_;
    void updateHover();
};

} // namespace engine

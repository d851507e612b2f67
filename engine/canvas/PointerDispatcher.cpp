/*
 * Turns the touches of each frame into press, release, click and drag calls on canvas elements.
 * Update matches touches to the records in fingers_, which began adds, moved advances and ended
 * removes. raycastAll finds the element hit, handlerObject climbs from it to the object that takes
 * the call, and send delivers it to the handlers there. The wheel and the mouse hover are served
 * in the same Update, after the touches. One dispatcher at a time does this work, named by the
 * shared activeDispatcher.
 */
#include "engine/PointerEvents.h"

#include "engine/Canvas.h"
#include "engine/UiButton.h"
#include "engine/UiScrollView.h"
#include "engine/canvas/Focus.h"

#include <algorithm>

namespace engine {
namespace {
enum class Call { Down, Up, Click, BeginDrag, Drag, EndDrag };

// The three drag calls share one kind, so a component that asks for Drag receives the begin, the
// moves and the end.
PointerHandler::Kind kindOf(Call call) {
    switch (call) {
    case Call::Down:
        return PointerHandler::Press;
    case Call::Up:
        return PointerHandler::Release;
    case Call::Click:
        return PointerHandler::Click;
    default:
        return PointerHandler::Drag;
    }
}

// The handler is written only when the answer is true. A component that is no PointerHandler gives
// null in the cast, and a disabled one counts as having no handler.
bool handles(const Component& component, PointerHandler::Kind kind, PointerHandler*& handler) {
    auto* h = dynamic_cast<PointerHandler*>(const_cast<Component*>(&component));
    if (!h || !component.IsActiveAndEnabled() || !(h->pointerKinds() & kind)) return false;
    handler = h;
    return true;
}

bool hasHandler(const GameObject& object, PointerHandler::Kind kind) {
    PointerHandler* h = nullptr;
    for (const auto& component : object.components())
        if (handles(*component, kind, h)) return true;
    return false;
}

// The nearest object from `from` up to its canvas with a handler of this kind.
GameObject* handlerObject(GameObject* from, unsigned kinds) {
    // The canvas test comes before the handler test, so the canvas's own object is never returned.
    // When several kinds are asked for, an object with any one of them ends the climb. A null
    // start gives null.
    for (GameObject* object = from; object;
         object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr) {
        if (object->GetComponent<Canvas>()) return nullptr;
        for (unsigned kind :
             {PointerHandler::Press, PointerHandler::Release, PointerHandler::Click, PointerHandler::Drag})
            if ((kinds & kind) && hasHandler(*object, static_cast<PointerHandler::Kind>(kind))) return object;
    }
    return nullptr;
}

void send(GameObject* object, Call call, const PointerEvent& event) {
    // Callers may pass null for "nobody takes this"; it is dropped here.
    if (!object || !object->IsAlive()) return;
    PointerHandler::Kind kind = kindOf(call);
    // Copy the handlers first: a handler may add or remove components.
    PointerHandler* handlers[8];
    int count = 0;
    for (const auto& component : object->components()) {
        PointerHandler* h = nullptr;
        // At most eight handlers of one object get the call; further ones are passed over.
        if (count < 8 && handles(*component, kind, h)) handlers[count++] = h;
    }
    for (int i = 0; i < count; ++i) {
        switch (call) {
        case Call::Down:
            handlers[i]->OnPointerDown(event);
            break;
        case Call::Up:
            handlers[i]->OnPointerUp(event);
            break;
        case Call::Click:
            handlers[i]->OnPointerClick(event);
            break;
        case Call::BeginDrag:
            handlers[i]->OnBeginDrag(event);
            break;
        case Call::Drag:
            handlers[i]->OnDrag(event);
            break;
        case Call::EndDrag:
            handlers[i]->OnEndDrag(event);
            break;
        }
    }
}

// Lets moved start a drag on the first movement instead of waiting for dragThreshold. One enabled
// drag handler that asks for it is enough for the whole object.
bool dragsAtOnce(GameObject* object) {
    if (!object) return false;
    for (const auto& component : object->components()) {
        PointerHandler* h = nullptr;
        if (handles(*component, PointerHandler::Drag, h) && h->dragsImmediately()) return true;
    }
    return false;
}

// The dispatcher that serves the input. It is a bare pointer that Update of another dispatcher
// dereferences, so OnDisable and OnDestroy have to clear it.
PointerDispatcher* activeDispatcher = nullptr;

// The topmost element under a screen point over every canvas.
GameObject* raycastAll(Vec2 screen, Canvas*& canvas) {
    // The first canvas that reports a hit wins, so the order of Canvas::All() decides what counts
    // as topmost. The point is converted for each canvas separately.
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (GameObject* hit = c->Raycast(c->ScreenToCanvas(screen))) {
            canvas = c;
            return hit;
        }
    }
    canvas = nullptr;
    return nullptr;
}
// The mouse wheel scrolls the scroll view under the mouse (the nearest one above the element hit).
void scrollUnderMouse(Vec2 notches) {
    Canvas* canvas = nullptr;
    for (GameObject* object = raycastAll(Input::mousePosition(), canvas); object;
         object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr) {
        // A disabled scroll view does not end the climb; the next one further up gets the wheel.
        if (auto* view = object->GetComponent<UiScrollView>(); view && view->IsActiveAndEnabled()) {
            view->Scroll(notches);
            return;
        }
        // The canvas's object is tested for a scroll view before the climb stops here, unlike in
        // handlerObject.
        if (object->GetComponent<Canvas>()) return;
    }
}
} // namespace

// The result points into fingers_ and is stale once that record is erased or the vector grows past
// its capacity.
PointerDispatcher::Finger* PointerDispatcher::find(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

bool PointerDispatcher::IsHeld(const GameObject& object) const {
    for (const Finger& f : fingers_)
        if (f.press.Get() == &object || f.drag.Get() == &object) return true;
    return false;
}

void PointerDispatcher::updateHover() {
    // Only a mouse resting or moving with no button held hovers; a touch has no hover.
    UiButton* now = nullptr;
    if (Input::mousePresent() && !Input::GetMouseButton(0)) {
        Canvas* canvas = nullptr;
        // The climb passes over disabled buttons, so an active button above one can hover.
        for (GameObject* object = raycastAll(Input::mousePosition(), canvas); object && !now;
             object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr) {
            if (auto* button = object->GetComponent<UiButton>(); button && button->IsActiveAndEnabled())
                now = button;
        }
    }
    UiButton* before = hovered_.Get();
    // Buttons hear about hovering only when it changes, and the old one is told before the new
    // one.
    if (now == before) return;
    if (before) before->SetHovered(false);
    if (now) now->SetHovered(true);
    hovered_ = now;
}

void PointerDispatcher::Update() {
    if (activeDispatcher && activeDispatcher != this && activeDispatcher->IsActiveAndEnabled()) return;
    activeDispatcher = this;
    // With room for ten, adding a finger up to that number does not move the records, so pointers
    // to them stay good. Erasing still shifts them.
    if (fingers_.capacity() < 10) fingers_.reserve(10);
    // A record whose flag is still false after the touch loop belongs to a finger the input
    // dropped, and is cancelled at the end.
    for (Finger& f : fingers_)
        f.seen = false;
    for (const Touch& touch : Input::touches()) {
        Finger* finger = find(touch.fingerId);
        if (finger && touch.phase == TouchPhase::Began) {
            // Down again without an up seen: it was lifted where it last was (a release and a
            // press within one frame read as a press).
            Touch lifted = touch;
            // The click test in ended looks under this position; the new touch's position would
            // test the wrong element.
            lifted.position = finger->lastScreen;
            lifted.phase = TouchPhase::Ended;
            ended(*finger, lifted, false);
            // ended has erased the record, so the pointer is stale. Null sends the touch on to
            // began as a fresh press.
            finger = nullptr;
        }
        // A touch without a record that is neither beginning nor ending is skipped, for example a
        // finger still resting on the screen after cancelAll dropped it.
        if (!finger) {
            // A finger that went down and up within one frame still presses and clicks.
            if (touch.phase != TouchPhase::Began && touch.phase != TouchPhase::Ended) continue;
            began(touch);
            // Looked up again because a press handler run by began may already have removed the
            // record.
            finger = find(touch.fingerId);
            if (finger) finger->seen = true;
            if (finger && touch.phase == TouchPhase::Ended) ended(*finger, touch, false);
            continue;
        }
        finger->seen = true;
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
            ended(*finger, touch, touch.phase == TouchPhase::Canceled);
        else
            moved(*finger, touch);
    }
    if (Vec2 notches = Input::mouseScrollDelta(); notches != Vec2{}) scrollUnderMouse(notches);
    // Comes after the wheel, so the hover matches what lies under the mouse once the view has
    // scrolled.
    updateHover();
    // Fingers the input no longer reports (a reset) end without a click.
    for (size_t i = 0; i < fingers_.size();) {
        // ended erases the record, so the index moves on only when nothing was removed. The empty
        // position does no harm, as a cancelled finger is not tested for a hit.
        if (!fingers_[i].seen) {
            Touch gone;
            gone.fingerId = fingers_[i].id;
            gone.position = {};
            gone.phase = TouchPhase::Canceled;
            ended(fingers_[i], gone, true);
        } else {
            ++i;
        }
    }
}

void PointerDispatcher::began(const Touch& touch) {
    Canvas* canvas = nullptr;
    GameObject* hit = raycastAll(touch.position, canvas);
    // Told before the press is sent, and also when nothing was hit, so that a press on empty space
    // takes the focus away too.
    engine::canvas::PointerWentDown(hit);
    Finger finger;
    finger.id = touch.fingerId;
    finger.canvas = canvas;
    finger.pressScreen = finger.lastScreen = touch.position;
    // A finger that hit no canvas is still recorded and works in screen coordinates, so its later
    // touches find their record.
    Vec2 at = canvas ? canvas->ScreenToCanvas(touch.position) : touch.position;
    finger.pressPosition = finger.lastPosition = at;
    // Press and drag are looked up separately and may differ: on a button inside a scroll view the
    // button can take the press and the view the drag.
    GameObject* press = handlerObject(hit, PointerHandler::Press | PointerHandler::Click);
    GameObject* drag = handlerObject(hit, PointerHandler::Drag);
    // One element per finger: what another finger holds ignores this one.
    if ((press && IsHeld(*press)) || (drag && IsHeld(*drag))) press = drag = nullptr;
    finger.press = press;
    finger.drag = drag;
    finger.clickable = press != nullptr;
    // Stored before the press is sent, so that IsHeld already answers true inside the handler.
    fingers_.push_back(finger);
    PointerEvent event{touch.fingerId, at, {}, at, touch.position, hit, canvas};
    send(press, Call::Down, event);
}

void PointerDispatcher::moved(Finger& finger, const Touch& touch) {
    Canvas* canvas = finger.canvas.Get();
    Vec2 at = canvas ? canvas->ScreenToCanvas(touch.position) : touch.position;
    Vec2 delta = at - finger.lastPosition;
    bool movedNow = delta.x != 0 || delta.y != 0;
    // Kept up to date even when nothing is dragged, because ended takes its last delta from here.
    finger.lastPosition = at;
    finger.lastScreen = touch.position;
    GameObject* drag = finger.drag.Get();
    if (!drag) return;
    PointerEvent event{finger.id, at, delta, finger.pressPosition, touch.position, nullptr, canvas};
    if (!finger.dragging) {
        // Measured from where the finger went down, not from the last frame, so a slow drag still
        // adds up to the threshold. It is in screen units, while delta is in canvas units.
        float moved = (touch.position - finger.pressScreen).Length();
        if (!(moved >= dragThreshold || (movedNow && dragsAtOnce(drag)))) return;
        finger.dragging = true;
        // A drag taken by another element (a scroll view under a button) ends the press.
        GameObject* press = finger.press.Get();
        // When one object takes both press and drag, the press is kept and can still click after
        // the drag.
        if (press && press != drag) {
            send(press, Call::Up, event);
            finger.press.Reset();
            finger.clickable = false;
        }
        send(drag, Call::BeginDrag, event);
    }
    // The frame that starts a drag sends BeginDrag and Drag with the same event. Movement before
    // the threshold is not in its delta, but the press position is passed along.
    if (movedNow) send(drag, Call::Drag, event);
}

void PointerDispatcher::ended(Finger& finger, const Touch& touch, bool canceled) {
    Canvas* canvas = finger.canvas.Get();
    Vec2 at = canvas ? canvas->ScreenToCanvas(touch.position) : touch.position;
    // Delivers the last stretch as a Drag before the release. moved sets lastPosition, so the
    // delta of the event built below is then zero.
    if (!canceled && finger.drag.Get() && finger.dragging && at != finger.lastPosition) moved(finger, touch);
    Canvas* over = nullptr;
    // A cancelled finger has no hit, and handlerObject of null is null, so the click test below
    // cannot succeed.
    GameObject* hit = canceled ? nullptr : raycastAll(touch.position, over);
    PointerEvent event{finger.id, at,    at - finger.lastPosition, finger.pressPosition, touch.position,
                       hit,       canvas};
    // Everything needed later is copied out here, because the erase below ends the life of finger.
    GameObject* press = finger.press.Get();
    GameObject* drag = finger.drag.Get();
    bool dragging = finger.dragging;
    bool clickable = finger.clickable;
    int id = finger.id;
    // Remove the finger before calling out: handlers may start new presses.
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
    if (press) {
        send(press, Call::Up, event);
        // A click needs the release over the same click handler that took the press.
        // activeInHierarchy is asked after the release call, since that handler may have hidden
        // the object.
        if (clickable && handlerObject(hit, PointerHandler::Click) == press && press->activeInHierarchy())
            send(press, Call::Click, event);
    }
    // A finger that never passed the threshold sent no BeginDrag and so gets no EndDrag.
    if (drag && dragging) send(drag, Call::EndDrag, event);
}

// Elements get their release and end of drag, but no click. ended removes the front record before
// it calls any handler, which is what lets the loop finish.
void PointerDispatcher::cancelAll() {
    while (!fingers_.empty()) {
        Touch gone;
        gone.fingerId = fingers_.front().id;
        gone.phase = TouchPhase::Canceled;
        ended(fingers_.front(), gone, true);
    }
}

void PointerDispatcher::OnDisable() {
    cancelAll();
    if (activeDispatcher == this) activeDispatcher = nullptr;
}

// Drops the records without telling the elements, unlike OnDisable.
void PointerDispatcher::OnDestroy() {
    fingers_.clear();
    if (activeDispatcher == this) activeDispatcher = nullptr;
}

} // namespace engine

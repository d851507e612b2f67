/*
 * Keeps a number within a range and shows it by moving the anchors of a handle and a fill
 * rectangle. Value changes go through set(), which clamps, stores, places the parts and then tells
 * the listeners. follow() turns pointer presses and drags into a fraction of the track and joins
 * the same path. Update() places the parts again and fades the target graphic when the normal,
 * pressed or disabled state changes.
 */
#include "engine/UiSlider.h"

#include <cmath>

namespace engine {

// The press, the grab offset and the shown state are not copied, so a clone made in mid-drag does
// not take the drag over.
UiSlider::UiSlider(const UiSlider& other)
    : Cloneable<UiSlider, Behaviour>(other), PointerHandler(other), direction(other.direction),
      handleRect(other.handleRect), fillRect(other.fillRect), targetGraphic(other.targetGraphic),
      colors(other.colors), listeners_(other.listeners_), min_(other.min_), max_(other.max_),
      value_(other.value_), whole_(other.whole_), interactable_(other.interactable_) {
    links_.Carry(other.gameObject(), handleRect);
    links_.Carry(other.gameObject(), fillRect);
    links_.Carry(other.gameObject(), targetGraphic);
}

void UiSlider::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<UiGraphic>();
    placeParts();
}

bool UiSlider::vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool UiSlider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float UiSlider::clampValue(float v) const {
    // The range may run backwards: SetRange(10, 0) still clamps to 0..10.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN would pass through the clamp, so non-finite input becomes the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void UiSlider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    set(value_, true);
}

void UiSlider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

void UiSlider::SetValue(float v) {
    set(v, true);
}

void UiSlider::SetValueWithoutNotify(float v) {
    set(v, false);
}

float UiSlider::normalizedValue() const {
    if (min_ == max_) return 0;
    // Also holds for a backward range: 7.5 in 10..0 gives -2.5 / -10 = 0.25.
    return Clamp01((value_ - min_) / (max_ - min_));
}

void UiSlider::SetNormalizedValue(float t) {
    set(Lerp(min_, max_, Clamp01(t)), true);
}

void UiSlider::set(float v, bool notify) {
    float next = clampValue(v);
    bool changed = next != value_;
    value_ = next;
    // Runs even for an unchanged value, because a new range moves the parts: 5 sits at 0.5 in
    // 0..10 but at 0.25 in 0..20.
    placeParts();
    if (!changed || !notify) return;
    // A listener may add or remove listeners while it runs, so the loop walks a copy.
    auto listeners = listeners_;
    for (auto& listener : listeners)
        if (listener) listener(value_);
}

void UiSlider::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Without this, enabling the slider again before release would resume the old drag.
    if (!interactable) pressed_ = false;
}

void UiSlider::placeParts() {
    links_.Resolve(gameObject());
    float t = normalizedValue();
    if (reversed()) t = 1 - t;
    int axis = vertical() ? 1 : 0;
    if (UiRect* handle = handleRect.Get()) {
        // The handle's anchors meet at t along the sliding axis and span the parent across it.
        Vec2 lo{0, 0}, hi{1, 1};
        (axis ? lo.y : lo.x) = t;
        (axis ? hi.y : hi.x) = t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
    if (UiRect* fill = fillRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // The fill grows from the minimum's end: reversed at 0.3, t is 0.7 and the fill covers
        // 0.7..1.
        if (reversed())
            (axis ? lo.y : lo.x) = t;
        else
            (axis ? hi.y : hi.x) = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
}

void UiSlider::follow(Vec2 point) {
    UiRect* handle = handleRect.Get();
    UiRect* area = handle ? handle->parentRect() : nullptr;
    // Without a handle inside a parent, the slider's own rectangle is the track.
    if (!area) area = gameObject().GetComponent<UiRect>();
    if (!area) return;
    CanvasRect r = area->canvasRect();
    Vec2 p = point - grabOffset_;
    float t = vertical() ? (r.h > 0 ? (p.y - r.y) / r.h : 0) : (r.w > 0 ? (p.x - r.x) / r.w : 0);
    t = Clamp01(t);
    if (reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void UiSlider::Update() {
    // Direction and parts may change after the value was set.
    placeParts();
    int state = !interactable_ ? 2 : pressed_ ? 1 : 0;
    if (state == shownState_) return;
    if (UiGraphic* graphic = targetGraphic.Get()) {
        // Recorded only once a graphic exists, so one assigned later still receives the current
        // colour.
        shownState_ = state;
        Color c = state == 2 ? colors.disabledColor : state == 1 ? colors.pressedColor : colors.normalColor;
        graphic->CrossFadeColor(c, colors.fadeDuration);
    }
}

void UiSlider::OnPointerDown(const PointerEvent& event) {
    // The handle must stand at the current value before its rectangle is compared with the press.
    placeParts();
    if (!interactable_) return;
    pressed_ = true;
    grabOffset_ = {};
    // Grabbing the handle itself keeps it under the finger instead of jumping to its centre.
    UiRect* handle = handleRect.Get();
    bool onHandle = false;
    // Walks up from the object hit, so a child of the handle counts as the handle.
    for (GameObject* o = event.hit; o && handle;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (o == &handle->gameObject()) onHandle = true;
    if (onHandle) {
        Vec2 centre = handle->canvasRect().center();
        grabOffset_ = event.position - centre;
        (vertical() ? grabOffset_.x : grabOffset_.y) = 0;
        return;
    }
    follow(event.position);
}

void UiSlider::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void UiSlider::OnDrag(const PointerEvent& event) {
    if (!interactable_ || !pressed_) return;
    follow(event.position);
}

} // namespace engine

/*
 * Moves a content rect behind a viewport by drag, wheel, inertia and edge spring. Drag events
 * place the content straight away, while LateUpdate measures its velocity during a drag and
 * afterwards lets it glide or return. bounds gives both boxes in canvas units and offset tells how
 * far the content must move to cover the view again. anchoredPosition is in the parent's units, so
 * the methods that move the content divide by the parent's scale first.
 */
#include "engine/UiScrollView.h"

#include "engine/Time.h"

#include <cmath>

namespace engine {
namespace {
// How far an elastic view lets content go past its edge for a drag of `overStretch`.
float rubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result grows ever more slowly and stays below the view's size. For a stretch of 100 in a
    // view of 200, the fraction is 1 - 1 / 1.275, about 0.216, so the content goes about 43 past
    // the edge.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring toward target (the usual game "smooth damp").
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    // A polynomial approximation of exp(-x), which keeps the step stable for long frames too.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the step reached or passed the target from either side. The value then stops there
    // with zero speed, so the spring does not swing back.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}
} // namespace

UiScrollView::UiScrollView(const UiScrollView& other)
    : Cloneable<UiScrollView, Behaviour>(other), PointerHandler(other), content(other.content),
      viewport(other.viewport), horizontal(other.horizontal), vertical(other.vertical),
      movementType(other.movementType), elasticity(other.elasticity), inertia(other.inertia),
      decelerationRate(other.decelerationRate) {
    links_.Carry(other.gameObject(), content);
    links_.Carry(other.gameObject(), viewport);
}

Vec2 UiScrollView::contentScale() const {
    UiRect* c = content.Get();
    if (!c) return {1, 1};
    UiPlacement p = c->placement();
    return p.scale;
}

bool UiScrollView::bounds(Bounds& out) const {
    UiRect* c = content.Get();
    // Without a viewport, the rect on this object serves as the view.
    UiRect* v = viewport.Get() ? viewport.Get() : gameObject().GetComponent<UiRect>();
    if (!c || !v) return false;
    out.view = v->canvasRect();
    out.content = c->canvasRect();
    // Content smaller than the view behaves as if it were the view's size about its pivot.
    Vec2 pivot = c->pivot;
    // A pivot of 0 widens the box to the right only, a pivot of 1 to the left only. Small content
    // therefore rests against the side its pivot names.
    if (out.content.w < out.view.w) {
        out.content.x -= (out.view.w - out.content.w) * pivot.x;
        out.content.w = out.view.w;
    }
    if (out.content.h < out.view.h) {
        out.content.y -= (out.view.h - out.content.h) * pivot.y;
        out.content.h = out.view.h;
    }
    return true;
}

// Returns the correction needed once the content has moved by delta, or zero on an axis where it
// still covers the view. With a view from 0 to 100 and content from -50 to 150, a move of 70 opens
// a gap of 20 on the left and gives -20. Since bounds makes content at least as large as the view,
// a gap can open on only one side of an axis.
Vec2 UiScrollView::offset(const Bounds& b, Vec2 delta) const {
    Vec2 result;
    if (movementType == ScrollMovement::Unrestricted) return result;
    if (horizontal) {
        float minX = b.content.x + delta.x, maxX = b.content.x + b.content.w + delta.x;
        if (minX > b.view.x)
            result.x = b.view.x - minX;
        else if (maxX < b.view.x + b.view.w)
            result.x = b.view.x + b.view.w - maxX;
    }
    if (vertical) {
        float minY = b.content.y + delta.y, maxY = b.content.y + b.content.h + delta.y;
        if (maxY < b.view.y + b.view.h)
            result.y = b.view.y + b.view.h - maxY;
        else if (minY > b.view.y)
            result.y = b.view.y - minY;
    }
    return result;
}

void UiScrollView::moveContentTo(Vec2 position) {
    UiRect* c = content.Get();
    if (!c) return;
    // A locked axis keeps its present value, so callers can compute both axes without checking.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

void UiScrollView::OnBeginDrag(const PointerEvent& event) {
    links_.Resolve(gameObject());
    UiRect* c = content.Get();
    if (!c) return;
    dragging_ = true;
    // Taking hold of gliding content stops it.
    velocity_ = {};
    dragStartPointer_ = event.position;
    dragStartContent_ = c->anchoredPosition;
    previousPosition_ = c->anchoredPosition;
}

void UiScrollView::OnDrag(const PointerEvent& event) {
    UiRect* c = content.Get();
    if (!dragging_ || !c) return;
    // This scale includes the content's own, which must be divided out to get the parent's. With a
    // total of 3 and a local scale of 1.5 the parent's is 2, so 10 canvas units of pointer travel
    // move the position by 5.
    Vec2 scale = contentScale();
    Vec2 pointerDelta = event.position - dragStartPointer_;
    // Content positions are in its parent's units; the pointer moves in canvas units.
    Vec2 parentScale{scale.x / std::max(1e-6f, c->transform().localScale().x),
                     scale.y / std::max(1e-6f, c->transform().localScale().y)};
    // Measured from the start of the drag, not from the last event, so edge corrections do not
    // build up and the content meets the finger again when it comes back.
    Vec2 position{dragStartContent_.x + pointerDelta.x / std::max(1e-6f, parentScale.x),
                  dragStartContent_.y + pointerDelta.y / std::max(1e-6f, parentScale.y)};
    Vec2 current = c->anchoredPosition;
    Bounds b;
    if (!bounds(b)) return;
    // bounds describes the content where it is now, so the move is taken from the current
    // position, not from the drag's start.
    Vec2 moveCanvas{(position.x - current.x) * parentScale.x, (position.y - current.y) * parentScale.y};
    Vec2 off = offset(b, moveCanvas);
    // The elastic case takes the whole overshoot back and then returns the damped part. At parent
    // scale 1, an offset of -100 in a view of 200 changes the position by about -57, which leaves
    // 43 of overshoot.
    if (movementType == ScrollMovement::Elastic) {
        // Past an edge the content follows the finger ever more reluctantly.
        if (off.x != 0) position.x += (off.x - rubberDelta(off.x, b.view.w)) / parentScale.x;
        if (off.y != 0) position.y += (off.y - rubberDelta(off.y, b.view.h)) / parentScale.y;
    } else if (movementType == ScrollMovement::Clamped) {
        position.x += off.x / parentScale.x;
        position.y += off.y / parentScale.y;
    }
    moveContentTo(position);
}

void UiScrollView::Scroll(Vec2 notches) {
    links_.Resolve(gameObject());
    UiRect* c = content.Get();
    Bounds b;
    if (!c || dragging_ || !bounds(b)) return;
    Vec2 move{horizontal ? -notches.x * kWheelStep : 0, vertical ? -notches.y * kWheelStep : 0};
    // Elastic views are held at the edge here as well, so a wheel step does not stretch them.
    if (movementType != ScrollMovement::Unrestricted) move += offset(b, move);
    Vec2 scale = contentScale();
    Vec2 parentScale{scale.x / std::max(1e-6f, c->transform().localScale().x),
                     scale.y / std::max(1e-6f, c->transform().localScale().y)};
    velocity_ = {};
    moveContentTo({c->anchoredPosition.x + move.x / std::max(1e-6f, parentScale.x),
                   c->anchoredPosition.y + move.y / std::max(1e-6f, parentScale.y)});
    previousPosition_ = c->anchoredPosition;
}

void UiScrollView::OnEndDrag(const PointerEvent&) {
    // The velocity is kept, since LateUpdate carries on from it as the glide.
    dragging_ = false;
}

void UiScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void UiScrollView::LateUpdate() {
    links_.Resolve(gameObject());
    UiRect* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Bounds b;
    if (!bounds(b)) return;
    Vec2 scale = contentScale();
    Vec2 parentScale{scale.x / std::max(1e-6f, c->transform().localScale().x),
                     scale.y / std::max(1e-6f, c->transform().localScale().y)};
    // With no planned move, this is how far the content is out of place right now.
    Vec2 off = offset(b, {});
    Vec2 localOff{off.x / parentScale.x, off.y / parentScale.y};
    if (!dragging_ && dt > 0 && (localOff != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis ? position.y : position.x;
            float& v = axis ? velocity_.y : velocity_.x;
            float o = axis ? localOff.y : localOff.x;
            // The spring takes over only on an axis that is past its edge; inside, the same axis
            // glides.
            if (movementType == ScrollMovement::Elastic && o != 0) {
                p = smoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to the frame time makes the slowdown independent of frame rate.
                // At a rate of 0.25, two frames of half a second each halve the speed, the same as
                // one frame of a full second.
                v *= std::pow(decelerationRate, dt);
                // The decay alone would never reach zero, so speeds under one unit per second are
                // cut off.
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // The content has to be moved first because bounds reads its real position. The overshoot
        // is then measured and taken back, and the speed into that edge is dropped.
        if (movementType == ScrollMovement::Clamped) {
            moveContentTo(position);
            bounds(b);
            Vec2 clampOff = offset(b, {});
            position = c->anchoredPosition;
            position.x += clampOff.x / parentScale.x;
            position.y += clampOff.y / parentScale.y;
            if (clampOff.x != 0) velocity_.x = 0;
            if (clampOff.y != 0) velocity_.y = 0;
        }
        moveContentTo(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 now = c->anchoredPosition;
        Vec2 fresh = (now - previousPosition_) / dt;
        // Blends a share of the newest speed into the old one, 0.2 for a frame of 0.02 seconds,
        // which smooths jittery input. A finger that rests before release brings the speed down,
        // so the content is not flung.
        velocity_ = {Lerp(velocity_.x, fresh.x, std::min(1.0f, dt * 10)),
                     Lerp(velocity_.y, fresh.y, std::min(1.0f, dt * 10))};
    }
    previousPosition_ = c->anchoredPosition;
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
}

// 0 means the left or bottom edges line up, 1 the right or top ones. Content starting at -50 and
// 300 wide, in a view from 0 to 100, has a range of 200 and gives 0.25. With no room to scroll the
// result is 0.
Vec2 UiScrollView::normalizedPosition() const {
    Bounds b;
    if (!bounds(b)) return {};
    float rangeX = b.content.w - b.view.w, rangeY = b.content.h - b.view.h;
    return {rangeX > 0 ? Clamp01((b.view.x - b.content.x) / rangeX) : 0,
            rangeY > 0 ? Clamp01((b.view.y - b.content.y) / rangeY) : 0};
}

void UiScrollView::SetNormalizedPosition(Vec2 t) {
    UiRect* c = content.Get();
    Bounds b;
    if (!c || !bounds(b)) return;
    Vec2 scale = contentScale();
    Vec2 parentScale{scale.x / std::max(1e-6f, c->transform().localScale().x),
                     scale.y / std::max(1e-6f, c->transform().localScale().y)};
    float rangeX = b.content.w - b.view.w, rangeY = b.content.h - b.view.h;
    Vec2 position = c->anchoredPosition;
    // Works back from the wanted fraction to a content edge and moves by the difference. In the
    // same example 0.25 asks for an edge at -50. An axis with no range is left where it is.
    if (rangeX > 0) position.x += ((b.view.x - Clamp01(t.x) * rangeX) - b.content.x) / parentScale.x;
    if (rangeY > 0) position.y += ((b.view.y - Clamp01(t.y) * rangeY) - b.content.y) / parentScale.y;
    moveContentTo(position);
    velocity_ = {};
}

} // namespace engine

#pragma once
#include "engine/PointerEvents.h"
#include "engine/UiRect.h"
#include "engine/canvas/CopiedLinks.h"

namespace engine {

enum class ScrollMovement { Elastic, Clamped, Unrestricted };

// Scrolls its content inside a viewport (give the viewport a UiMask to clip it) by dragging,
// with inertia after release. The content may not leave the viewport's edges: clamped content
// stops at them, elastic content stretches past them while dragged and springs back. Content
// smaller than the viewport stays at its own anchors' side.
class UiScrollView : public Cloneable<UiScrollView, Behaviour>, public PointerHandler {
public:
    Weak<UiRect> content, viewport; // viewport: the scroll view's own box when empty
    bool horizontal = false, vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f; // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after a second

    UiScrollView() = default;
    // A copy scrolls its own content where the original scrolled its own.
    UiScrollView(const UiScrollView& other);
    UiScrollView& operator=(const UiScrollView&) = delete;

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }
    // 0..1 along each axis: (0, 0) shows the content's lower left, (1, 1) its upper right.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    // The mouse wheel turned over the view: each notch moves the content by kWheelStep canvas
    // units (y up shows what is above), stopping at the content's edges.
    static constexpr float kWheelStep = 60;
    void Scroll(Vec2 notches);

    void LateUpdate() override;
    void OnDisable() override;
    unsigned pointerKinds() const override { return Drag; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    struct Bounds {
        CanvasRect view, content; // canvas units
    };
    bool bounds(Bounds& out) const;
    // How far the content must move to sit within the viewport (after moving it by delta).
    Vec2 offset(const Bounds& b, Vec2 delta) const;
    void moveContentTo(Vec2 anchoredPosition);
    Vec2 contentScale() const;

    canvas::CopiedLinks links_;
    Vec2 velocity_;
    Vec2 dragStartPointer_, dragStartContent_, previousPosition_;
    bool dragging_ = false;
};

} // namespace engine

/*
 * Computes where UI boxes lie, from anchors, pivots and scales. Nothing is cached: placement
 * climbs to the topmost rect below the canvas and applies Child once per level on the way back, so
 * results follow each change at once but cost grows with depth. Screen rectangles are canvas
 * rectangles multiplied by the canvas scale.
 */
#include "engine/UiRect.h"

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/UiMask.h"

#include <algorithm>

namespace engine {

CanvasRect CanvasRect::Intersect(const CanvasRect& a, const CanvasRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Boxes that do not touch give zero width or height, not a negative one, so the result can be
    // intersected again.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Anchors pick a span of the parent and sizeDelta is added to it. In a parent 200 wide, anchors 0
// to 1 with sizeDelta -20 give a width of 180. With both pivots at 0.5 the child's origin falls on
// the parent's, leaving 10 free on each side.
UiPlacement UiPlacement::Child(Vec2 anchorMin, Vec2 anchorMax, Vec2 childPivot, Vec2 anchoredPosition,
                               Vec2 sizeDelta, Vec2 localScale) const {
    // The parent's box in its own local units, from its lower left.
    Vec2 childSize{(anchorMax.x - anchorMin.x) * size.x + sizeDelta.x,
                   (anchorMax.y - anchorMin.y) * size.y + sizeDelta.y};
    Vec2 anchorRef{Lerp(anchorMin.x, anchorMax.x, childPivot.x) * size.x,
                   Lerp(anchorMin.y, anchorMax.y, childPivot.y) * size.y};
    Vec2 local{anchorRef.x - pivot.x * size.x + anchoredPosition.x,
               anchorRef.y - pivot.y * size.y + anchoredPosition.y};
    UiPlacement child;
    child.origin = {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
    // Size stays unscaled and the scale is carried separately, so a rect's own scale reaches its
    // descendants but does not move its own origin.
    child.scale = {scale.x * localScale.x, scale.y * localScale.y};
    child.size = childSize;
    child.pivot = childPivot;
    return child;
}

void UiRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

namespace {
Vec2 parentSize(const UiRect& rect) {
    if (UiRect* parent = rect.parentRect()) return parent->size();
    if (Canvas* canvas = rect.canvas()) return canvas->size();
    // Without a canvas the height is the reference height and the width follows the screen's
    // shape. The lower bound of 1 avoids dividing by zero.
    int h = std::max(1, Device::ScreenHeight());
    return {Canvas::ReferenceHeight * Device::ScreenWidth() / h, Canvas::ReferenceHeight};
}
} // namespace

void UiRect::SetSize(Vec2 wanted) {
    Vec2 parent = parentSize(*this);
    // The inverse of size(): under a parent 200 wide with anchors 0 to 1, asking for 150 stores
    // -50.
    sizeDelta = {wanted.x - (anchorMax.x - anchorMin.x) * parent.x,
                 wanted.y - (anchorMax.y - anchorMin.y) * parent.y};
}

Vec2 UiRect::size() const {
    // With equal anchors the parent's share is multiplied by zero, so the climb up the hierarchy
    // is spared.
    Vec2 parent = anchorMin == anchorMax ? Vec2{} : parentSize(*this);
    return {(anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y};
}

UiRect* UiRect::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        // Tested before the rect, so a rect on the canvas object itself does not count as a
        // parent. Objects without a rect are passed over.
        if (t->gameObject().GetComponent<Canvas>()) return nullptr;
        if (auto* rect = t->gameObject().GetComponent<UiRect>()) return rect;
    }
    return nullptr;
}

Canvas* UiRect::canvas() const {
    return Canvas::Of(gameObject());
}

UiPlacement UiRect::placement() const {
    UiPlacement parent;
    if (UiRect* p = parentRect()) {
        parent = p->placement();
    } else {
        Canvas* c = canvas();
        Vec2 full = c ? c->size() : parentSize(*this);
        // The root has its origin and pivot at the lower left corner, which makes that corner zero
        // for all canvas coordinates.
        parent.origin = {0, 0};
        parent.pivot = {0, 0};
        parent.size = full;
    }
    Vec3 s = transform().localScale();
    return parent.Child(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, {s.x, s.y});
}

Vec2 UiRect::CanvasToLocal(Vec2 p) const {
    UiPlacement at = placement();
    // A rect scaled to zero has no inverse, so that axis yields 0.
    return {at.scale.x != 0 ? (p.x - at.origin.x) / at.scale.x : 0,
            at.scale.y != 0 ? (p.y - at.origin.y) / at.scale.y : 0};
}

Vec2 UiRect::LocalToCanvas(Vec2 local) const {
    UiPlacement at = placement();
    return {at.origin.x + local.x * at.scale.x, at.origin.y + local.y * at.scale.y};
}

PixelRect UiRect::ScreenRect() const {
    CanvasRect r = canvasRect();
    Canvas* c = canvas();
    float scale = c ? c->scaleFactor() : Device::ScreenHeight() / Canvas::ReferenceHeight;
    return {r.x * scale, r.y * scale, r.w * scale, r.h * scale};
}

std::optional<PixelRect> UiRect::VisibleScreenRect() const {
    Canvas* c = canvas();
    if (!c || !gameObject().activeInHierarchy() || !c->gameObject().activeInHierarchy()) return std::nullopt;
    CanvasRect visible = CanvasRect::Intersect(canvasRect(), c->rect());
    // Starts at the parent, so a mask on this object does not clip its own rect. Disabled masks,
    // and masks without a rect, clip nothing.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        GameObject& object = t->gameObject();
        if (object.GetComponent<Canvas>()) break;
        auto* mask = object.GetComponent<UiMask>();
        auto* rect = object.GetComponent<UiRect>();
        if (mask && mask->enabled() && rect) visible = CanvasRect::Intersect(visible, rect->canvasRect());
    }
    if (visible.w <= 0 || visible.h <= 0) return std::nullopt;
    float scale = c->scaleFactor();
    return PixelRect{visible.x * scale, visible.y * scale, visible.w * scale, visible.h * scale};
}

} // namespace engine

#pragma once
#include "engine/DrawContext.h"
#include "engine/Scene.h"

#include <optional>

namespace engine {

class Canvas;

// A rectangle on the canvas in canvas units, origin at the canvas's lower left, y up.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // The common part of two rectangles (zero size when they do not meet).
    static CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b);
};

// Where an element lies on the canvas: its pivot point, the scale of its local space (its own
// and its parents' local scales) and its size in local units.
struct UiPlacement {
    Vec2 origin;      // the pivot, in canvas units
    Vec2 scale{1, 1}; // canvas units per local unit
    Vec2 size;        // local units
    Vec2 pivot{0.5f, 0.5f};
    CanvasRect rect() const {
        return {origin.x - pivot.x * size.x * scale.x, origin.y - pivot.y * size.y * scale.y,
                size.x * scale.x, size.y * scale.y};
    }
    // The placement of a child rect inside this one.
    UiPlacement Child(Vec2 anchorMin, Vec2 anchorMax, Vec2 childPivot, Vec2 anchoredPosition, Vec2 sizeDelta,
                      Vec2 localScale) const;
};

// The box of a canvas element, placed in its parent's box: the anchors pick a point (or, when
// min and max differ, a stretch) of the parent in fractions of its size; the pivot is the point
// of this box (0..1, from its lower left) that sits at the anchor displaced by anchoredPosition.
// With equal anchors sizeDelta is simply the size. The object's local scale scales the box about
// its pivot (and everything inside it); rotation is not used on the canvas.
class UiRect : public Cloneable<UiRect> {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Anchor min and max at one point of the parent.
    void SetAnchor(Vec2 point) { anchorMin = anchorMax = point; }
    // Anchors (0,0)-(1,1) with no margins: the box fills its parent.
    void Stretch();
    // Sets the box's size whatever the anchors.
    void SetSize(Vec2 size);
    Vec2 size() const;

    // The parent element's rect, or null under the canvas itself.
    UiRect* parentRect() const;
    // The canvas this element belongs to, or null when it is not under one.
    Canvas* canvas() const;
    UiPlacement placement() const;
    CanvasRect canvasRect() const { return placement().rect(); }
    Vec2 CanvasToLocal(Vec2 canvasPoint) const; // relative to the pivot, in local units
    Vec2 LocalToCanvas(Vec2 local) const;
    // The box on the screen in pixels from the lower left (x, y is its lower-left corner).
    PixelRect ScreenRect() const;
    // The part of the box a player can see: active in the hierarchy, under an active canvas, and
    // inside the screen and every mask above it. Empty when nothing of it shows.
    std::optional<PixelRect> VisibleScreenRect() const;
};

} // namespace engine

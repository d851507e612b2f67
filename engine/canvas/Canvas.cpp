/*
 * Draws the canvases as one overlay pass after the cameras and finds which object lies under a
 * point. Both jobs walk the transform tree from a canvas down and derive each child's placement
 * from its parent's, so drawing and hit testing agree on layout. Attaching the first canvas
 * registers the pass and detaching the last removes it, while the shared list is put in order each
 * time All is called. A canvas is ReferenceHeight units high whatever the screen, and its width
 * follows the screen's shape.
 */
#include "engine/Canvas.h"

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Graphics.h"
#include "engine/UiGraphic.h"
#include "engine/UiMask.h"
#include "engine/UiOutline.h"

#include <algorithm>

namespace engine {
namespace {
// After the cameras and any world overlays (effects drawn over the scene).
constexpr int CanvasOverlayOrder = 100;
// Graphics past the fourth on one object are neither drawn nor hit, since partsOf drops them.
constexpr int MaxGraphicsPerObject = 4;

// The canvas pointers are not owned; onDetached takes them out. An overlayId of 0 means that no
// pass is registered.
struct Registry {
    std::vector<Canvas*> canvases;
    int overlayId = 0;
};
Registry& registry() {
    static Registry r;
    return r;
}

void drawAll(DrawContext& context) {
    auto& all = Canvas::All();
    // Lowest order first, so the topmost canvas draws last.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->gameObject().activeInHierarchy() && (*it)->enabled()) (*it)->Draw(context);
}

// The parts of one object the canvas cares about.
struct ElementParts {
    UiRect* rect = nullptr;
    UiMask* mask = nullptr;
    UiOutline* outline = nullptr;
    bool canvas = false;
    UiGraphic* graphics[MaxGraphicsPerObject] = {};
    int graphicCount = 0;
};

// With several rects, enabled masks or enabled outlines on one object, the last of each wins. A
// disabled mask or outline counts as absent, but disabled graphics are kept, so callers must test
// enabled() on them.
ElementParts partsOf(const GameObject& object) {
    ElementParts parts;
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (auto* g = dynamic_cast<UiGraphic*>(c)) {
            if (parts.graphicCount < MaxGraphicsPerObject) parts.graphics[parts.graphicCount++] = g;
        } else if (auto* r = dynamic_cast<UiRect*>(c)) {
            parts.rect = r;
        } else if (auto* m = dynamic_cast<UiMask*>(c)) {
            if (m->enabled()) parts.mask = m;
        } else if (auto* o = dynamic_cast<UiOutline*>(c)) {
            if (o->enabled()) parts.outline = o;
        } else if (dynamic_cast<Canvas*>(c)) {
            parts.canvas = true;
        }
    }
    return parts;
}

// An object without a UiRect does not take part in layout: its children are placed as if they sat
// directly under its parent, and its own scale is ignored.
UiPlacement placementOf(const ElementParts& parts, const GameObject& object, const UiPlacement& parent) {
    if (!parts.rect) return parent;
    const UiRect& r = *parts.rect;
    Vec3 s = object.transform().localScale();
    return parent.Child(r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta, {s.x, s.y});
}

// Whether a graphic can show anything inside `visible` (the screen or the masks around it).
bool mayShow(UiGraphic& graphic, const UiPlacement& at, float pixelsPerUnit, const CanvasRect& visible) {
    CanvasRect rect = graphic.drawnBounds(at, pixelsPerUnit);
    constexpr float OutlineMargin = 4; // outlines reach a little past the box
    // A box whose right edge is at -3 grows to +1, so it still counts as visible on a screen that
    // starts at 0.
    CanvasRect grown{rect.x - OutlineMargin, rect.y - OutlineMargin, rect.w + 2 * OutlineMargin,
                     rect.h + 2 * OutlineMargin};
    CanvasRect common = CanvasRect::Intersect(grown, visible);
    return common.w > 0 && common.h > 0;
}

void paintGraphics(const ElementParts& parts, const UiPainter& painter, const UiPlacement& at,
                   const CanvasRect& visible) {
    for (int i = 0; i < parts.graphicCount; ++i) {
        UiGraphic* graphic = parts.graphics[i];
        if (!graphic->enabled() || !mayShow(*graphic, at, painter.scale(), visible)) continue;
        if (parts.outline) {
            const UiOutline& outline = *parts.outline;
            Color c = outline.effectColor;
            // An effect alpha of 0.5 on a graphic of alpha 0.5 gives 0.25; at 0 the four extra
            // paints are skipped.
            if (outline.useGraphicAlpha) c.a *= graphic->drawColor().a;
            if (c.a > 0) {
                Vec2 d = outline.effectDistance;
                // The outline is the graphic painted four times, shifted along the diagonals, and
                // then covered by the graphic itself. A distance of {1, -1} gives (1, -1), (1, 1),
                // (-1, -1) and (-1, 1).
                const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
                for (Vec2 offset : offsets)
                    graphic->Paint(painter, at, UiPaintStyle{offset, true, c});
            }
        }
        graphic->Paint(painter, at, UiPaintStyle{});
    }
}

// Paints an object before its children and siblings in order, so later ones cover earlier ones.
void drawChildren(const Transform& parent, const UiPainter& painter, const UiPlacement& at,
                  const CanvasRect& visible) {
    for (Transform* child : parent.children()) {
        const GameObject& object = child->gameObject();
        if (!object.activeSelf()) continue;
        ElementParts parts = partsOf(object);
        if (parts.canvas) continue; // a canvas inside draws itself
        UiPlacement here = placementOf(parts, object, at);
        if (parts.mask && parts.rect) {
            // The mask's own graphic is painted before the clip is pushed, so this mask does not
            // cut it. The pop must match the push, or the siblings that follow would be clipped
            // too.
            if (parts.mask->showMaskGraphic) paintGraphics(parts, painter, here, visible);
            painter.context().PushClip(painter.ToPixels(here.rect()));
            drawChildren(*child, painter, here, CanvasRect::Intersect(visible, here.rect()));
            painter.context().PopClip();
        } else {
            paintGraphics(parts, painter, here, visible);
            drawChildren(*child, painter, here, visible);
        }
    }
}

// Visits objects in the order drawChildren paints them and overwrites hit at each match, so the
// one painted last, on top, is what remains.
void raycastChildren(const Transform& parent, const UiPlacement& at, Vec2 point, GameObject*& hit) {
    for (Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf()) continue;
        ElementParts parts = partsOf(object);
        if (parts.canvas) continue;
        UiPlacement here = placementOf(parts, object, at);
        bool inside = here.rect().Contains(point);
        for (int i = 0; i < parts.graphicCount; ++i)
            if (parts.graphics[i]->enabled() && parts.graphics[i]->raycastTarget && parts.rect && inside)
                hit = &object;
        // A mask hides its children outside its rect from the pointer too. Without a mask they are
        // tested even when the point misses their parent, because they may reach beyond it.
        if (parts.mask && parts.rect && !inside) continue;
        raycastChildren(*child, here, point, hit);
    }
}
} // namespace

// The lower bound of 1 keeps a screen without height from dividing by zero. A 2000 by 1000 screen
// is twice ReferenceHeight wide.
Vec2 Canvas::size() const {
    int w = std::max(1, Device::ScreenWidth()), h = std::max(1, Device::ScreenHeight());
    return {ReferenceHeight * static_cast<float>(w) / static_cast<float>(h), ReferenceHeight};
}

// Taken from the height alone, yet right for both axes, because size() gives the canvas the
// screen's proportions.
float Canvas::scaleFactor() const {
    return static_cast<float>(std::max(1, Device::ScreenHeight())) / ReferenceHeight;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / scaleFactor();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    return canvasPoint * scaleFactor();
}

Vec2 Canvas::WorldToCanvas(const Camera& camera, Vec3 world) const {
    Vec3 viewport = camera.WorldToViewportPoint(world);
    Vec2 s = size();
    return {viewport.x * s.x, viewport.y * s.y};
}

GameObject* Canvas::Raycast(Vec2 point) const {
    GameObject* hit = nullptr;
    if (!gameObject().activeInHierarchy()) return nullptr;
    UiPlacement root;
    root.pivot = {0, 0};
    root.size = size();
    raycastChildren(transform(), root, point, hit);
    return hit;
}

void Canvas::Draw(DrawContext& context) {
    UiPainter painter(context, static_cast<float>(context.screenHeight()) / ReferenceHeight);
    UiPlacement root;
    root.pivot = {0, 0};
    root.size = {ReferenceHeight * context.screenWidth() / std::max(1, context.screenHeight()),
                 ReferenceHeight};
    // Off-screen and masked-away graphics are skipped (texts there are not even laid out).
    drawChildren(transform(), painter, root, CanvasRect{0, 0, root.size.x, root.size.y});
}

// The strict comparison leaves canvases of equal order as they were attached, and since drawing
// runs backwards, the earliest of them ends on top. Orders 0, 5, 5 become 5, 5, 0. The result is
// the live list: attaching or detaching a canvas invalidates a loop over it.
const std::vector<Canvas*>& Canvas::All() {
    auto& all = registry().canvases;
    // A handful at most, and this runs every frame: an insertion sort that never allocates.
    for (size_t i = 1; i < all.size(); ++i)
        for (size_t j = i; j > 0 && all[j]->sortingOrder > all[j - 1]->sortingOrder; --j)
            std::swap(all[j], all[j - 1]);
    return all;
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

void Canvas::onAttached() {
    Registry& r = registry();
    r.canvases.push_back(this);
    if (!r.overlayId) r.overlayId = Graphics::AddOverlayPass(CanvasOverlayOrder, drawAll);
}

void Canvas::onDetached() {
    Registry& r = registry();
    std::erase(r.canvases, this);
    if (r.canvases.empty() && r.overlayId) {
        Graphics::RemoveOverlayPass(r.overlayId);
        r.overlayId = 0;
    }
}

} // namespace engine

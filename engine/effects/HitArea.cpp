/*
 * Finds the hit areas under a world point. Areas join a shared list when attached and leave it
 * when detached, and both searches walk that list from the newest back. An area must be active,
 * enabled and on a layer of the mask before its shape is tested. The point is then brought into
 * the object's space, less the offset, and passed to the shape's containsLocal(). The smallest z
 * comes first, and the newest among equals.
 */
#include "engine/HitArea.h"

#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<HitArea*>& areas() {
    // Built at first use, so it exists however early an area is attached.
    static std::vector<HitArea*> all;
    return all;
}

// The sprite's rectangle in its object's units: centre and size.
bool spriteBounds(const GameObject& object, Vec2& centre, Vec2& size) {
    auto* renderer = object.GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) return false;
    const Sprite& s = *renderer->sprite;
    size = renderer->drawMode == SpriteDrawMode::Simple ? s.worldSize() : renderer->size;
    // The offset from pivot to middle: a pivot at x 0 on a sprite 4 wide puts the centre at x 2.
    centre = {(0.5f - s.pivot.x) * size.x, (0.5f - s.pivot.y) * size.y};
    return true;
}

} // namespace

void HitArea::onAttached() {
    areas().push_back(this);
}

void HitArea::onDetached() {
    areas().erase(std::remove(areas().begin(), areas().end(), this), areas().end());
}

bool HitArea::toLocal(Vec2 world, Vec2& local) const {
    // The transform's action on the x-y plane: a 2x2 matrix and a translation.
    const float* m = transform().LocalToWorld().m;
    float a = m[0], b = m[4], c = m[1], d = m[5];
    float det = a * d - b * c;
    // A transform squashed flat cannot be inverted, so such an area catches nothing, whatever its
    // shape.
    if (std::fabs(det) < 1e-12f) return false;
    float x = world.x - m[12], y = world.y - m[13];
    local = {(d * x - b * y) / det, (a * y - c * x) / det};
    local = local - offset;
    return true;
}

bool HitArea::OverlapPoint(Vec2 world) const {
    Vec2 local;
    return toLocal(world, local) && containsLocal(local, world);
}

bool HitArea::catches(Vec2 world, uint32_t layerMask) const {
    return IsActiveAndEnabled() && ((layerMask >> gameObject().layer()) & 1u) && OverlapPoint(world);
}

// Replaces the contents of out with the hits, nearest first, and returns the first one or null.
HitArea* HitArea::OverlapPointAll(Vec2 world, std::vector<HitArea*>& out, uint32_t layerMask) {
    out.clear();
    // Latest made first, so that the stable sort keeps it ahead among equal depths.
    const auto& all = areas();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->catches(world, layerMask)) out.push_back(*it);
    std::stable_sort(out.begin(), out.end(), [](HitArea* x, HitArea* y) {
        return x->transform().position().z < y->transform().position().z;
    });
    return out.empty() ? nullptr : out.front();
}

// Picks the same area as the front of OverlapPointAll(), without building a list.
HitArea* HitArea::Find(Vec2 world, uint32_t layerMask) {
    HitArea* best = nullptr;
    float bestZ = 0;
    const auto& all = areas();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!(*it)->catches(world, layerMask)) continue;
        float z = (*it)->transform().position().z;
        // Strictly less, so among equal depths the newest, met first, stays.
        if (!best || z < bestZ) best = *it, bestZ = z;
    }
    return best;
}

void CircleHitArea::FitToSprite() {
    Vec2 centre, size;
    if (!spriteBounds(gameObject(), centre, size)) return;
    offset = centre;
    // Half the longer side, so the circle reaches the sprite's longer extent. A negative size
    // still gives a positive radius.
    radius = 0.5f * std::max(std::fabs(size.x), std::fabs(size.y));
}

bool CircleHitArea::containsLocal(Vec2, Vec2 world) const {
    // Round in the world whatever the scale: the centre moves with the transform, the radius
    // grows with the larger axis.
    const Mat4& m = transform().LocalToWorld();
    Vec3 centre = m.MultiplyPointAffine({offset.x, offset.y, 0});
    // The lengths of the matrix's x and y columns are the axis scales: scales 2 and 1 turn radius
    // 3 into 6.
    float sx = std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1]);
    float sy = std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5]);
    float r = radius * std::max(sx, sy);
    float dx = world.x - centre.x, dy = world.y - centre.y;
    return dx * dx + dy * dy <= r * r;
}

void BoxHitArea::FitToSprite() {
    Vec2 centre, spriteSize;
    if (!spriteBounds(gameObject(), centre, spriteSize)) return;
    offset = centre;
    // A negative size would make containsLocal() reject every point, so the signs are dropped.
    size = {std::fabs(spriteSize.x), std::fabs(spriteSize.y)};
}

bool BoxHitArea::containsLocal(Vec2 local, Vec2) const {
    // Lets points on the edge count in spite of rounding.
    const float eps = 1e-5f;
    return std::fabs(local.x) <= size.x * 0.5f + eps && std::fabs(local.y) <= size.y * 0.5f + eps;
}

bool PolygonHitArea::containsLocal(Vec2 local, Vec2) const {
    size_t n = points.size();
    if (n < 3) return false;
    // Even-odd crossings of a ray towards +x.
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = points[i], b = points[j];
        // Only edges with ends on opposite sides of the ray's height count. This skips horizontal
        // edges, so the division below is never by zero, and a corner shared by two edges is not
        // counted twice.
        if ((a.y > local.y) != (b.y > local.y)) {
            float x = a.x + (local.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (local.x < x) inside = !inside;
        }
    }
    return inside;
}

} // namespace engine

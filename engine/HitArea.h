#pragma once
#include "engine/Scene.h"

#include <cstdint>
#include <vector>

namespace engine {

// A flat shape that catches touches, in its object's own units: the object's position, rotation
// and scale place it in the world (a circle stays round and grows with the larger scale). Only
// the x-y plane counts; z is ignored. Made on an object with a sprite, a circle or box takes the
// sprite's bounds.
class HitArea : public Component {
public:
    Vec2 offset; // centre of the shape from the object's origin, own units

    // True when the world point lies inside the area (on the edge counts for circles and boxes).
    bool OverlapPoint(Vec2 world) const;

    // The area under a world point among active areas whose layer is in the mask, or nullptr.
    // Where areas overlap, the nearest to the viewer (lowest z) wins, then the latest made.
    static HitArea* Find(Vec2 world, uint32_t layerMask = 0xFFFFFFFF);
    // Every such area, in that order; returns the first.
    static HitArea* OverlapPointAll(Vec2 world, std::vector<HitArea*>& out, uint32_t layerMask = 0xFFFFFFFF);

protected:
    bool catches(Vec2 world, uint32_t layerMask) const;
    // The point in the shape's own units, or false if the transform squashes the plane flat.
    bool toLocal(Vec2 world, Vec2& local) const;
    virtual bool containsLocal(Vec2 local, Vec2 world) const = 0;
    void onAttached() override;
    void onDetached() override;
};

class CircleHitArea : public Cloneable<CircleHitArea, HitArea> {
public:
    float radius = 0.5f;
    void Awake() override { FitToSprite(); }
    // Half the larger side of the object's sprite, centred on the sprite.
    void FitToSprite();

protected:
    bool containsLocal(Vec2 local, Vec2 world) const override;
};

class BoxHitArea : public Cloneable<BoxHitArea, HitArea> {
public:
    Vec2 size{1, 1};
    void Awake() override { FitToSprite(); }
    // The sprite's rectangle.
    void FitToSprite();

protected:
    bool containsLocal(Vec2 local, Vec2 world) const override;
};

// Any simple polygon, concave ones too; corners in order (either direction).
class PolygonHitArea : public Cloneable<PolygonHitArea, HitArea> {
public:
    std::vector<Vec2> points;

protected:
    bool containsLocal(Vec2 local, Vec2 world) const override;
};

} // namespace engine

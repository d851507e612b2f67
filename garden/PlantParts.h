#pragma once
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <string_view>

namespace garden {

// The four shapes every part of the plant is made from. Each is flat, one unit long with its
// origin at its base, so that a y scale is its length and a z rotation turns it about its base;
// its material paints "_ColorBase" at the base blending to "_ColorTip" at the tip.
enum class PlantTemplate { Stem, Leaf, Petal, Cherry };

// One part of the plant: its object carries the growth data's placement, and its look (the
// sprite) is what is drawn, magnified where the plain measures would not read on screen. The
// look is the object's child, or for a part drawn away from its own place (the cherry and its
// stalk), a sibling placed on its own.
struct PlantPart {
    engine::GameObject* object = nullptr;
    engine::GameObject* look = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    bool detached = false;

    explicit operator bool() const { return object != nullptr; }
    void Show(bool shown) const;
    void Place(engine::Vec3 localPosition, engine::Vec3 scale, float zDegrees) const;
    // A child look drawn (x, y) times the object's scale, moved by `lift` of its own length.
    void Magnify(float x, float y, float lift = 0) const;
    // A detached look, placed in the parent's space.
    void PlaceLook(engine::Vec3 localPosition, engine::Vec3 scale, float zDegrees) const;
    void ShowLook(bool shown) const;
    void Colour(engine::Color base, engine::Color tip) const;
    engine::Color Tip() const { return renderer->material.colorTip; }
};

PlantPart CreatePlantPart(PlantTemplate kind, std::string_view name, engine::Transform* parent,
                          engine::Vec3 localPosition, bool detached = false);

} // namespace garden

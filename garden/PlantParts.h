#pragma once
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <string_view>

namespace garden {

// The four shapes every part of the plant is made from. Each is flat, one unit long with its
// origin at its base, so that a y scale is its length and a z rotation turns it about its base;
// its material paints "_ColorBase" at the base blending to "_ColorTip" at the tip.
enum class PlantTemplate { Stem, Leaf, Petal, Cherry };

// One drawn part of the plant and its renderer (kept to recolour it without a lookup).
struct PlantPart {
    engine::GameObject* object = nullptr;
    engine::SpriteRenderer* renderer = nullptr;

    explicit operator bool() const { return object != nullptr; }
    void Show(bool shown) const { object->SetActive(shown); }
    void Place(engine::Vec3 localPosition, engine::Vec3 scale, float zDegrees) const;
    void Colour(engine::Color base, engine::Color tip) const;
    engine::Color Tip() const { return renderer->material.colorTip; }
};

PlantPart CreatePlantPart(PlantTemplate kind, std::string_view name, engine::Transform* parent,
                          engine::Vec3 localPosition);

} // namespace garden

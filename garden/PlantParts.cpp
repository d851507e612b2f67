#include "garden/PlantParts.h"

#include "engine/Resources.h"

namespace garden {
namespace {

constexpr float kMinPartPixels = 2.6f;

std::string_view spritePath(PlantTemplate kind) {
    switch (kind) {
    case PlantTemplate::Stem:
        return "Sprites/plant_stem";
    case PlantTemplate::Leaf:
        return "Sprites/plant_leaf";
    case PlantTemplate::Petal:
        return "Sprites/plant_petal";
    case PlantTemplate::Cherry:
        return "Sprites/plant_cherry";
    }
    return "Sprites/plant_stem";
}

} // namespace

void PlantPart::Place(engine::Vec3 localPosition, engine::Vec3 scale, float zDegrees) const {
    engine::Transform& t = object->transform();
    t.SetLocalPosition(localPosition);
    t.SetLocalScale(scale);
    t.SetLocalRotation(engine::Quat::Euler(0, 0, zDegrees));
}

void PlantPart::Colour(engine::Color base, engine::Color tip) const {
    renderer->material.colorBase = base;
    renderer->material.colorTip = tip;
}

PlantPart CreatePlantPart(PlantTemplate kind, std::string_view name, engine::Transform* parent,
                          engine::Vec3 localPosition) {
    PlantPart part;
    part.object = engine::GameObject::Create(std::string(name), parent);
    part.object->transform().SetLocalPosition(localPosition);
    part.renderer = part.object->AddComponent<engine::SpriteRenderer>();
    part.renderer->sprite = engine::Resources::LoadSprite(spritePath(kind));
    part.renderer->material = engine::Resources::LoadMaterial("Materials/BlendMaterial");
    // a tall plant framed whole has stems and stamens thinner than a pixel
    part.renderer->minPixelWidth = kMinPartPixels;
    return part;
}

} // namespace garden

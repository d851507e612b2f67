/*
 * Builds the plant's parts and sets their placement, size and colour. CreatePlantPart makes two
 * game objects for a part, one that holds its place in the plant and a look that carries the
 * sprite renderer. The remaining methods act on one or the other, so they need a part that came
 * from CreatePlantPart. Whether the look is a child or a sibling of the object decides which calls
 * reach it: a child moves with its object, a detached look has to be placed and switched on its
 * own.
 */
#include "garden/PlantParts.h"

#include "engine/Resources.h"

#include <string>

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
    // Reached only by a value outside the enumerators, which then draws as a stem.
    return "Sprites/plant_stem";
}

void setLocal(engine::GameObject* object, engine::Vec3 localPosition, engine::Vec3 scale, float zDegrees) {
    engine::Transform& t = object->transform();
    t.SetLocalPosition(localPosition);
    t.SetLocalScale(scale);
    t.SetLocalRotation(engine::Quat::Euler(0, 0, zDegrees));
}

} // namespace

// A child look goes with its object, so only a detached one needs its own switch. For a detached
// part this overrides an earlier ShowLook(false); a child look keeps its own flag.
void PlantPart::Show(bool shown) const {
    object->SetActive(shown);
    if (detached) look->SetActive(shown);
}

void PlantPart::Place(engine::Vec3 localPosition, engine::Vec3 scale, float zDegrees) const {
    setLocal(object, localPosition, scale, zDegrees);
}

// The offset is in the object's space, so the object's scale multiplies it: with a y scale of 4, a
// lift of 0.5 moves the look 2 units. Leaving lift out puts the look back at the base.
void PlantPart::Magnify(float x, float y, float lift) const {
    engine::Transform& t = look->transform();
    t.SetLocalScale({x, y, 1});
    t.SetLocalPosition({0, lift, 0});
}

void PlantPart::PlaceLook(engine::Vec3 localPosition, engine::Vec3 scale, float zDegrees) const {
    setLocal(look, localPosition, scale, zDegrees);
}

void PlantPart::ShowLook(bool shown) const {
    if (look->activeSelf() != shown) look->SetActive(shown);
}

void PlantPart::Colour(engine::Color base, engine::Color tip) const {
    renderer->material.colorBase = base;
    renderer->material.colorTip = tip;
}

PlantPart CreatePlantPart(PlantTemplate kind, std::string_view name, engine::Transform* parent,
                          engine::Vec3 localPosition, bool detached) {
    PlantPart part;
    part.detached = detached;
    part.object = engine::GameObject::Create(std::string(name), parent);
    part.object->transform().SetLocalPosition(localPosition);
    part.look = engine::GameObject::Create(std::string(name) + " look",
                                           detached ? parent : &part.object->transform());
    // Only a starting place: Place moves the object alone, and a detached look stays here until
    // PlaceLook.
    if (detached) part.look->transform().SetLocalPosition(localPosition);
    part.renderer = part.look->AddComponent<engine::SpriteRenderer>();
    part.renderer->sprite = engine::Resources::LoadSprite(spritePath(kind));
    part.renderer->material = engine::Resources::LoadMaterial("Materials/BlendMaterial");
    // thin parts far away stay a soft line
    part.renderer->minPixelWidth = kMinPartPixels;
    return part;
}

} // namespace garden

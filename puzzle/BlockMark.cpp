#include "puzzle/BlockMark.h"

#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "puzzle/AccessibilityOptions.h"

#include <string>

namespace puzzle {

namespace {
constexpr const char* kMarkName = "Mark";

// Dark marks on the light tiles, light marks on the dark ones; faint enough to stay a detail.
engine::Color markColor(Element element) {
    switch (element) {
    case Element::Air:
        return {0, 0.25f, 0.1f, 0.45f};
    case Element::Fire:
        return {0.35f, 0, 0, 0.5f};
    case Element::Void:
        return {0, 0, 0, 0.4f};
    default:
        return {1, 1, 1, 0.4f};
    }
}
} // namespace

void AddBlockMark(engine::GameObject& blockObject) {
    engine::GameObject* mark = engine::GameObject::Create(kMarkName, &blockObject.transform());
    // A hair nearer the camera than its tile, so it draws right after it and under anything
    // that covers the well.
    mark->transform().SetLocalPosition({0, 0, -0.01f});
    auto* renderer = mark->AddComponent<engine::SpriteRenderer>();
    renderer->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
    mark->SetActive(false);
}

const engine::Sprite* LoadBlockMark(Element element) {
    return engine::Resources::LoadSprite("Sprites/mark_" + std::string(ElementName(element)));
}

void ShowBlockMark(engine::GameObject& blockObject, Element element, const engine::Sprite* sprite) {
    engine::Transform* markTransform = blockObject.transform().Find(kMarkName);
    if (!markTransform) return;
    engine::GameObject& mark = markTransform->gameObject();
    // The player may turn the marks off.
    if (element == Element::None || !puzzle::AccessibilityOptions::ColorblindMarks()) {
        mark.SetActive(false);
        return;
    }
    auto* renderer = mark.GetComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->color = markColor(element);
    mark.SetActive(true);
}

} // namespace puzzle

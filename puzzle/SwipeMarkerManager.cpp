/*
 * Shows a centred row of page dots, making a dot when its slot is empty and otherwise switching
 * on, placing and colouring the one it has. The static calls work on the instance set in Awake and
 * do nothing without one. ShowDots stores the count that HideDots uses.
 */
#include "puzzle/SwipeMarkerManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "puzzle/GameTextColors.h"

#include <string>

namespace puzzle {

void SwipeMarkerManager::Awake() {
    instance = this;
}

void SwipeMarkerManager::OnDestroy() {
    // A newer instance may have taken the pointer by now; it must not be cleared then.
    if (instance == this) instance = nullptr;
}

engine::GameObject* SwipeMarkerManager::Dot(int index) {
    if (!instance || index < 0 || index >= maxDots) return nullptr;
    return instance->dots_[static_cast<size_t>(index)].Get();
}

engine::GameObject* SwipeMarkerManager::makeDot(int index) {
    engine::GameObject* dot = engine::GameObject::Create("SwipeDot" + std::to_string(index));
    auto* renderer = dot->AddComponent<engine::SpriteRenderer>();
    renderer->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
    renderer->sprite = engine::Resources::LoadSprite("Sprites/swipe_dot");
    dots_[static_cast<size_t>(index)] = dot;
    return dot;
}

void SwipeMarkerManager::ShowDots(int numDotsToShow, int dotToHighlight) {
    if (!instance) return;
    SwipeMarkerManager& self = *instance;
    // Too many dots leave the row on show and its count as they were; the slot array ends at
    // maxDots.
    if (numDotsToShow > maxDots) {
        engine::Log("ERROR: TOO MANY DOTS");
        return;
    }
    if (numDotsToShow < 0) numDotsToShow = 0;
    // Surplus dots from the end are hidden; missing ones are reused or made.
    for (int i = numDotsToShow; i < maxDots; ++i)
        if (engine::GameObject* dot = Dot(i)) dot->SetActive(false);
    self.numDots_ = numDotsToShow;
    const engine::Color highlight = GameFontColor();
    const engine::Color inactive = InactiveMarkColor();
    for (int i = 0; i < numDotsToShow; ++i) {
        engine::GameObject* dot = Dot(i);
        if (!dot) dot = self.makeDot(i);
        dot->SetActive(true);
        // Dots stand one unit apart around x = 2.5: three dots land at 1.5, 2.5 and 3.5, four at
        // 1, 2, 3 and 4.
        const float x = 2.5f - 0.5f * static_cast<float>(numDotsToShow - 1) + static_cast<float>(i);
        dot->transform().SetPosition({x, kDotRowY, kDotZ});
        if (auto* renderer = dot->GetComponent<engine::SpriteRenderer>())
            renderer->color = i == dotToHighlight ? highlight : inactive;
    }
}

void SwipeMarkerManager::HideDots() {
    for (int i = 0; i < numDots(); ++i)
        if (engine::GameObject* dot = Dot(i)) dot->SetActive(false);
}

} // namespace puzzle

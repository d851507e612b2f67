/*
 * Each frame fades the text by its motion, gives the icon the same colour, raises the box by the
 * distance the step returned, and retires the text at alpha 0.
 */
#include "economy/FloatingText.h"

#include "economy/FloatingTextManager.h"
#include "engine/Time.h"
#include "engine/UiText.h"

namespace economy {

void FloatingText::Update() {
    auto* text = gameObject().GetComponent<engine::UiText>();
    if (!text) return;
    const float rise = motion.Step(text->color.a, engine::Time::deltaTime());
    if (engine::UiImage* icon = floatingIcon.Get()) icon->color = text->color;
    if (engine::UiRect* box = text->rect()) box->anchoredPosition.y += rise;
    if (text->color.a <= 0) FloatingTextManager::DestroyAndPool(text);
}

} // namespace economy

#include "engine/UiFactory.h"

#include "engine/PointerEvents.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"

namespace engine {

Canvas* UiFactory::CreateCanvas(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    auto* canvas = object->AddComponent<Canvas>();
    object->AddComponent<PointerDispatcher>();
    return canvas;
}

UiRect* UiFactory::CreateElement(const std::string& name, Transform& parent) {
    GameObject* object = GameObject::Create(name, &parent);
    return object->AddComponent<UiRect>();
}

UiText* UiFactory::CreateText(const std::string& name, Transform& parent, const std::string& content,
                              int fontSize) {
    UiRect* rect = CreateElement(name, parent);
    rect->sizeDelta = {160, 30};
    auto* text = rect->gameObject().AddComponent<UiText>();
    text->fontSize = fontSize;
    text->raycastTarget = false;
    text->SetText(content);
    return text;
}

UiImage* UiFactory::CreateImage(const std::string& name, Transform& parent, const Sprite* sprite) {
    UiRect* rect = CreateElement(name, parent);
    auto* image = rect->gameObject().AddComponent<UiImage>();
    image->sprite = sprite;
    return image;
}

UiButton* UiFactory::CreateButton(const std::string& name, Transform& parent, const std::string& label,
                                  int fontSize) {
    UiImage* background = CreateImage(name, parent);
    background->type = ImageType::Sliced;
    UiRect* rect = background->rect();
    rect->sizeDelta = {160, 30};
    UiText* text = CreateText(name + "Text", background->transform(), label, fontSize);
    text->rect()->Stretch();
    text->alignment = TextAlignment::MiddleCenter;
    auto* button = background->gameObject().AddComponent<UiButton>();
    button->targetGraphic = background;
    return button;
}

std::optional<PixelRect> UiFactory::VisibleScreenRect(const GameObject& widget) {
    auto* rect = widget.GetComponent<UiRect>();
    if (!rect) return std::nullopt;
    return rect->VisibleScreenRect();
}

std::optional<std::string> UiFactory::Content(const GameObject& widget) {
    if (auto* text = widget.GetComponent<UiText>()) return text->text();
    if (auto* button = widget.GetComponent<UiButton>())
        if (UiText* label = button->label()) return label->text();
    return std::nullopt;
}

} // namespace engine

/*
 * Builds ready-made widgets as trees of objects and components, and gives the runner hooks a way
 * to find, read and fill them by key. The builders stack on each other: CreateElement makes the
 * object with its rect, CreateText and CreateImage add a graphic to it, and the larger widgets
 * combine these and then link the parts to their controlling component. The hooks work on any
 * object their lookup returns and inspect its components, so they need no record of what was built
 * here.
 */
#include "engine/UiFactory.h"

#include "engine/PointerEvents.h"
#include "engine/RunnerHooks.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiInputField.h"
#include "engine/UiMask.h"
#include "engine/UiScrollView.h"
#include "engine/UiSlider.h"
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

// Text takes no pointer hits by default, so a label does not get in the way of the widget under
// it. A caller that wants a clickable text has to turn raycastTarget on.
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

// The button component sits on the background's object, with the label as a child stretched over
// it, so the returned button's rect is the background's and resizing it resizes the label too.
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
    // Awake looks for a graphic only when none is set, so this link holds whether Awake runs
    // before or after it.
    button->targetGraphic = background;
    return button;
}

// Hint and entry are two texts lying in the same place; the field enables the hint only while its
// text is empty. Both come from makeText, so they keep the same margins and alignment and the
// first typed character appears where the hint began.
UiInputField* UiFactory::CreateInputField(const std::string& name, Transform& parent,
                                          const std::string& hint) {
    UiImage* background = CreateImage(name, parent);
    background->type = ImageType::Sliced;
    background->rect()->sizeDelta = {300, 50};
    auto makeText = [&](const char* childName, const std::string& content) {
        UiText* text = CreateText(childName, background->transform(), content, 30);
        UiRect* rect = text->rect();
        rect->Stretch();
        // On a stretched rect the size is relative to the parent: a field 300 wide leaves the text
        // 280. It has to follow Stretch, which sets up that relation.
        rect->sizeDelta = {-20, 0};
        text->alignment = TextAlignment::MiddleLeft;
        // Text wider than the box runs on in one line instead of wrapping; the field compares its
        // preferred width with the box to decide which end to show.
        text->horizontalOverflow = HorizontalOverflow::Overflow;
        text->verticalOverflow = VerticalOverflow::Overflow;
        return text;
    };
    UiText* placeholder = makeText("InputFieldPlaceholder", hint);
    placeholder->color = {0.5f, 0.5f, 0.5f, 1};
    UiText* entry = makeText("InputFieldText", "");
    // Typed markup has to appear as the characters it consists of. The field sets this again
    // whenever it refreshes.
    entry->richText = false;
    // Long entries stay inside the field.
    background->gameObject().AddComponent<UiMask>();
    auto* field = background->gameObject().AddComponent<UiInputField>();
    field->targetGraphic = background;
    field->placeholder = placeholder;
    field->textComponent = entry;
    return field;
}

// The fill and the handle each get a stretched area of their own as parent, so the slider can
// place them within the full track. The fill ignores pointer hits, leaving them to the track and
// the handle.
UiSlider* UiFactory::CreateSlider(const std::string& name, Transform& parent, bool vertical) {
    UiRect* root = CreateElement(name, parent);
    root->sizeDelta = vertical ? Vec2{20, 160} : Vec2{160, 20};
    UiImage* track = CreateImage("Background", root->transform());
    track->rect()->Stretch();
    track->color = {0.3f, 0.3f, 0.3f, 1};
    UiRect* fillArea = CreateElement("Fill Area", root->transform());
    fillArea->Stretch();
    UiImage* fill = CreateImage("Fill", fillArea->transform());
    fill->rect()->Stretch();
    fill->raycastTarget = false;
    UiRect* slideArea = CreateElement("Handle Slide Area", root->transform());
    slideArea->Stretch();
    UiImage* handle = CreateImage("Handle", slideArea->transform());
    handle->rect()->sizeDelta = vertical ? Vec2{0, 20} : Vec2{20, 0};
    auto* slider = root->gameObject().AddComponent<UiSlider>();
    slider->direction = vertical ? SliderDirection::BottomToTop : SliderDirection::LeftToRight;
    slider->targetGraphic = handle;
    slider->handleRect = handle->rect();
    slider->fillRect = fill->rect();
    // Comes last, when direction, handle and fill are all linked. It passes the value the slider
    // already has, so the value stays the same and no listener hears of it.
    slider->SetValueWithoutNotify(slider->value());
    return slider;
}

// Three levels: the background carries the scroll component, the viewport clips, and the content
// is what moves. Callers add their items under the content.
UiScrollView* UiFactory::CreateScrollView(const std::string& name, Transform& parent) {
    UiImage* background = CreateImage(name, parent);
    background->color = {0, 0, 0, 0};
    background->rect()->sizeDelta = {300, 300};
    UiImage* viewport = CreateImage("Viewport", background->transform());
    viewport->rect()->Stretch();
    // The mask needs a graphic for its shape, but that graphic itself is not to be seen.
    viewport->gameObject().AddComponent<UiMask>()->showMaskGraphic = false;
    UiRect* content = CreateElement("Content", viewport->transform());
    // Anchored along the viewport's top edge: a width of 0 means as wide as the viewport, while
    // 300 is an absolute height. With the pivot at the top, a taller content grows downwards and
    // its first items stay put.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 300};
    auto* scroll = background->gameObject().AddComponent<UiScrollView>();
    scroll->viewport = viewport->rect();
    scroll->content = content;
    return scroll;
}

std::optional<PixelRect> UiFactory::VisibleScreenRect(const GameObject& widget) {
    auto* rect = widget.GetComponent<UiRect>();
    if (!rect) return std::nullopt;
    return rect->VisibleScreenRect();
}

// The field is asked first and answers with its stored text, not with the dots or the shortened
// stretch on screen. A button comes last and answers through its label; without one there is no
// content.
std::optional<std::string> UiFactory::Content(const GameObject& widget) {
    if (auto* field = widget.GetComponent<UiInputField>()) return field->text();
    if (auto* text = widget.GetComponent<UiText>()) return text->text();
    if (auto* button = widget.GetComponent<UiButton>())
        if (UiText* label = button->label()) return label->text();
    return std::nullopt;
}

// Each hook keeps its own copy of find and calls it anew every time, so a widget may be destroyed
// and rebuilt between calls. Whatever find captures must outlive the hooks.
void UiFactory::ConnectRunnerHooks(std::function<GameObject*(const std::string& key)> find) {
    RunnerHooks& hooks = RunnerHooks::Get();
    hooks.widgetCenter = [find](const std::string& key) -> std::optional<Vec2> {
        GameObject* widget = find(key);
        auto r = widget ? VisibleScreenRect(*widget) : std::nullopt;
        if (!r) return std::nullopt;
        // The centre of the visible part, not of the whole widget: a visible rect at 100, 40 sized
        // 60 by 20 gives 130, 50.
        return Vec2{r->x + r->w / 2, r->y + r->h / 2};
    };
    hooks.typeText = [find](const std::string& key, const std::string& text) {
        GameObject* widget = find(key);
        return widget && SetInputText(*widget, text);
    };
    hooks.secretField = [find](const std::string& key) {
        GameObject* widget = find(key);
        auto* field = widget ? widget->GetComponent<UiInputField>() : nullptr;
        // Also false when the key finds nothing or the widget is not an input field.
        return field && field->contentType == InputContentType::Password;
    };
    hooks.text = [find](const std::string& key) -> std::optional<std::string> {
        GameObject* widget = find(key);
        return widget ? Content(*widget) : std::nullopt;
    };
    hooks.drawnLines =
        [find](const std::string& key) -> std::optional<std::pair<std::vector<std::string>, float>> {
        GameObject* widget = find(key);
        if (!widget) return std::nullopt;
        UiText* text = widget->GetComponent<UiText>();
        // A text on the widget itself wins; the button's label is only the fallback.
        if (auto* button = widget->GetComponent<UiButton>(); !text && button) text = button->label();
        if (!text) return std::nullopt;
        std::vector<std::string> lines;
        for (int i = 0; i < text->lineCount(); ++i)
            lines.push_back(text->lineDrawnText(i));
        return std::make_pair(std::move(lines), text->textRect().h);
    };
}

// True means a field was found, not that it took every character: SetText applies the field's own
// filter and limit, so "abcd" with a limit of 3 leaves "abc".
bool UiFactory::SetInputText(GameObject& widget, const std::string& text) {
    auto* field = widget.GetComponent<UiInputField>();
    if (!field) return false;
    // As a player does: the field takes the focus, so that Return or a press elsewhere ends the edit.
    field->ActivateInputField();
    field->SetText(text);
    return true;
}

} // namespace engine

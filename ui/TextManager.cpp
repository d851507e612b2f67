/*
 * Owns the canvas, the font colours and the registries of texts and input fields, all in one State
 * that Initialize replaces. Creation acquires a widget by name, from the pool or newly built, and
 * configures it unless the name was already registered. DestroyAndPool clears the widget, frees
 * its name and queues it for reuse. FollowScreenSize shifts what already stands on the canvas when
 * the screen changes and stores the new gutter for widgets created later. Initialize has to run
 * before creation, which returns null without a canvas.
 */
#include "ui/TextManager.h"

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/UiFactory.h"
#include "engine/UiImage.h"
#include "ui/Drawer.h"
#include "ui/KeyedPool.h"
#include "ui/ScrollPanel.h"
#include "ui/ToolkitHooks.h"
#include "ui/WidgetBox.h"
#include "ui/WidgetLookup.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {
// An entry counts as true while its text still exists, whatever isMenu says. The flag decides
// whether ChangeFontColor recolours the text.
struct TextEntry {
    engine::Weak<engine::UiText> text;
    bool isMenu = false;
    explicit operator bool() const { return static_cast<bool>(text); }
};

struct State {
    engine::Weak<engine::Canvas> canvas;
    float gutterOffset = 0;
    Rgba fontColor = Rgba::White();
    Rgba menuFontColor = Rgba::White();
    KeyedPool<TextEntry> texts;
    KeyedPool<engine::Weak<engine::UiInputField>> inputFields;
    const engine::Sprite* inputFieldSprite = nullptr;
    // Texts whose width follows the screen's (a narrow screen wraps them instead of cutting them).
    struct FittedText {
        engine::Weak<engine::UiText> text;
        // Kept as the caller gave them, so the width can be worked out afresh for each new screen
        // size.
        float widest = 0, margin = 0;
    };
    std::vector<FittedText> fitted;
};

void applyFit(engine::UiText& text, float widest, float margin, float screenWidth, float screenHeight) {
    // With widest 600 and margin 20, a canvas 500 wide gives 500 - 40 = 460, while one 1000 wide
    // gives 600, because the cap wins over 960.
    if (engine::UiRect* box = text.rect())
        box->sizeDelta.x = std::min(widest, CanvasSizeFor(screenWidth, screenHeight).x - 2 * margin);
}

State& state() {
    // Built on first use, so it does not depend on the initialization order of other statics.
    // Until Initialize runs, the canvas in it is empty.
    static State s;
    return s;
}

// Puts a reused widget back under the canvas, where a new one is made.
void returnToCanvas(engine::GameObject& object) {
    // A widget may have been pooled while under another parent, such as a scroll panel's content.
    // The placement that follows is meant relative to the canvas, so the parent has to be put
    // right first.
    engine::GameObject* canvasObject = TextManager::GetCanvasObject();
    if (canvasObject && object.transform().parent() != &canvasObject->transform())
        object.transform().SetParent(&canvasObject->transform(), false);
}
} // namespace

void TextManager::Initialize() {
    State& s = state();
    // Drops old registrations, pooled widgets and fitted texts in one go. It has to come before
    // the canvas and gutter are stored, or it would wipe them.
    s = State{};
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Canvas");
    s.canvas = canvas;
    const float width = static_cast<float>(engine::Camera::ScreenWidth());
    const float height = static_cast<float>(engine::Camera::ScreenHeight());
    s.gutterOffset = GutterOffsetFor(width, height);
    s.fontColor = Rgba::White();
    s.menuFontColor = Rgba::White();
    // These strings are class statics outside State, so replacing State does not reset them.
    HighlightColorString = "#00C3EC";
    InvalidColorString = "#00C3EC";
    s.inputFieldSprite = engine::Resources::LoadSprite("Sprites/text_field_underline");
    InstallRunnerHooks();
}

engine::Canvas* TextManager::canvas() {
    return state().canvas.Get();
}

engine::GameObject* TextManager::GetCanvasObject() {
    engine::Canvas* c = canvas();
    return c ? &c->gameObject() : nullptr;
}

float TextManager::gutterOffset() {
    return state().gutterOffset;
}

// Calling this again for the same text updates its entry instead of adding a second one, so the
// latest widest and margin are the ones used on a screen change.
void TextManager::FitToScreenWidth(engine::UiText* text, float widest, float margin) {
    if (!text) return;
    State& s = state();
    applyFit(*text, widest, margin, static_cast<float>(engine::Camera::ScreenWidth()),
             static_cast<float>(engine::Camera::ScreenHeight()));
    for (State::FittedText& entry : s.fitted)
        if (entry.text.Get() == text) {
            entry.widest = widest, entry.margin = margin;
            return;
        }
    s.fitted.push_back({text, widest, margin});
}

void TextManager::FollowScreenSize(float width, float height) {
    State& s = state();
    // Dead entries go first because the loop below dereferences each text without a check. The
    // fitting runs ahead of the early return further down, since the screen's width can change
    // while the gutter stays the same.
    std::erase_if(s.fitted, [](const State::FittedText& entry) { return !entry.text; });
    for (State::FittedText& entry : s.fitted)
        applyFit(*entry.text.Get(), entry.widest, entry.margin, width, height);
    const float gutter = GutterOffsetFor(width, height);
    const float delta = gutter - s.gutterOffset;
    // Stored even when there is no canvas to adjust, so widgets created later use the new inset.
    // The difference has to be taken first, as it needs the old value.
    s.gutterOffset = gutter;
    engine::Canvas* canvas = s.canvas.Get();
    if (delta == 0 || !canvas) return;
    // Left side anchors move right as the inset grows, right side anchors left.
    auto side = [](const engine::UiRect& box) {
        // Boxes stretched between two different x anchors, and boxes anchored anywhere but the two
        // edges, get 0 and stay where they are.
        if (box.anchorMin.x != box.anchorMax.x) return 0.0f;
        return box.anchorMin.x == 0 ? 1.0f : box.anchorMin.x == 1 ? -1.0f : 0.0f;
    };
    engine::Transform& root = canvas->transform();
    // Gathered in a pass of their own, because a widget held by a drawer can come before that
    // drawer among the canvas's children. Only direct children are looked at; widgets nested
    // deeper are not shifted here.
    std::vector<Drawer*> drawers;
    for (int i = 0; i < root.childCount(); ++i)
        if (auto* drawer = root.GetChild(i)->gameObject().GetComponent<Drawer>()) drawers.push_back(drawer);
    for (int i = 0; i < root.childCount(); ++i) {
        engine::GameObject& object = root.GetChild(i)->gameObject();
        auto* box = object.GetComponent<engine::UiRect>();
        if (!box) continue;
        const float sign = side(*box);
        if (auto* drawer = object.GetComponent<Drawer>()) {
            // The drawer receives the signed shift. If the gutter goes from 40 to 100, delta is
            // 60: a drawer anchored left gets 60, one anchored right gets -60.
            drawer->FollowScreen(sign * delta);
            continue;
        }
        // A drawer moves the widgets it holds, so shifting them here as well would count the
        // change twice.
        if (std::any_of(drawers.begin(), drawers.end(), [&](const Drawer* d) { return d->Holds(*box); }))
            continue;
        // A side panel spans the gutter up to the screen edge, so its width takes the change and
        // its position stays. When the gutter grows by 60 the panel widens by 60 on either side;
        // the sign only tells whether it is side-anchored.
        if (object.GetComponent<ScrollPanel>())
            box->sizeDelta.x += sign != 0 ? delta : 0;
        else
            box->anchoredPosition.x += sign * delta;
    }
}
Rgba TextManager::fontColor() {
    return state().fontColor;
}
Rgba TextManager::menuFontColor() {
    return state().menuFontColor;
}

// Finds or makes the text for a name and configures it only when the name was not registered yet.
// The content is not set here: a new text is built empty and a pooled one was emptied by
// DestroyAndPool.
engine::UiText* TextManager::CreateText(std::string_view name, Vec2 position, Vec2 fieldSize,
                                        engine::TextAlignment anchor, std::string_view pivotLocation,
                                        int fontSize, bool isMenu) {
    State& s = state();
    engine::GameObject* canvasObject = GetCanvasObject();
    if (!canvasObject) return nullptr;
    auto acquired = s.texts.Acquire(
        name,
        [&] {
            engine::UiText* text =
                engine::UiFactory::CreateText(std::string(name), canvasObject->transform(), "", fontSize);
            text->raycastTarget = false;
            return TextEntry{text, isMenu};
        },
        [](TextEntry& entry) {
            // False turns down a pooled entry whose text is gone. A live one was hidden when it
            // was pooled, so it has to be switched on again.
            engine::UiText* text = entry.text.Get();
            if (!text) return false;
            returnToCanvas(text->gameObject());
            text->gameObject().SetActive(true);
            return true;
        });
    engine::UiText* text = acquired.widget.text.Get();
    if (!acquired.fresh) return text;

    // DestroyAndPool looks the entry up by object name, so a reused "PooledText" must take on its
    // key.
    if (text->gameObject().name() != name) text->gameObject().SetName(name);
    ApplyPlacement(*text->rect(), PlaceByAnchor(pivotLocation, position, fieldSize, s.gutterOffset));
    text->font = FontPath;
    text->color = isMenu ? s.menuFontColor : s.fontColor;
    text->fontSize = fontSize;
    text->alignment = anchor;
    text->verticalOverflow = engine::VerticalOverflow::Overflow;
    text->lineSpacing = 1;
    // A reused entry was pooled with isMenu false, so the flag has to be written again, or
    // ChangeFontColor would treat a menu text as a game text. The lookup relies on Acquire having
    // registered the name.
    s.texts.Find(name)->isMenu = isMenu;
    return text;
}

std::nullptr_t TextManager::DestroyAndPool(engine::UiText* text) {
    if (!text) return nullptr;
    State& s = state();
    engine::GameObject& object = text->gameObject();
    // Pooling twice would hand one object to two keys later.
    if (!object.activeSelf() && object.name() == "PooledText") return nullptr;
    text->SetText("");
    // The object will serve another key, whose width must not follow the old fit on the next
    // screen change.
    std::erase_if(s.fitted, [text](const State::FittedText& entry) { return entry.text.Get() == text; });
    // The name is still the key here, so this has to precede the renaming. Comparing the text
    // keeps a key that now belongs to a different text registered.
    if (TextEntry* entry = s.texts.Find(object.name()); entry && entry->text == text)
        s.texts.Unregister(object.name());
    object.SetName("PooledText");
    object.SetActive(false);
    s.texts.Pool({text, false});
    return nullptr;
}

engine::UiText* TextManager::GetText(std::string_view textKey) {
    TextEntry* entry = state().texts.Find(textKey);
    return entry ? entry->text.Get() : nullptr;
}

void TextManager::ChangeFontColor(Rgba newFontColor) {
    State& s = state();
    // Stored as well as applied, so texts created later, including reused ones, start in the new
    // colour.
    s.fontColor = newFontColor;
    s.texts.ForEach([&](std::string_view, TextEntry& entry) {
        if (engine::UiText* text = entry.text.Get(); text && !entry.isMenu) text->color = newFontColor;
    });
}

void TextManager::SetTextToMenuColor(std::string_view textName) {
    // Changes the colour alone. The entry's isMenu flag stays as it was, so a game text coloured
    // this way is recoloured by the next ChangeFontColor.
    if (engine::UiText* text = GetText(textName)) text->color = state().menuFontColor;
}

void TextManager::SetTextToGameColor(std::string_view textName) {
    if (engine::UiText* text = GetText(textName)) text->color = state().fontColor;
}

std::string_view TextManager::GetFontColorString() {
    const Rgba c = state().fontColor;
    // Squared distance from opaque black {0, 0, 0, 1}. Black gives 0 and answers "#000"; white
    // gives 3 and answers "#fff". The tolerance absorbs float error only: one step of 1/255 in a
    // single channel is about 1.5e-5, already far above it.
    const float distance = c.r * c.r + c.g * c.g + c.b * c.b + (c.a - 1) * (c.a - 1);
    return distance < 1e-10f ? "#000" : "#fff";
}

engine::UiInputField* TextManager::CreateInputField(std::string_view name,
                                                    std::string_view setPlaceholderText,
                                                    engine::InputContentType setContentType, float posX,
                                                    float posY, float width, float height,
                                                    std::string_view pivotLocation, bool setInteractable) {
    return CreateInputField(name, setPlaceholderText, setContentType, "DEFAULT", posX, posY, width, height,
                            pivotLocation, setInteractable);
}

// As with texts, a registered name returns its field as it stands and the other arguments are
// ignored. Otherwise the default look is applied in full first and "BLANK" then overrides parts of
// it.
engine::UiInputField* TextManager::CreateInputField(std::string_view name,
                                                    std::string_view setPlaceholderText,
                                                    engine::InputContentType setContentType,
                                                    std::string_view style, float posX, float posY,
                                                    float width, float height, std::string_view pivotLocation,
                                                    bool setInteractable) {
    State& s = state();
    engine::GameObject* canvasObject = GetCanvasObject();
    if (!canvasObject) return nullptr;
    auto acquired = s.inputFields.Acquire(
        name,
        [&] {
            return engine::Weak<engine::UiInputField>(
                engine::UiFactory::CreateInputField(std::string(name), canvasObject->transform()));
        },
        [](engine::Weak<engine::UiInputField>& pooled) {
            engine::UiInputField* field = pooled.Get();
            if (!field) return false;
            returnToCanvas(field->gameObject());
            field->gameObject().SetActive(true);
            return true;
        });
    engine::UiInputField* field = acquired.widget.Get();
    if (!acquired.fresh) return field;

    engine::GameObject& object = field->gameObject();
    if (object.name() != name) object.SetName(name);
    ApplyPlacement(*object.GetComponent<engine::UiRect>(),
                   PlaceByAnchor(pivotLocation, {posX, posY}, {width, height}, s.gutterOffset));
    auto* background = object.GetComponent<engine::UiImage>();
    // Sprite and colour are set even on a reused field, because its last user may have been
    // "BLANK", which removes the sprite and makes the background clear.
    background->sprite = s.inputFieldSprite;
    background->type = engine::ImageType::Sliced;
    background->color = Rgba::White();
    field->targetGraphic = background;
    field->SetInteractable(true);
    field->SetInteractable(setInteractable);
    field->contentType = setContentType;

    // Shared by placeholder and entry so that both start at the same spot. In a field 400 wide the
    // box is 380 wide and centred 10 to the right, spanning -180 to 200 around its parent's
    // centre, which leaves 20 free on the left.
    const auto placeText = [&](engine::UiText& text) {
        engine::UiRect* box = text.rect();
        box->SetAnchor({0.5f, 0.5f});
        box->pivot = {0.5f, 0.5f};
        box->anchoredPosition = {10, 0};
        box->sizeDelta = {width - 20, height};
        text.font = FontPath;
        text.alignment = engine::TextAlignment::MiddleLeft;
    };
    if (engine::UiText* placeholder = field->placeholder.Get()) {
        placeText(*placeholder);
        placeholder->fontSize = 30;
        placeholder->color = {0.5f, 0.5f, 0.5f, 1};
        placeholder->SetText(setPlaceholderText);
    }
    field->SetText("");
    engine::UiText* entry = field->textComponent.Get();
    // Size and alignment are restored here too, since a field last used as "BLANK" comes back at
    // size 40 and centred.
    if (entry) {
        placeText(*entry);
        entry->fontStyle = engine::FontStyle::Normal;
        entry->color = Rgba::White();
        entry->fontSize = 30;
    }
    // Has to stay after the default styling, which would otherwise undo it. The placeholder is not
    // touched, so it keeps size 30 and left alignment.
    if (style == "BLANK") {
        background->sprite = nullptr;
        background->color = Rgba::Clear();
        if (entry) {
            entry->color = Rgba::White();
            entry->fontSize = 40;
            entry->alignment = engine::TextAlignment::MiddleCenter;
        }
    }
    return field;
}

std::nullptr_t TextManager::DestroyAndPool(engine::UiInputField* inputField) {
    if (!inputField) return nullptr;
    State& s = state();
    engine::GameObject& object = inputField->gameObject();
    // Inactive and already renamed means it is in the pool. Queuing it again would give one field
    // to two keys.
    if (!object.activeSelf() && object.name() == "PooledInputField") return nullptr;
    inputField->SetText("");
    // Without this, the next user of the field would inherit the previous screen's submit
    // handlers.
    inputField->onSubmit.clear();
    // Frees the key only if it still refers to this field, and does so before the renaming below,
    // which loses the key.
    if (auto* entry = s.inputFields.Find(object.name()); entry && *entry == inputField)
        s.inputFields.Unregister(object.name());
    object.SetName("PooledInputField");
    object.SetActive(false);
    s.inputFields.Pool(inputField);
    return nullptr;
}

engine::UiInputField* TextManager::GetInputField(std::string_view name) {
    auto* entry = state().inputFields.Find(name);
    return entry ? entry->Get() : nullptr;
}

void TextManager::ForEachInputField(
    const std::function<void(std::string_view key, engine::UiInputField&)>& visit) {
    state().inputFields.ForEach([&](std::string_view key, engine::Weak<engine::UiInputField>& field) {
        // Entries whose field no longer exists are passed over, so the visitor always gets a live
        // one.
        if (engine::UiInputField* f = field.Get()) visit(key, *f);
    });
}

std::size_t TextManager::InputFieldCount() {
    return state().inputFields.RegisteredCount();
}
std::size_t TextManager::PooledInputFieldCount() {
    return state().inputFields.PooledCount();
}

std::size_t TextManager::TextCount() {
    return state().texts.RegisteredCount();
}
std::size_t TextManager::PooledTextCount() {
    return state().texts.PooledCount();
}

void TextManager::FlashText(std::string_view textString, float /*flashTime*/) {
    FlashGameText(textString, 30, {2.5f, 5});
}

void TextManager::FlashTextAt(std::string_view textString, float /*flashTime*/, Vec2 position, int size) {
    // The point is passed on as given; no gutter offset is added here, unlike for the placed
    // widgets above.
    FlashMenuText(textString, size, position);
}

void TextManager::SpawnFloatingPointsText(int amount, Vec2 position) {
    FloatPoints(amount, position);
}

} // namespace ui

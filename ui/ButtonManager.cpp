/*
 * Keeps the UI's buttons in one registry under their names and reuses pooled ones instead of
 * building each screen's from nothing. CreateButton takes an entry from the pool or makes one,
 * then resets its name, style, place, listeners and label; DestroyAndPool strips the button and
 * puts the entry back. The other calls look a button up by name in the same shared state, so a
 * button's object name and its registry key have to stay equal. Initialize has to run before the
 * first button is styled, because it loads the sprites that styles refer to. Images and meters
 * inside a button belong to their own managers and go back to them when the button is pooled.
 */
#include "ui/ButtonManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/UiFactory.h"
#include "engine/UiOutline.h"
#include "ui/ButtonStyle.h"
#include "ui/ImageManager.h"
#include "ui/KeyedPool.h"
#include "ui/MeterManager.h"
#include "ui/TextManager.h"
#include "ui/ToolkitHooks.h"
#include "ui/WidgetBox.h"

#include <string>

namespace ui {

namespace {
// CreateMenuIcon starts captions at 20 and takes off one size at a time, so at most six steps; a
// caption still too wide at 14 stays at 14.
constexpr int kSmallestCaptionFont = 14;
// A side icon's caption box reaches the screen's edge: the caption keeps this much clear of it.
constexpr float kCaptionMargin = 20;
// The handles are weak: the entry does not keep its button alive, so each use has to allow for
// Get() returning null.
struct ButtonEntry {
    engine::Weak<engine::UiButton> button;
    engine::Weak<engine::UiText> label;
    bool backButton = false;
    // An entry counts as usable only while both the button and its label still exist.
    explicit operator bool() const { return button && label; }
};

// The sprite pointers stay null until Initialize fills them, and nothing here frees them.
struct State {
    KeyedPool<ButtonEntry> buttons;
    const engine::Sprite* playIcon = nullptr;
    const engine::Sprite* buttonBackground = nullptr;
    const engine::Sprite* roundedButtonBackground = nullptr;
    const engine::Sprite* flatButtonBackground = nullptr;
    const engine::Sprite* backArrow = nullptr;
};

// A function-local static, so the state is built at the first call, whichever method makes it.
State& state() {
    static State s;
    return s;
}

// Scratch space shared by the methods that join a button's name with "Text", "Image" or "Meter"; a
// joined name is used at once and not kept here.
NameBuffer childName;

// The fade time of 0 makes the colour change at once when the button's state changes.
engine::ColorBlock feedbackColors() {
    engine::ColorBlock colors;
    colors.normalColor = ButtonColors::normal;
    colors.highlightedColor = ButtonColors::highlighted;
    colors.pressedColor = ButtonColors::pressed;
    colors.disabledColor = ButtonColors::disabled;
    colors.fadeDuration = 0;
    return colors;
}

// Turns a style's sprite path into a sprite loaded by Initialize. An empty path gives null, a
// background without a sprite.
const engine::Sprite* styleSprite(std::string_view path) {
    const State& s = state();
    if (path.empty()) return nullptr;
    if (path == kPlayIconSprite) return s.playIcon;
    if (path == kButtonBackgroundSprite) return s.buttonBackground;
    if (path == kRoundedButtonBackgroundSprite) return s.roundedButtonBackground;
    if (path == kFlatButtonBackgroundSprite) return s.flatButtonBackground;
    // Any other path ends here, so a new background sprite needs a field, a load in Initialize and
    // a test above, or it shows the back arrow.
    return s.backArrow;
}

engine::UiImage* backgroundOf(engine::UiButton& button) {
    return button.gameObject().GetComponent<engine::UiImage>();
}

// Anchor and pivot both sit in the middle, so sizeDelta is the box's real size and later offsets
// count from the button's centre.
void centreLabel(engine::UiText& label, Vec2 size) {
    engine::UiRect* box = label.rect();
    box->SetAnchor({0.5f, 0.5f});
    box->pivot = {0.5f, 0.5f};
    box->anchoredPosition = {};
    box->sizeDelta = size;
}

engine::TextAlignment alignmentOf(LabelAlignment alignment) {
    switch (alignment) {
    case LabelAlignment::LowerCenter:
        return engine::TextAlignment::LowerCenter;
    case LabelAlignment::MiddleLeft:
        return engine::TextAlignment::MiddleLeft;
    case LabelAlignment::MiddleRight:
        return engine::TextAlignment::MiddleRight;
    // Leaves the switch for the shared return below, which also gives any value outside the
    // enumerators a centred label.
    case LabelAlignment::MiddleCenter:
        break;
    }
    return engine::TextAlignment::MiddleCenter;
}
} // namespace

void ButtonManager::Initialize() {
    State& s = state();
    // Drops every registered and pooled entry along with the old sprite pointers, so names used
    // before are free again.
    s = State{};
    s.playIcon = engine::Resources::LoadSprite(kPlayIconSprite);
    s.buttonBackground = engine::Resources::LoadSprite(kButtonBackgroundSprite);
    s.roundedButtonBackground = engine::Resources::LoadSprite(kRoundedButtonBackgroundSprite);
    s.flatButtonBackground = engine::Resources::LoadSprite(kFlatButtonBackgroundSprite);
    s.backArrow = engine::Resources::LoadSprite(kBackArrowSprite);
}

engine::UiButton* ButtonManager::CreateButton(std::string_view name, std::string_view setButtonText,
                                              float posX, float posY, float width, float height,
                                              std::string_view style, int fontSize,
                                              std::string_view pivotLocation, bool setInteractable,
                                              Action listenerFunction) {
    State& s = state();
    engine::GameObject* canvasObject = TextManager::GetCanvasObject();
    // Checked before Acquire, so a missing canvas leaves no entry behind under this name.
    if (!canvasObject) return nullptr;
    auto acquired = s.buttons.Acquire(
        name,
        [&] {
            // The caption is empty here because new and reused buttons both get their text further
            // down.
            engine::UiButton* button =
                engine::UiFactory::CreateButton(std::string(name), canvasObject->transform(), "", fontSize);
            // The outline is added once per object and stays with it through pooling; the styling
            // below fetches it without a null check.
            button->gameObject().AddComponent<engine::UiOutline>()->effectDistance = {1, 1};
            engine::UiText* label = button->label();
            label->color = Rgba::White();
            label->raycastTarget = false;
            return ButtonEntry{button, label};
        },
        [&](ButtonEntry& pooled) {
            engine::UiButton* button = pooled.button.Get();
            // False turns down a pooled entry whose button or label has since been destroyed.
            if (!button || !pooled.label) return false;
            if (button->transform().parent() != &canvasObject->transform())
                button->transform().SetParent(&canvasObject->transform(), false);
            // Undoes the SetActive(false) of DestroyAndPool.
            button->gameObject().SetActive(true);
            return true;
        });
    engine::UiButton* button = acquired.widget.button.Get();
    // A name already registered returns here, and all the other arguments, the listener included,
    // are ignored.
    if (!acquired.fresh) return button;
    const ButtonStyle look = ButtonStyleFor(style);
    // Written to the registered entry, since that is where ForEachButton reads the flag.
    if (ButtonEntry* entry = s.buttons.Find(name)) entry->backButton = look.isBackButton;
    engine::UiText* label = acquired.widget.label.Get();
    button->SetEnabled(true);

    engine::GameObject& object = button->gameObject();
    // A reused object is still called "PooledButton". DestroyAndPool finds the entry and the inner
    // image and meter through the object's name, so it must match the key.
    if (object.name() != name) object.SetName(name);
    std::string_view labelName = childName.Join(name, "Text");
    if (label->gameObject().name() != labelName) label->gameObject().SetName(labelName);

    engine::UiImage* background = backgroundOf(*button);
    background->type = engine::ImageType::Sliced;
    background->sprite = styleSprite(look.sprite);
    background->color = look.background;
    object.GetComponent<engine::UiOutline>()->effectColor = look.outline;
    // A back button ignores the caller's caption and size. This comes before the placement and the
    // label box, which both use the changed width and height.
    if (look.isBackButton) {
        setButtonText = "";
        width = height = kBackButtonSize;
    }
    ApplyPlacement(*button->gameObject().GetComponent<engine::UiRect>(),
                   PlaceByAnchor(pivotLocation, {posX, posY}, {width, height}, TextManager::gutterOffset()));

    button->targetGraphic = background;
    button->colors = feedbackColors();
    // Clears what an earlier use may have attached; otherwise one click could run two actions.
    button->RemoveAllListeners();
    // An empty function is left out, because calling an empty std::function throws
    // std::bad_function_call.
    if (listenerFunction) button->AddListener(std::move(listenerFunction));
    button->AddListener(&ButtonManager::playButtonSound);

    // A reused label may still be shifted or resized by AddImageToButton or CreateMenuIcon, so its
    // box is set afresh.
    centreLabel(*label, {width, height});
    label->SetText(setButtonText);
    label->raycastTarget = false;
    label->alignment = engine::TextAlignment::MiddleCenter;
    label->font = TextManager::FontPath;
    label->fontSize = fontSize;
    // A reused button starts from the look a new one has, whatever state its last screen left.
    button->SetInteractable(true);
    // Goes through the manager's own method so that the label takes the matching colour too; it
    // works because the name is registered by now.
    SetInteractable(name, setInteractable);
    return button;
}

// Every path returns nullptr, so a caller can pool a button and clear its pointer in one
// assignment.
std::nullptr_t ButtonManager::DestroyAndPool(engine::UiButton* button) {
    if (!button) return nullptr;
    State& s = state();
    engine::GameObject& object = button->gameObject();
    // Already pooled: a second call for the same button must not add its entry to the pool twice.
    if (!object.activeSelf() && object.name() == "PooledButton") return nullptr;
    button->RemoveAllListeners();
    engine::Transform& canvas = TextManager::GetCanvasObject()->transform();
    // The inner image moves out to the canvas before it is pooled; left inside, it would stay a
    // child of the hidden button and come back with that button's next use.
    if (engine::Transform* image = object.transform().Find(childName.Join(object.name(), "Image"))) {
        image->SetParent(&canvas, false);
        ImageManager::DestroyAndPool(image->gameObject().GetComponent<engine::UiImage>());
    }
    if (engine::Transform* meter = object.transform().Find(childName.Join(object.name(), "Meter"))) {
        meter->SetParent(&canvas, false);
        MeterManager::DestroyAndPool(meter->gameObject().GetComponent<Meter>());
    }
    ButtonEntry* entry = s.buttons.Find(object.name());
    // Comparing the pointers as well catches a foreign button that merely shares a registered
    // name, and leaves the real owner's entry alone.
    if (!entry || entry->button != button) {
        // Not one of ours: a button made outside the manager is simply destroyed.
        engine::GameObject::Destroy(&object);
        return nullptr;
    }
    // Copied first, because the entry found above lives in the registry and Unregister removes it.
    const ButtonEntry pooled = *entry;
    // Has to come before the renaming, as the object's name is the key.
    s.buttons.Unregister(object.name());
    object.SetName("PooledButton");
    object.SetActive(false);
    s.buttons.Pool(pooled);
    return nullptr;
}

engine::UiButton* ButtonManager::CreateMenuIcon(std::string_view name, std::string_view setButtonText,
                                                std::string_view iconName, std::string_view side, int slot,
                                                bool setInteractable, Action listenerFunction) {
    const MenuIconPlacement place = MenuIconPlacementFor(side, slot);
    // The size of 100 and the font size of 20 are the starting values for the caption adjustments
    // below.
    engine::UiButton* button =
        CreateButton(name, setButtonText, place.position.x, place.position.y, 100, 100, "ICON", 20,
                     place.anchor, setInteractable, std::move(listenerFunction));
    if (!button) return nullptr;
    UpdateButtonImage(name, iconName);
    if (engine::UiText* label = GetButtonText(name)) {
        engine::UiRect* box = label->rect();
        // On a new button the caption box is 100 x 100 and centred. Moved down by 50, its middle
        // lies on the icon's lower edge; widened to 150, it reaches 25 past each side. With the
        // margin of 20, the text may be 130 wide before it shrinks.
        box->anchoredPosition = box->anchoredPosition + Vec2{0, -50};
        box->sizeDelta = box->sizeDelta + Vec2{50, 0};
        // A long caption shrinks rather than touch or pass the screen's edge.
        while (label->fontSize > kSmallestCaptionFont &&
               label->preferredWidth() > box->size().x - kCaptionMargin)
            --label->fontSize;
    }
    return button;
}

void ButtonManager::UpdateButtonImage(std::string_view buttonName, std::string_view imagePath) {
    engine::UiButton* button = GetButton(buttonName);
    if (!button) {
        engine::Log("Error updating button image: button does not exist");
        return;
    }
    // Only the sprite changes; the background colour and the outline of the button's style remain.
    backgroundOf(*button)->sprite = engine::Resources::LoadSprite(SpritePath(imagePath));
}

engine::UiImage* ButtonManager::AddImageToButton(std::string_view buttonName, std::string_view imagePath,
                                                 float posX, float posY, float width, float height,
                                                 std::string_view pivotLocation, engine::Color imageColor) {
    // The badge call does all the work on the image; what follows only makes room in the label.
    engine::UiImage* image =
        AddBadgeToButton(buttonName, imagePath, posX, posY, width, height, pivotLocation, imageColor);
    if (!image) return nullptr;
    const LabelLayout layout = LabelLayoutForImage(pivotLocation, posX, posY, width);
    // An anchor code without a label layout is logged, but the image stays in the button and is
    // still returned.
    if (!layout.valid) {
        engine::Log("ERROR: Pivot location does not exist - " + std::string(pivotLocation));
        return image;
    }
    if (engine::UiText* label = GetButtonText(buttonName)) {
        label->alignment = alignmentOf(layout.alignment);
        engine::UiRect* labelBox = label->rect();
        labelBox->anchoredPosition = labelBox->anchoredPosition + layout.centreOffset;
        labelBox->sizeDelta = labelBox->sizeDelta + Vec2{layout.widthChange, 0};
    }
    return image;
}

engine::UiImage* ButtonManager::AddBadgeToButton(std::string_view buttonName, std::string_view imagePath,
                                                 float posX, float posY, float width, float height,
                                                 std::string_view pivotLocation, engine::Color imageColor) {
    engine::UiButton* button = GetButton(buttonName);
    if (!button) {
        engine::Log("Error adding image to button: button does not exist");
        return nullptr;
    }
    // Created at 0, 0 because its place is set again below, once it is inside the button.
    engine::UiImage* image = ImageManager::CreateImage(childName.Join(buttonName, "Image"), imagePath, 0, 0,
                                                       width, height, pivotLocation);
    if (!image) return nullptr;
    image->color = imageColor;
    image->transform().SetParent(&button->transform(), false);
    engine::UiRect* box = image->rect();
    const AnchorRule anchor = AnchorFor(pivotLocation);
    // Anchor and pivot take the same point, so the image's corner or edge meets the same one of
    // the button. With "CENTER" and (10, 0) its middle lies 10 units right of the button's middle.
    // The gutter sign of the rule is not used, since the button itself already carries any inset.
    box->SetAnchor(anchor.point);
    box->pivot = anchor.point;
    box->anchoredPosition = {posX, posY};
    return image;
}

Meter* ButtonManager::AddMeterToButton(std::string_view buttonName, float posX, float posY, float width,
                                       float height, std::string_view meterType,
                                       std::string_view pivotLocation, engine::Color meterColor) {
    engine::UiButton* button = GetButton(buttonName);
    if (!button) {
        engine::Log("Error adding image to button: button does not exist");
        return nullptr;
    }
    Meter* meter = MeterManager::CreateMeter(childName.Join(buttonName, "Meter"), posX, posY, width, height,
                                             meterType, pivotLocation, meterColor);
    if (!meter) return nullptr;
    meter->transform().SetParent(&button->transform(), false);
    meter->transform().SetSiblingIndex(0); // behind the label
    // Written again after the move, so that the offset counts inside the button, whatever position
    // the meter had on the canvas.
    meter->gameObject().GetComponent<engine::UiRect>()->anchoredPosition = {posX, posY};
    return meter;
}

void ButtonManager::SetInteractable(std::string_view buttonName, bool setInteractable) {
    // An unknown name or a destroyed button is passed over silently, unlike the image and meter
    // calls, which log it.
    ButtonEntry* entry = state().buttons.Find(buttonName);
    if (!entry) return;
    engine::UiButton* button = entry->button.Get();
    engine::UiText* label = entry->label.Get();
    if (!button || !label) return;
    button->SetInteractable(setInteractable);
    label->color = setInteractable ? ButtonColors::normal : ButtonColors::disabled;
}

bool ButtonManager::ButtonExists(std::string_view name) {
    return state().buttons.Contains(name);
}

// Null means either that the name is not registered or that its button has been destroyed.
engine::UiButton* ButtonManager::GetButton(std::string_view name) {
    ButtonEntry* entry = state().buttons.Find(name);
    return entry ? entry->button.Get() : nullptr;
}

void ButtonManager::Press(std::string_view name) {
    if (engine::UiButton* button = GetButton(name)) button->Click();
}

engine::UiText* ButtonManager::GetButtonText(std::string_view name) {
    ButtonEntry* entry = state().buttons.Find(name);
    return entry ? entry->label.Get() : nullptr;
}

// CreateButton attaches this to every button it sets up, including those without an action of
// their own.
void ButtonManager::playButtonSound() {
    PlayClickSound();
}

void ButtonManager::ForEachButton(const std::function<void(const ButtonInfo&)>& visit) {
    state().buttons.ForEach([&](std::string_view key, ButtonEntry& entry) {
        // Entries whose button is gone are skipped, so visit gets no null button. It runs inside
        // the walk over the registry.
        if (engine::UiButton* button = entry.button.Get()) visit({key, button, entry.backButton});
    });
}

std::size_t ButtonManager::ButtonCount() {
    return state().buttons.RegisteredCount();
}
std::size_t ButtonManager::PooledButtonCount() {
    return state().buttons.PooledCount();
}

} // namespace ui

#include "ui/MenuFocus.h"

#include "engine/Canvas.h"
#include "engine/Gamepad.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UiFactory.h"
#include "engine/UiInputField.h"
#include "ui/ButtonManager.h"
#include "ui/ButtonStyle.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"
#include "ui/ToolkitHooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ui {
namespace {
using engine::Input;
using engine::Key;

// A ring that reads on every theme's background without hiding the button's label.
constexpr engine::Color kRingColor{1, 0.82f, 0.2f, 1};

// A button, or an input field, that a press at its centre would reach.
struct Reachable {
    std::string_view key;
    engine::GameObject* object = nullptr;
    engine::UiButton* button = nullptr;
    engine::UiInputField* field = nullptr;
    engine::UiSlider* slider = nullptr;
    const std::function<void(int)>* swipe = nullptr;
    bool backButton = false;
    Vec2 centre; // screen pixels
};

// A held d-pad direction (or stick) moves again after a pause, then steadily, as keys repeat.
constexpr double kPadRepeatDelay = 0.4, kPadRepeatInterval = 0.12;

struct Swipe {
    std::string key;
    std::function<void(int)> step;
};

struct State {
    std::string key;
    std::vector<Swipe> swipes;
    engine::PadButton heldDirection = engine::PadButton::None;
    double nextRepeat = 0;
    engine::Weak<engine::GameObject> target;
    engine::Weak<engine::UiImage> ring;
};

State& state() {
    static State s;
    return s;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether a press at the widget's centre would reach it: it shows there and nothing (a popup, a
// panel over the screen) covers it.
bool pressable(engine::GameObject& widget, Vec2& centre) {
    std::optional<engine::PixelRect> rect = engine::UiFactory::VisibleScreenRect(widget);
    if (!rect || rect->w <= 0 || rect->h <= 0) return false;
    centre = {rect->x + rect->w / 2, rect->y + rect->h / 2};
    for (engine::Canvas* canvas : engine::Canvas::All()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        engine::GameObject* hit = canvas->Raycast(canvas->ScreenToCanvas(centre));
        if (!hit) continue;
        for (engine::Transform* t = &hit->transform(); t; t = t->parent())
            if (&t->gameObject() == &widget) return true;
        return false;
    }
    return false;
}

// The reachable buttons and fields in reading order: rows from the top, left to right in a row.
std::vector<Reachable> reachableWidgets() {
    std::vector<Reachable> found;
    ButtonManager::ForEachButton([&](const ButtonManager::ButtonInfo& info) {
        if (!info.button->IsActiveAndEnabled() || !info.button->interactable()) return;
        Reachable r{
            info.key, &info.button->gameObject(), info.button, nullptr, nullptr, nullptr, info.backButton,
            {}};
        if (pressable(*r.object, r.centre)) found.push_back(r);
    });
    TextManager::ForEachInputField([&](std::string_view key, engine::UiInputField& field) {
        if (!field.IsActiveAndEnabled() || !field.interactable()) return;
        Reachable r{key, &field.gameObject(), nullptr, &field, nullptr, nullptr, false, {}};
        if (pressable(*r.object, r.centre)) found.push_back(r);
    });
    SliderManager::ForEachSlider([&](std::string_view key, engine::UiSlider& slider) {
        if (!slider.IsActiveAndEnabled() || !slider.interactable()) return;
        Reachable r{key, &slider.gameObject(), nullptr, nullptr, &slider, nullptr, false, {}};
        if (pressable(*r.object, r.centre)) found.push_back(r);
    });
    // A swipe's text takes no pointer itself (the whole screen does): shown is enough.
    for (const Swipe& swipe : state().swipes) {
        engine::UiText* text = TextManager::GetText(swipe.key);
        if (!text || !text->IsActiveAndEnabled()) continue;
        std::optional<engine::PixelRect> rect = engine::UiFactory::VisibleScreenRect(text->gameObject());
        if (!rect || rect->w <= 0 || rect->h <= 0) continue;
        found.push_back({swipe.key,
                         &text->gameObject(),
                         nullptr,
                         nullptr,
                         nullptr,
                         &swipe.step,
                         false,
                         {rect->x + rect->w / 2, rect->y + rect->h / 2}});
    }
    constexpr float kRowTolerance = 12; // pixels
    std::sort(found.begin(), found.end(), [](const Reachable& a, const Reachable& b) {
        if (std::fabs(a.centre.y - b.centre.y) > kRowTolerance) return a.centre.y > b.centre.y;
        if (a.centre.x != b.centre.x) return a.centre.x < b.centre.x;
        return a.key < b.key;
    });
    return found;
}

// The focused widget while it is still registered under its key and reachable.
int focusedIndex(const std::vector<Reachable>& widgets) {
    const State& s = state();
    for (size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i].key == s.key && widgets[i].object == s.target.Get()) return static_cast<int>(i);
    return -1;
}

// The nearest button in the direction, weighing a sideways offset twice as much as the distance.
int nearestTowards(const std::vector<Reachable>& buttons, int from, MenuFocus::Direction direction) {
    const Vec2 origin = buttons[from].centre;
    // The nearest within 45 degrees of the way asked; failing that, the nearest on that side.
    int bestInCone = -1, bestOnSide = -1;
    float inConeScore = std::numeric_limits<float>::max(), onSideScore = inConeScore;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Vec2 d = buttons[i].centre - origin;
        float along = 0, across = 0;
        switch (direction) {
        case MenuFocus::Direction::Up:
            along = d.y, across = d.x;
            break;
        case MenuFocus::Direction::Down:
            along = -d.y, across = d.x;
            break;
        case MenuFocus::Direction::Left:
            along = -d.x, across = d.y;
            break;
        default:
            along = d.x, across = d.y;
            break;
        }
        if (along < 1) continue;
        const float score = along + 2 * std::fabs(across);
        if (std::fabs(across) <= along && score < inConeScore)
            inConeScore = score, bestInCone = static_cast<int>(i);
        if (score < onSideScore) onSideScore = score, bestOnSide = static_cast<int>(i);
    }
    return bestInCone >= 0 ? bestInCone : bestOnSide;
}

// The ring that follows the widget's outline.
const engine::Sprite* ringFor(const engine::GameObject& widget) {
    const engine::UiImage* background = widget.GetComponent<engine::UiImage>();
    const engine::Sprite* shape = background ? background->sprite : nullptr;
    const bool round = shape && (shape == engine::Resources::LoadSprite(kButtonBackgroundSprite) ||
                                 shape == engine::Resources::LoadSprite(kRoundedButtonBackgroundSprite));
    return engine::Resources::LoadSprite(round ? MenuFocus::kRoundRingSprite : MenuFocus::kRingSprite);
}

} // namespace

void MenuFocus::Awake() {
    instance = this;
    // Tab from a field goes on through the screen's buttons and fields in reading order.
    engine::UiInputField::tabMoves = [](bool backwards) { return tabFromField(backwards); };
}

void MenuFocus::OnDestroy() {
    if (instance == this) instance = nullptr;
    engine::UiInputField::tabMoves = nullptr;
    // The ring goes with the scene it belongs to.
    state() = State{};
}

void MenuFocus::focus(std::string_view key, engine::GameObject* widget) {
    State& s = state();
    s.key.assign(key.data(), key.size());
    s.target = widget;
    placeRing();
}

void MenuFocus::ClearFocus() {
    State& s = state();
    s.key.clear();
    s.target = nullptr;
    placeRing();
}

std::string MenuFocus::FocusedKey() {
    return state().target ? state().key : std::string();
}

void MenuFocus::placeRing() {
    State& s = state();
    engine::GameObject* widget = s.target.Get();
    engine::UiImage* ring = s.ring.Get();
    if (!widget) {
        if (ring) ring->gameObject().SetActive(false);
        return;
    }
    if (!ring) {
        ring = engine::UiFactory::CreateImage("menuFocusRing", widget->transform());
        ring->type = engine::ImageType::Sliced;
        ring->raycastTarget = false;
        s.ring = ring;
    }
    // A child of the widget, drawn over it and carried with it when its drawer slides.
    if (ring->transform().parent() != &widget->transform())
        ring->transform().SetParent(&widget->transform(), false);
    ring->transform().SetAsLastSibling();
    ring->sprite = ringFor(*widget);
    ring->color = kRingColor;
    engine::UiRect* box = ring->rect();
    box->Stretch();
    box->sizeDelta = {2 * kRingMargin, 2 * kRingMargin};
    ring->gameObject().SetActive(true);
}

namespace {
// A focused field takes typing at once.
void take(const Reachable& r) {
    if (r.button)
        r.button->Click();
    else if (r.field && !r.field->isFocused())
        r.field->ActivateInputField();
}
} // namespace

bool MenuFocus::MoveFocus(Direction direction) {
    const std::vector<Reachable> widgets = reachableWidgets();
    if (widgets.empty()) return false;
    const int from = focusedIndex(widgets);
    const int count = static_cast<int>(widgets.size());
    const bool backwards =
        direction == Direction::Up || direction == Direction::Left || direction == Direction::Previous;
    int to = -1;
    if (from < 0)
        to = backwards ? count - 1 : 0;
    else if (direction == Direction::Next)
        to = (from + 1) % count;
    else if (direction == Direction::Previous)
        to = (from + count - 1) % count;
    else
        to = nearestTowards(widgets, from, direction);
    if (to < 0) return false;
    if (engine::UiInputField* typed = engine::UiInputField::Focused(); typed && typed != widgets[to].field)
        typed->DeactivateInputField();
    focus(widgets[to].key, widgets[to].object);
    if (widgets[to].field) take(widgets[to]);
    return true;
}

bool MenuFocus::tabFromField(bool backwards) {
    // The field a click focused is where Tab starts from, whatever the ring showed before.
    if (engine::UiInputField* typed = engine::UiInputField::Focused())
        for (const Reachable& r : reachableWidgets())
            if (r.field == typed) focus(r.key, r.object);
    return MoveFocus(backwards ? Direction::Previous : Direction::Next);
}

void MenuFocus::SetSwipe(std::string_view key, std::function<void(int direction)> step) {
    ClearSwipe(key);
    state().swipes.push_back({std::string(key), std::move(step)});
}

void MenuFocus::ClearSwipe(std::string_view key) {
    std::erase_if(state().swipes, [key](const Swipe& s) { return s.key == key; });
}

namespace {
// About twenty steps from one end to the other, and at least one whole number.
void stepSlider(engine::UiSlider& slider, int direction) {
    const float range = slider.maxValue() - slider.minValue();
    float step = range / 20;
    if (slider.wholeNumbers()) step = std::max(1.0f, std::round(step));
    slider.SetValue(slider.value() + static_cast<float>(direction) * step);
}

bool isVertical(const engine::UiSlider& slider) {
    return slider.direction == engine::SliderDirection::BottomToTop ||
           slider.direction == engine::SliderDirection::TopToBottom;
}

bool isReversed(const engine::UiSlider& slider) {
    return slider.direction == engine::SliderDirection::RightToLeft ||
           slider.direction == engine::SliderDirection::TopToBottom;
}
} // namespace

void MenuFocus::navigate(Direction direction) {
    const std::vector<Reachable> widgets = reachableWidgets();
    const int at = focusedIndex(widgets);
    if (at >= 0) {
        const Reachable& r = widgets[static_cast<size_t>(at)];
        const bool sideways = direction == Direction::Left || direction == Direction::Right;
        const bool upDown = direction == Direction::Up || direction == Direction::Down;
        const int sign = direction == Direction::Right || direction == Direction::Up ? 1 : -1;
        if (r.slider && (isVertical(*r.slider) ? upDown : sideways)) {
            stepSlider(*r.slider, isReversed(*r.slider) ? -sign : sign);
            return;
        }
        if (r.swipe && sideways) {
            (*r.swipe)(sign);
            return;
        }
    }
    MoveFocus(direction);
}

bool MenuFocus::stepScreenSwipe(int direction) {
    const std::vector<Reachable> widgets = reachableWidgets();
    const int at = focusedIndex(widgets);
    if (at >= 0 && widgets[static_cast<size_t>(at)].slider) {
        stepSlider(*widgets[static_cast<size_t>(at)].slider, direction);
        return true;
    }
    for (const Reachable& r : widgets)
        if (r.swipe) return (*r.swipe)(direction), true;
    return false;
}

bool MenuFocus::PressFocused() {
    const std::vector<Reachable> widgets = reachableWidgets();
    const int at = focusedIndex(widgets);
    if (at < 0) return false;
    take(widgets[at]);
    return true;
}

bool MenuFocus::GoBack() {
    const std::vector<Reachable> widgets = reachableWidgets();
    for (const Reachable& r : widgets)
        if (r.backButton) return take(r), true;
    for (const Reachable& r : widgets)
        if (r.button && (endsWith(r.key, "Back") || endsWith(r.key, "Close"))) return take(r), true;
    return false;
}

void MenuFocus::readKeyboard() {
    if (engine::UiInputField::KeysTakenFrame() == engine::Time::frameCount()) return;
    const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    // While a field takes typing, its own keys move the caret, go to the next field (Tab) and end
    // the typing (Enter, Escape); the focus follows the field that takes the typing.
    if (engine::UiInputField* typed = engine::UiInputField::Focused()) {
        if (state().target && state().target.Get() != &typed->gameObject())
            for (const Reachable& r : reachableWidgets())
                if (r.field == typed) focus(r.key, r.object);
        return;
    }
    if (Input::GetKeyRepeat(Key::Tab)) MoveFocus(shift ? Direction::Previous : Direction::Next);
    if (Input::GetKeyRepeat(Key::UpArrow)) navigate(Direction::Up);
    if (Input::GetKeyRepeat(Key::DownArrow)) navigate(Direction::Down);
    if (Input::GetKeyRepeat(Key::LeftArrow)) navigate(Direction::Left);
    if (Input::GetKeyRepeat(Key::RightArrow)) navigate(Direction::Right);
    // Alt+Enter switches full screen; it presses nothing.
    const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
    if (Input::GetKeyDown(Key::Return) && !alt) PressFocused();
    if (Input::GetKeyDown(Key::Escape) && !BackKeyTaken()) GoBack();
}

void MenuFocus::readGamepad() {
    using engine::Gamepad;
    using engine::PadButton;
    State& s = state();
    constexpr std::pair<PadButton, Direction> directions[] = {{PadButton::DpadUp, Direction::Up},
                                                              {PadButton::DpadDown, Direction::Down},
                                                              {PadButton::DpadLeft, Direction::Left},
                                                              {PadButton::DpadRight, Direction::Right}};
    const double now = engine::Time::unscaledTime();
    for (const auto& [button, direction] : directions) {
        if (Gamepad::GetButtonDown(button)) {
            s.heldDirection = button;
            s.nextRepeat = now + kPadRepeatDelay;
            navigate(direction);
        } else if (button == s.heldDirection && Gamepad::GetButton(button) && now >= s.nextRepeat) {
            s.nextRepeat = now + kPadRepeatInterval;
            navigate(direction);
        }
    }
    if (s.heldDirection != PadButton::None && !Gamepad::GetButton(s.heldDirection))
        s.heldDirection = PadButton::None;
    if (Gamepad::GetButtonDown(PadButton::LeftShoulder)) stepScreenSwipe(-1);
    if (Gamepad::GetButtonDown(PadButton::RightShoulder)) stepScreenSwipe(1);
    if (Gamepad::GetButtonDown(PadButton::A)) PressFocused();
    // B is the pad's way back on every screen, the pause screen's too (its way back resumes).
    if (Gamepad::GetButtonDown(PadButton::B)) GoBack();
}

void MenuFocus::Update() {
    // A pointer takes over: the ring goes until the next key.
    if (Input::GetMouseButtonDown(0)) ClearFocus();
    for (const engine::Touch& touch : Input::touches())
        if (touch.phase == engine::TouchPhase::Began) ClearFocus();
    if (state().target) {
        if (focusedIndex(reachableWidgets()) < 0) ClearFocus();
    } else if (!state().key.empty()) {
        ClearFocus();
    }
    if (MenuKeysTaken()) return;
    readKeyboard();
    readGamepad();
}

} // namespace ui

/*
 * Shows a button's state as a tint on its target graphic and runs the listeners on a click. The
 * setters and pointer handlers change the state and then call applyColor, which works out the tint
 * and starts a fade only if state or colour differs from what was last shown. Update makes the
 * same call, so edits to the public colours or a late graphic take effect without any
 * notification.
 */
#include "engine/UiButton.h"

#include "engine/UiText.h"

namespace engine {
namespace {
enum State { Normal, Pressed, Disabled, Highlighted };
}

// Presses, hover and the shown tint stay behind, since they belong to the pointers over the
// source.
UiButton::UiButton(const UiButton& other)
    : Cloneable<UiButton, Behaviour>(other), PointerHandler(other), targetGraphic(other.targetGraphic),
      colors(other.colors), listeners_(other.listeners_), interactable_(other.interactable_) {
    links_.Carry(other.gameObject(), targetGraphic);
}

void UiButton::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // Forgets held presses, so a button enabled again does not look pressed; the release that
    // follows finds zero and stays there.
    if (!interactable) pressCount_ = 0;
    applyColor(false);
}

void UiButton::SetHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    applyColor(false);
}

void UiButton::Click() {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    // A listener may clear the list (a screen closing pools its buttons), so run a copy.
    auto listeners = listeners_;
    for (auto& listener : listeners)
        if (listener) listener();
}

UiText* UiButton::label() const {
    return gameObject().GetComponentInChildren<UiText>();
}

void UiButton::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<UiGraphic>();
}

void UiButton::Update() {
    links_.Resolve(gameObject());
    applyColor(false);
}

void UiButton::OnEnable() {
    // No State has the value -1, so applyColor cannot take its early return and tints the graphic
    // afresh.
    shownState_ = -1;
    applyColor(true);
}

void UiButton::OnDisable() {
    pressCount_ = 0;
    hovered_ = false;
    shownState_ = -1;
    // A switched-off button shows its graphic untinted.
    if (UiGraphic* graphic = targetGraphic.Get()) graphic->CrossFadeColor(Color::White(), 0);
}

void UiButton::applyColor(bool instant) {
    // Disabled wins over pressed, and pressed over hovered.
    int state = !interactable_ ? Disabled : pressCount_ > 0 ? Pressed : hovered_ ? Highlighted : Normal;
    Color c = state == Disabled      ? colors.disabledColor
              : state == Pressed     ? colors.pressedColor
              : state == Highlighted ? colors.highlightedColor
                                     : colors.normalColor;
    float m = colors.colorMultiplier;
    c = c * Color{m, m, m, m};
    if (state == shownState_ && c == shownColor_) return;
    UiGraphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    // Recorded only once a graphic exists; until then each Update tries again.
    shownState_ = state;
    shownColor_ = c;
    graphic->CrossFadeColor(c, instant ? 0 : colors.fadeDuration);
}

void UiButton::OnPointerDown(const PointerEvent&) {
    links_.Resolve(gameObject());
    if (!interactable_) return;
    // A count, not a flag: with two pointers down, the button looks pressed until both are up.
    ++pressCount_;
    applyColor(false);
}

void UiButton::OnPointerUp(const PointerEvent&) {
    if (pressCount_ > 0) --pressCount_;
    applyColor(false);
}

void UiButton::OnPointerClick(const PointerEvent&) {
    Click();
}

} // namespace engine

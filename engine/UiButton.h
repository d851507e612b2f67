#pragma once
#include "engine/PointerEvents.h"
#include "engine/UiGraphic.h"
#include "engine/canvas/CopiedLinks.h"

#include <functional>
#include <vector>

namespace engine {

class UiText;

// The colours a control's target graphic is multiplied by in each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f; // seconds of unscaled time
};

// A clickable element: press and release on it runs its listeners in the order added.
// A button that is not interactable still takes the touch (nothing below it reacts) but does
// nothing, and shows its disabled colour.
class UiButton : public Cloneable<UiButton, Behaviour>, public PointerHandler {
public:
    Weak<UiGraphic> targetGraphic;
    ColorBlock colors;

    UiButton() = default;
    // A copy's target graphic is the copy's own part where the original's was its own.
    UiButton(const UiButton& other);
    UiButton& operator=(const UiButton&) = delete;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool isPressed() const { return pressCount_ > 0; }
    // The mouse rests over the button (set by the pointer dispatcher): it shows its highlighted colour.
    bool isHovered() const { return hovered_; }
    void SetHovered(bool hovered);

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Runs the listeners as a click does (when interactable).
    void Click();
    // The first text below the button: its label, or null.
    UiText* label() const;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    unsigned pointerKinds() const override { return Press | Release | PointerHandler::Click; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    void applyColor(bool instant);
    canvas::CopiedLinks links_;
    std::vector<std::function<void()>> listeners_;
    bool interactable_ = true;
    int pressCount_ = 0;
    bool hovered_ = false;
    int shownState_ = -1;
    Color shownColor_;
};

} // namespace engine

#pragma once
#include "engine/UiButton.h"

#include <functional>
#include <vector>

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue picked by pressing or dragging along the slider.
// The handle (and the fill, if any) are placed by their anchors inside their parents: the
// handle's parent is the area it slides in. With wholeNumbers the value snaps to integers.
class UiSlider : public Cloneable<UiSlider, Behaviour>, public PointerHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Weak<UiRect> handleRect, fillRect;
    Weak<UiGraphic> targetGraphic;
    ColorBlock colors;

    UiSlider() = default;
    // A copy's handle and fill are the copy's own parts where the original's were its own.
    UiSlider(const UiSlider& other);
    UiSlider& operator=(const UiSlider&) = delete;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);
    float value() const { return value_; }
    // Clamps (and rounds, with wholeNumbers); listeners hear of a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }

    void Awake() override;
    void Update() override;
    unsigned pointerKinds() const override { return Press | Release | Drag; }
    bool dragsImmediately() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    bool vertical() const;
    bool reversed() const;
    float clampValue(float v) const;
    void set(float v, bool notify);
    void placeParts();
    void follow(Vec2 canvasPoint);
    canvas::CopiedLinks links_;
    std::vector<std::function<void(float)>> listeners_;
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false, interactable_ = true, pressed_ = false;
    Vec2 grabOffset_;
    int shownState_ = -1;
};

} // namespace engine

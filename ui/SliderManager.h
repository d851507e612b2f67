/*
 * Offers creation, lookup, visiting and pooling of sliders as static functions over one shared
 * registry, so there is no manager object to own: a slider is created under a name, found by that
 * name and given back with DestroyAndPool.
 */
#pragma once
#include "engine/UiSlider.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace ui {

// Keyed, pooled whole-number sliders. The action runs on every change of value; the caller reads
// the value from the slider.
class SliderManager {
public:
    using Action = std::function<void()>;

    static void Initialize();
    static engine::UiSlider* CreateHorizontalSlider(std::string_view name, float posX, float posY,
                                                    float width, float height, std::string_view pivotLocation,
                                                    Action listenerFunction, int minValue, int maxValue,
                                                    int defaultValue);
    static engine::UiSlider* CreateVerticalSlider(std::string_view name, float posX, float posY, float width,
                                                  float height, std::string_view pivotLocation,
                                                  Action listenerFunction, int minValue, int maxValue,
                                                  int defaultValue);
    // The two creators above end here. Horizontal sliders run left to right, vertical ones bottom
    // to top. Returns null while there is no canvas.
    static engine::UiSlider* CreateSlider(std::string_view name, float posX, float posY, float width,
                                          float height, std::string_view pivotLocation,
                                          Action listenerFunction, int minValue, int maxValue,
                                          int defaultValue, bool isVertical);
    // Returns null whatever it is given, so a caller can clear its own reference in the same
    // statement. Null and already pooled sliders are ignored.
    static std::nullptr_t DestroyAndPool(engine::UiSlider* slider);
    // Null for a name that is not registered.
    static engine::UiSlider* GetSlider(std::string_view name);
    static void ForEachSlider(const std::function<void(std::string_view key, engine::UiSlider&)>& visit);
    static std::size_t SliderCount();
    static std::size_t PooledSliderCount();
};

} // namespace ui

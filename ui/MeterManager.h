#pragma once
#include "engine/Math.h"
#include "engine/UiText.h"
#include "ui/Meter.h"

#include <cstddef>
#include <string_view>

namespace ui {

// Keyed, pooled meters on the canvas. type "CIRCLE" is round; anything else is a bar.
class MeterManager {
public:
    static void Initialize();
    static Meter* CreateMeter(std::string_view name, float posX, float posY, float width, float height,
                              std::string_view type, std::string_view pivotLocation,
                              engine::Color meterColor);
    // Pools the meter's text with it.
    static std::nullptr_t DestroyAndPool(Meter* meter);
    // A centred menu text over the meter, named after it with "Text".
    static engine::UiText* AddTextToMeter(std::string_view meterName, int fontSize, engine::Color textColor);
    static Meter* GetMeter(std::string_view name);
    static std::size_t MeterCount();
    static std::size_t PooledMeterCount();
};

} // namespace ui

#pragma once
#include "engine/Behaviour.h"
#include "engine/UiImage.h"
#include "ui/MeterFill.h"

#include <string>
#include <string_view>

namespace ui {

// A bar or round gauge: a background, and a fill clipped by a mask to the part that shows. A bar
// fills from its left edge, a "CIRCLE" meter from the bottom.
class Meter : public engine::Behaviour {
public:
    // Builds the parts on a new meter object: the mask "MeterMask" and inside it the fill "Meter".
    void Build();
    void Initialize(std::string_view setType, engine::Color meterColor);
    // Clamped to 0..1, shown at once.
    void SetPercentage(float setPercentage);
    // Glides to the percentage at setMoveSpeed (fraction per second); jumps when the speed is 0.
    void SlidePercentage(float setPercentage, float setMoveSpeed);
    float percentage() const { return fill_.Percentage(); }
    const std::string& type() const { return type_; }

    engine::UiImage* background() const { return background_; }
    engine::UiImage* meterObject() const { return fillImage_; }
    engine::UiImage* meterMaskObject() const { return maskImage_; }

    void Update() override;

private:
    void redraw();

    engine::UiImage* background_ = nullptr;
    engine::UiImage* maskImage_ = nullptr;
    engine::UiImage* fillImage_ = nullptr;
    std::string type_;
    MeterFill fill_;
    long slideFrame_ = -1; // a slide's first step comes on the frame after it starts
};

} // namespace ui

/*
 * Holds a meter's fraction and its glide, and works out the rectangles that show it. All running
 * routines share one target and speed, so the latest slide redirects the earlier ones.
 */
#include "ui/MeterFill.h"

#include <algorithm>
#include <cmath>

namespace ui {

void MeterFill::SetPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 1.0f);
}

void MeterFill::SlidePercentage(float percentage, float speed) {
    // A target below empty would draw a mask of negative width.
    percentage = std::clamp(percentage, 0.0f, 1.0f);
    if (speed <= 0) {
        percentage_ = percentage;
        return;
    }
    speed_ = speed;
    target_ = percentage;
    ++routines_;
}

// Two routines at speed 0.5 move the meter by 1.0 per second together. Once one lands on the
// target, the others find nothing remaining and end in the same call.
bool MeterFill::Advance(float frameTime) {
    bool changed = false;
    const int running = routines_;
    for (int i = 0; i < running && routines_ > 0; ++i) {
        const float step = speed_ * frameTime;
        const float remaining = target_ - percentage_;
        if (std::fabs(remaining) <= step) {
            percentage_ = target_;
        } else {
            percentage_ += remaining > 0 ? step : -step;
        }
        changed = true;
        if (percentage_ == target_) --routines_;
    }
    return changed;
}

void MeterFill::Reset() {
    *this = MeterFill{};
}

MeterLayout MeterLayoutFor(std::string_view type, Vec2 size, float p) {
    const float w = size.x;
    const float h = size.y;
    if (type == "CIRCLE") return {{0, -(1 - p) * h}, size, {0, (1 - p) * h}, size};
    // At w = 200 and p = 0.25 the mask is 50 wide and centred at -75, so it spans -100 to -50.
    return {{(w * p - w) / 2, 0}, {w * p, h}, {0, 0}, size};
}

} // namespace ui

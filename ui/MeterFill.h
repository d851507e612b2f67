#pragma once
#include "ui/Geometry.h"

#include <string_view>

namespace ui {

// How full a meter is, and its glide toward a target at a fixed speed (fraction per second).
class MeterFill {
public:
    // Clamped to 0..1, at once; a running glide keeps heading for its target.
    void SetPercentage(float percentage);
    // With speed ≤ 0 the meter jumps. Otherwise one more ticking routine starts; every running
    // routine steps the meter each frame until the target is reached.
    void SlidePercentage(float percentage, float speed);
    // One frame of every running routine; answers whether the percentage changed.
    bool Advance(float frameTime);

    float Percentage() const { return percentage_; }
    float TargetPercentage() const { return target_; }
    int RunningRoutines() const { return routines_; }
    void Reset();

private:
    float percentage_ = 0;
    float target_ = 0;
    float speed_ = 0;
    int routines_ = 0;
};

// Mask and fill placement that shows the fraction p of a meter of size (w, h): a round meter fills
// from the bottom, a bar from its left edge. Positions are relative to the meter (the fill's to the
// mask).
struct MeterLayout {
    Vec2 maskPosition;
    Vec2 maskSize;
    Vec2 fillPosition;
    Vec2 fillSize;
};
MeterLayout MeterLayoutFor(std::string_view type, Vec2 size, float percentage);

} // namespace ui

/*
 * Works out the angle, speed and fade of the title's ring of emblems from frame times and pointer
 * readings, without touching engine objects. BeginFadeIn() arms it; Step() then advances it frame
 * by frame, from FadingIn to Spinning and, at the first drag, to Spun. While the stage is Idle,
 * Step() does nothing and Alpha() is 0.
 */
#include "menus/TitleRing.h"

#include <algorithm>
#include <cmath>

namespace menus {

void TitleRing::BeginFadeIn(float seconds) {
    stage_ = Stage::FadingIn;
    stageTime_ = seconds;
    animationTime_ = 0;
}

float TitleRing::Alpha() const {
    if (stage_ == Stage::Idle) return 0;
    if (stage_ != Stage::FadingIn || stageTime_ <= 0) return 1;
    return std::min(animationTime_ / stageTime_, 1.0f);
}

TitleRing::StepResult TitleRing::Step(float deltaTime, const Pointer& pointer) {
    if (stage_ == Stage::FadingIn) {
        animationTime_ += deltaTime;
        rotationSpeed_ = startSpeed * std::min(animationTime_ / stageTime_, 1.0f);
        StepResult result = ringStep(deltaTime, pointer);
        // Set after ringStep(), so a pointer can first take hold in the frame after the fade ends.
        if (animationTime_ >= stageTime_) stage_ = Stage::Spinning;
        return result;
    }
    if (stage_ == Stage::Spinning || stage_ == Stage::Spun) return ringStep(deltaTime, pointer);
    return {};
}

void TitleRing::follow(const Pointer& pointer) {
    const float newAngle = initialRotationAngle_ + pointer.angle - initialClickAngle_;
    // Measured along the shorter arc, so crossing the ±180° line does not read as a jump.
    float change = newAngle - angle_;
    // From 170 to -170 the plain difference is -340, which becomes a turn of 20.
    while (change > 180)
        change -= 360;
    while (change < -180)
        change += 360;
    lastSpeed_ = lastDeltaTime_ > 0 ? change / lastDeltaTime_ : 0;
    angle_ = newAngle;
}

TitleRing::StepResult TitleRing::ringStep(float deltaTime, const Pointer& pointer) {
    StepResult result;
    lastDeltaTime_ = deltaTime;
    const bool dragging = stage_ == Stage::Spinning || stage_ == Stage::Spun;
    if (dragging && pointer.held && !pointer.up) {
        if (pointer.down) {
            initialClickAngle_ = pointer.angle;
            initialRotationAngle_ = angle_;
        }
        follow(pointer);
        stage_ = Stage::Spun;
    } else if (dragging && pointer.up) {
        // Read before follow() replaces lastSpeed_ with the movement of the release frame itself.
        rotationSpeed_ = lastSpeed_;
        follow(pointer);
        if (std::fabs(lastSpeed_) >= whooshSpeed) result.whoosh = true;
    } else {
        // Only a ring that has been dragged slows down: 300 degrees per second lasts 5 seconds,
        // and the clamp at 0 keeps it from turning back.
        if (stage_ == Stage::Spun) {
            const float slowing = deceleration * deltaTime;
            rotationSpeed_ = rotationSpeed_ > 0 ? std::max(0.0f, rotationSpeed_ - slowing)
                                                : std::min(0.0f, rotationSpeed_ + slowing);
        }
        angle_ += rotationSpeed_ * deltaTime;
    }
    // emittingVoid_ remembers the side of trailSpeed, so a crossing is reported once and not in
    // every frame.
    if (emittingVoid_ && std::fabs(rotationSpeed_) < trailSpeed) {
        emittingVoid_ = false;
        result.stopTrails = true;
    } else if (!emittingVoid_ && std::fabs(rotationSpeed_) >= trailSpeed) {
        emittingVoid_ = true;
        result.startTrails = true;
    }
    return result;
}

} // namespace menus

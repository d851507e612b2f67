/*
 * Works out camera and cover motion as plain numbers and leaves applying them to the caller. The
 * fade and the glide each hold a countdown that a start call sets and Advance lowers by the frame
 * time, while the two free functions keep no state.
 */
#include "ui/CameraMath.h"

#include <cmath>
#include <numbers>

namespace ui {

void CoverFade::FadeIn(float fadeTime) {
    fadeTime_ = fadeTime;
    timeLeft_ = fadeTime;
    fadingIn_ = true;
    fadingOut_ = false;
}

void CoverFade::FadeOut(float fadeTime) {
    fadeTime_ = fadeTime;
    timeLeft_ = fadeTime;
    fadingIn_ = false;
    fadingOut_ = true;
}

void CoverFade::Stop() {
    fadingIn_ = fadingOut_ = false;
}

bool CoverFade::Advance(float frameTime, Frame& frame) {
    if (!fadingIn_ && !fadingOut_) return false;
    // The countdown drops after the frame is filled, so the first call shows the starting alpha
    // and the exact end value comes one call after time runs out.
    if (timeLeft_ <= 0 || fadeTime_ <= 0) {
        frame = {fadingIn_ ? 1.0f : 0.0f, fadingOut_};
        Stop();
    } else {
        frame = {fadingIn_ ? (fadeTime_ - timeLeft_) / fadeTime_ : timeLeft_ / fadeTime_, false};
    }
    timeLeft_ -= frameTime;
    return true;
}

Vec3 FlowerZoomDestination(float flowerHeight, float screenPercentage, float fieldOfViewDegrees) {
    // With height 300, screenPercentage 0.75 and a 90 degree field, h is 400, y is -900 and z
    // about -300.
    const float h = flowerHeight / screenPercentage;
    const float halfAngle = fieldOfViewDegrees * std::numbers::pi_v<float> / 180.0f / 2.0f;
    return {-1000.0f, h * 0.25f - 1000.0f, -(0.75f * h) / std::tan(halfAngle)};
}

bool CameraGlide::Start(Vec3 from, Vec3 destination, float time) {
    // Stored before the early return, because a caller told the glide is over still reads
    // Destination().
    destination_ = destination;
    timeLeft_ = time;
    if (time <= 0) {
        gliding_ = false;
        return true;
    }
    moveVector_ = (destination - from) / time;
    gliding_ = true;
    return false;
}

CameraGlide::Frame CameraGlide::Advance(Vec3 current, float frameTime) {
    if (!gliding_) return {destination_, true};
    Vec3 next = current + moveVector_ * frameTime;
    timeLeft_ -= frameTime;
    if (timeLeft_ <= 0) {
        gliding_ = false;
        return {destination_, true};
    }
    return {next, false};
}

Vec2 ViewportToCanvas(Vec2 viewport, Vec2 canvas) {
    return {viewport.x * canvas.x - canvas.x / 2, viewport.y * canvas.y - canvas.y / 2};
}

} // namespace ui

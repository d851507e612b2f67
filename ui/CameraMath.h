#pragma once
#include "ui/Geometry.h"

namespace ui {

// The black cover's fades, stepped by frame time. "In" darkens the world, "out" uncovers it.
class CoverFade {
public:
    void FadeIn(float fadeTime);
    void FadeOut(float fadeTime);
    void Stop();

    struct Frame {
        float alpha = 0;
        bool hideCover = false; // a fade-out has ended
    };
    // One frame of the running fade: fills frame with the alpha to show; false when none runs.
    bool Advance(float frameTime, Frame& frame);

    bool IsFadingIn() const { return fadingIn_; }
    bool IsFadingOut() const { return fadingOut_; }

private:
    float fadeTime_ = 0;
    float timeLeft_ = 0;
    bool fadingIn_ = false;
    bool fadingOut_ = false;
};

// How many effects need the effects camera now; it is on while the count is above zero.
class EffectsCount {
public:
    // Answers whether the effects camera must be switched on now.
    bool Add() { return count_++ == 0; }
    // Answers whether the effects camera must be switched off now.
    bool Remove() { return --count_ <= 0; }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

// The flower view's framing of a plant of the given height filling screenPercentage of the view.
Vec3 FlowerZoomDestination(float flowerHeight, float screenPercentage, float fieldOfViewDegrees);

// A straight glide of the flower camera to a destination over a time.
class CameraGlide {
public:
    // Answers whether the glide is already over (time ≤ 0: the caller jumps to the destination).
    bool Start(Vec3 from, Vec3 destination, float time);
    struct Frame {
        Vec3 position;
        bool finished = false;
    };
    Frame Advance(Vec3 current, float frameTime);
    bool IsGliding() const { return gliding_; }
    Vec3 Destination() const { return destination_; }

private:
    Vec3 destination_;
    Vec3 moveVector_;
    float timeLeft_ = 0;
    bool gliding_ = false;
};

// A viewport point (0..1 across the screen) as a canvas point relative to the canvas centre.
Vec2 ViewportToCanvas(Vec2 viewport, Vec2 canvasSize);

} // namespace ui

/*
 * Keeps the camera transform and clip stack of a frame, and passes the clip in force to the back
 * end through ApplyClip. BeginFrame comes first, then a BeginCamera for each camera, then
 * BeginOverlay; each of them drops clips left from the pass before.
 */
#include "engine/render/FrameContext.h"

#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

void FrameContext::BeginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls = 0;
    camera_ = nullptr;
    clips_.clear();
    StartFrame();
    applyTopClip();
}

void FrameContext::BeginCamera(const Camera* camera) {
    camera_ = camera;
    viewProjection_ = camera->ViewProjection();
    viewportX_ = camera->rect.x * width_;
    viewportW_ = camera->rect.w * width_;
    viewportH_ = camera->rect.h * height_;
    // Camera rects count from the bottom, pixels from the top: y 0.5 and h 0.5 on 600 rows start
    // at row 0.
    viewportY_ = height_ - (camera->rect.y + camera->rect.h) * height_;
    clips_.clear();
    applyTopClip();
}

void FrameContext::BeginOverlay() {
    camera_ = nullptr;
    clips_.clear();
    applyTopClip();
}

Vec3 FrameContext::WorldToPixel(Vec3 world) const {
    // In the overlay pass, positions are already pixels.
    if (!camera_) return world;
    Vec3 clip = viewProjection_.MultiplyPointAffine(world);
    float w = viewProjection_.W(world);
    if (w != 0 && !camera_->orthographic) clip = clip / w;
    // Depth grows with distance in both cases, but the scales differ: 0 to 1 between the
    // orthographic planes, w in perspective.
    float depth = camera_->orthographic ? (clip.z + 1) * 0.5f : w;
    return {viewportX_ + (clip.x + 1) * 0.5f * viewportW_, viewportY_ + (1 - clip.y) * 0.5f * viewportH_,
            depth};
}

void FrameContext::PushClip(const PixelRect& rect) {
    // Position and size are rounded separately, so x 10.6 and w 5 cover 10 to 15.
    IntRect r{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
              static_cast<int>(std::floor(rect.x)) + static_cast<int>(std::ceil(rect.w)),
              static_cast<int>(std::floor(rect.y)) + static_cast<int>(std::ceil(rect.h))};
    if (!clips_.empty()) {
        const IntRect& outer = clips_.back();
        // Clips only narrow. Rectangles that do not meet give x1 < x0 or y1 < y0, which must hide
        // everything.
        r = {std::max(r.x0, outer.x0), std::max(r.y0, outer.y0), std::min(r.x1, outer.x1),
             std::min(r.y1, outer.y1)};
    }
    clips_.push_back(r);
    applyTopClip();
}

void FrameContext::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyTopClip();
}

void FrameContext::applyTopClip() {
    ApplyClip(clips_.empty() ? nullptr : &clips_.back());
}

} // namespace engine::render

#pragma once
#include "engine/Camera.h"
#include "engine/DrawContext.h"

#include <cmath>

namespace engine::effects {

// Pixels per world unit at a given depth in the current pass (1 in overlay passes, where
// world units are pixels).
class PixelScale {
public:
    explicit PixelScale(const DrawContext& context) {
        const Camera* camera = context.camera();
        if (!camera) return;
        float viewHeight = camera->rect.h * static_cast<float>(context.screenHeight());
        perspective_ = !camera->orthographic;
        nearClip_ = camera->nearClip;
        factor_ = perspective_ ? viewHeight / (2 * std::tan(camera->fieldOfView * Deg2Rad * 0.5f))
                               : viewHeight / (2 * camera->orthographicSize);
    }
    // Depth as WorldToPixel gives it.
    float At(float depth) const {
        if (!perspective_) return factor_;
        return depth > nearClip_ ? factor_ / depth : 0;
    }
    // False for points behind the near plane of a perspective camera.
    bool Visible(float depth) const { return !perspective_ || depth > nearClip_; }

private:
    bool perspective_ = false;
    float factor_ = 1, nearClip_ = 0;
};

} // namespace engine::effects

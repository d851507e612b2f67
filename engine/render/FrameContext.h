#pragma once
#include "engine/DrawContext.h"
#include "engine/Math.h"
#include "engine/render/IntRect.h"

#include <vector>

namespace engine::render {

// One frame's drawing: camera passes, then the overlay pass. The camera maths and the clip
// stack are the same whatever draws the pixels; a back end supplies the drawing itself.
class FrameContext : public DrawContext {
public:
    // Starts a frame of this size; the context's buffers live on from frame to frame.
    void BeginFrame(int width, int height);
    void BeginCamera(const Camera* camera);
    void BeginOverlay();
    // Fills the whole frame, opaque.
    virtual void ClearFrame(Color color) = 0;
    // Ends the frame's drawing: a back end that records draws carries them out here. False when
    // the pixels are those of the frame before (it drew exactly the same, and was not told to
    // redraw), so there is nothing new to show.
    virtual bool FinishFrame() { return true; }
    // The next frame is drawn in full even if it draws the same as the last.
    virtual void Invalidate() {}
    // Adds the parts of the frame the last FinishFrame changed (all of it where it cannot tell).
    virtual void AddChangedAreas(std::vector<IntRect>& areas) const {
        areas.push_back({0, 0, width_, height_});
    }

    const Camera* camera() const override { return camera_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    Vec3 WorldToPixel(Vec3 world) const override;
    void PushClip(const PixelRect& rect) override;
    void PopClip() override;

    long drawCalls = 0;

protected:
    // A new frame begins (before any draw).
    virtual void StartFrame() {}
    // The clip from now on: null for none; an empty rectangle hides everything.
    virtual void ApplyClip(const IntRect* clip) = 0;

private:
    void applyTopClip();
    int width_ = 0, height_ = 0;
    const Camera* camera_ = nullptr;
    Mat4 viewProjection_;
    float viewportX_ = 0, viewportY_ = 0, viewportW_ = 0, viewportH_ = 0;
    std::vector<IntRect> clips_;
};

} // namespace engine::render

#pragma once
#include "engine/DrawContext.h"
#include "engine/UiRect.h"

namespace engine {

// Draws canvas rectangles onto a DrawContext: canvas units (origin lower left, y up) become
// screen pixels (origin top left).
class UiPainter {
public:
    UiPainter(DrawContext& context, float scale) : context_(context), scale_(scale) {}
    DrawContext& context() const { return context_; }
    float scale() const { return scale_; } // pixels per canvas unit
    Vec2 ToPixel(Vec2 canvasPoint) const {
        return {canvasPoint.x * scale_, static_cast<float>(context_.screenHeight()) - canvasPoint.y * scale_};
    }
    PixelRect ToPixels(const CanvasRect& r) const {
        return {r.x * scale_, static_cast<float>(context_.screenHeight()) - (r.y + r.h) * scale_,
                r.w * scale_, r.h * scale_};
    }
    // A texture region stretched over a canvas rectangle.
    void Quad(TextureId texture, const PixelRect& source, const CanvasRect& dest, Color tint) const;
    void Fill(const CanvasRect& rect, Color color) const;

private:
    DrawContext& context_;
    float scale_;
};

// How a graphic is asked to draw: normally, or as an outline copy (moved, in one colour).
struct UiPaintStyle {
    Vec2 offset;             // canvas units
    bool silhouette = false; // every drawn pixel in `color`, keeping only its coverage
    Color color = Color::White();
};

// Something drawn on the canvas in its object's box: texts and images.
class UiGraphic : public Component {
public:
    Color color = Color::White();
    // Whether pointer input can land on it (and so on the handlers above it).
    bool raycastTarget = true;

    // A multiplier over `color` for state feedback (buttons' pressed and disabled looks),
    // reached over `seconds` of unscaled time.
    void CrossFadeColor(Color target, float seconds);
    Color feedbackColor() const;
    // `color` times the feedback colour.
    Color drawColor() const { return color * feedbackColor(); }

    UiRect* rect() const;
    // Where it draws on the canvas: its box, or more for overflowing text. Graphics whose bounds
    // are off the screen or masked away are skipped.
    virtual CanvasRect drawnBounds(const UiPlacement& placement, float /*pixelsPerUnit*/) {
        return placement.rect();
    }
    virtual void Paint(const UiPainter& painter, const UiPlacement& placement, const UiPaintStyle& style) = 0;

private:
    Color fadeFrom_ = Color::White(), fadeTo_ = Color::White();
    double fadeStart_ = 0;
    float fadeSeconds_ = 0;
};

} // namespace engine

/*
 * Turns canvas rectangles into pixel quads and works out the feedback tint of a graphic. Nothing
 * ticks a fade: CrossFadeColor stores its two colours, start time and length, and feedbackColor
 * computes the colour from the clock whenever it is asked.
 */
#include "engine/UiGraphic.h"

#include "engine/Time.h"

#include <cmath>

namespace engine {

void UiPainter::Quad(TextureId texture, const PixelRect& source, const CanvasRect& dest, Color tint) const {
    // Edges on whole pixels: neighbouring pieces (sliced borders, tiles) meet without seams.
    Vec2 bl = ToPixel({dest.x, dest.y}), tr = ToPixel({dest.x + dest.w, dest.y + dest.h});
    bl = {std::round(bl.x), std::round(bl.y)};
    tr = {std::round(tr.x), std::round(tr.y)};
    if (bl.x == tr.x || bl.y == tr.y) return;
    const Vec2 corners[4] = {bl, {tr.x, bl.y}, tr, {bl.x, tr.y}};
    context_.DrawQuad(texture, source, corners, tint);
}

void UiPainter::Fill(const CanvasRect& rect, Color color) const {
    if (color.a <= 0) return;
    context_.FillRect(ToPixels(rect), color);
}

void UiGraphic::CrossFadeColor(Color target, float seconds) {
    Color now = feedbackColor();
    // Repeating the current target does not restart a running fade, so callers may ask again
    // freely. An instant request for it still goes through while the colour is on its way.
    if (target == fadeTo_ && (seconds > 0 || now == target)) return;
    fadeFrom_ = seconds > 0 ? now : target;
    fadeTo_ = target;
    fadeStart_ = Time::unscaledTime();
    fadeSeconds_ = seconds;
}

Color UiGraphic::feedbackColor() const {
    if (fadeSeconds_ <= 0) return fadeTo_;
    float t = static_cast<float>((Time::unscaledTime() - fadeStart_) / fadeSeconds_);
    return t >= 1 ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, Clamp01(t));
}

UiRect* UiGraphic::rect() const {
    return gameObject().GetComponent<UiRect>();
}

} // namespace engine

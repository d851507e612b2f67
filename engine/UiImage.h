#pragma once
#include "engine/Sprite.h"
#include "engine/UiGraphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 any of four.
enum class FillOrigin { Bottom, Right, Top, Left };

// A sprite (or, without one, a plain colour) in its object's box, tinted by `color`.
// Sliced images keep the sprite's borders at their size (a border pixel is one canvas unit at
// 100 pixels per unit, times pixelsPerUnitMultiplier); tiled images repeat the sprite at that
// size from the lower left; filled images show a part of the sprite, for meters.
class UiImage : public Cloneable<UiImage, UiGraphic> {
public:
    const Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    float fillAmount = 1; // 0..1
    bool fillClockwise = true;
    // Simple and filled images keep the sprite's aspect ratio, shrinking to fit the box.
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    void Paint(const UiPainter& painter, const UiPlacement& placement, const UiPaintStyle& style) override;

    // The box the sprite is drawn in, after preserveAspect.
    CanvasRect drawnRect(const CanvasRect& box) const;
};

} // namespace engine

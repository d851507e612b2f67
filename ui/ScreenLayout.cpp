/*
 * Turns the device's pixel size and density into what layouts need: an orientation, a resolved box
 * and a smallest touch size in canvas units.
 */
#include "ui/ScreenLayout.h"

#include "engine/Device.h"
#include "engine/Store.h"
#include "ui/TextManager.h"

namespace ui {

Orientation OrientationFor(float screenWidth, float screenHeight) {
    // A square screen counts as landscape.
    return screenHeight > screenWidth ? Orientation::Portrait : Orientation::Landscape;
}

Orientation CurrentOrientation() {
    return OrientationFor(static_cast<float>(engine::Device::ScreenWidth()),
                          static_cast<float>(engine::Device::ScreenHeight()));
}

BoxPlacement Resolve(const Spot& spot) {
    return PlaceByAnchor(spot.anchor, spot.offset, spot.size, TextManager::gutterOffset());
}

float ScreenDensity() {
    const int stored = engine::Store::GetInt("screen_dpi");
    // A stored value outside what screens have is a typo, not a screen.
    if (stored >= 72 && stored <= 1200) return static_cast<float>(stored);
    return CurrentOrientation() == Orientation::Portrait ? 420.0f : 160.0f;
}

float MinimumTouchUnits(float screenWidth, float screenHeight, float dpi) {
    (void)screenWidth;
    // A height of zero would divide by zero below; the answer is then 0, no minimum.
    if (screenHeight <= 0 || dpi <= 0) return 0;
    // At 420 dpi this is 48 * 420 / 160 = 126 pixels; on a screen 1920 pixels high that makes 126
    // / 1920 of the canvas height.
    const float pixels = kMinimumTouchDp * dpi / 160.0f;
    return pixels * kCanvasHeight / screenHeight;
}

float MinimumTouchUnits() {
    return MinimumTouchUnits(static_cast<float>(engine::Device::ScreenWidth()),
                             static_cast<float>(engine::Device::ScreenHeight()), ScreenDensity());
}

} // namespace ui

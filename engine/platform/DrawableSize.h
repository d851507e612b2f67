#pragma once

namespace engine::platform {

// Sizes of the window as the parts of the system know them. The window system's own size is
// the truth: without a window manager a full-screen request changes what SDL reports (the
// renderer's output and the window's size) but not the window on the screen.
struct WindowSizes {
    int rendererWidth = 0, rendererHeight = 0; // the renderer's output, in pixels
    int windowWidth = 0, windowHeight = 0;     // SDL's idea of the window, in screen units
    int realWidth = 0, realHeight = 0;         // the window system's, in screen units; 0 when unknown
};

struct PixelSize {
    int width = 0, height = 0;
};

// The pixels the game can draw into and show: the real window in the renderer's pixel density.
constexpr PixelSize DrawableSize(const WindowSizes& s) {
    if (s.realWidth <= 0 || s.realHeight <= 0 || s.windowWidth <= 0 || s.windowHeight <= 0)
        return {s.rendererWidth, s.rendererHeight};
    const long long width = static_cast<long long>(s.realWidth) * s.rendererWidth / s.windowWidth;
    const long long height = static_cast<long long>(s.realHeight) * s.rendererHeight / s.windowHeight;
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace engine::platform

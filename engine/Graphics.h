#pragma once
#include "engine/DrawContext.h"

#include <functional>
#include <string>

namespace engine {

// The drawing side of the main loop: camera passes, then overlay passes (the canvas).
class Graphics {
public:
    // A window: drawn by its GPU renderer, or by our own rasteriser where it has none.
    static bool OpenWindow(const std::string& title, int width, int height);
    // No window: our own rasteriser draws into a frame in memory.
    static bool OpenOffscreen(int width, int height);
    // The window full screen or back; false without a window (headless) or when it cannot.
    static bool SetFullscreen(bool fullscreen);
    // The window's icon from a PNG resource ("Icons/elemora"); nothing without a window.
    static void SetWindowIcon(const std::string& resource);
    static void Close();
    static bool IsOpen();
    static bool IsSoftware();

    // Draws every camera by depth, then the overlay passes by order, and shows the frame.
    static void DrawFrame();
    // DrawFrame in two halves, for a loop that shows frames at a time of its choosing. RenderFrame
    // is false when the frame is the same as the last (a GPU window always draws anew: true).
    static bool RenderFrame();
    // True when a frame went to the screen (a still frame is not sent again).
    static bool ShowFrame();
    // Showing a frame waits for the display's refresh (a GPU window with working vsync).
    static bool ShowWaitsForDisplay();
    // The next DrawFrame shows its frame even if it draws the same as the last (the window lost
    // its picture).
    static void Invalidate();
    // Draws the current frame (offscreen if needed) and saves it as PNG.
    static bool SaveScreenshot(const std::string& path);

    using OverlayPass = std::function<void(DrawContext&)>;
    static int AddOverlayPass(int order, OverlayPass pass);
    static void RemoveOverlayPass(int id);

    // Bytes the renderer keeps besides the engine's textures: its own copies of them and the frame.
    static size_t RendererBytes();
    // Textures drawn since open; for benchmarks and tests.
    static long DrawCallCount();
};

} // namespace engine

#pragma once
#include "engine/Texture.h"
#include "engine/render/FrameContext.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::platform {

// The game's one window and how its frames reach the screen. A window whose renderer draws on
// the GPU takes draws through MakeDrawContext; one without a GPU renderer is shown frames our own
// rasteriser drew, through ShowPixels, straight into the window's own pixels.
struct WindowFacts {
    bool software = false; // no GPU renderer (none there, or forced): frames come as pixels
    bool vsync = false;    // presenting waits for the display's refresh
};

// False when there is no display to open a window on (also for the platform's invisible drivers).
// Whether a GPU will draw is found out meanwhile, beside the game's start; ChooseDrawing waits for
// the answer and sets the window up for it. False there when the window cannot show anything.
bool OpenWindow(const std::string& title, int width, int height);
bool ChooseDrawing(WindowFacts& facts);
void CloseWindow();
// The drawable size in pixels (larger than the window's size on high-density screens).
void WindowPixelSize(int& width, int& height);
// The window's size on the screen, in the units pointer positions come in (unchanged when there
// is no window).
void WindowSize(int& width, int& height);
// The window system reported a change to the window (a resize, a move, a new state).
void WindowMayHaveChanged();

// A context that draws with the window's own renderer (GPU windows).
std::unique_ptr<render::FrameContext> MakeDrawContext();
// Shows the frame drawn through the window's context.
void PresentWindow();
// Reads back the frame drawn through the window's context, before it is presented.
bool ReadWindowPixels(Image& image, std::string& error);

// Full screen (at the desktop's resolution) or back to the window; false when it cannot.
bool SetWindowFullscreen(bool fullscreen);
// The window's icon, from RGBA pixels.
void SetWindowIcon(const Image& image);

// Shows a frame of RGBA pixels, rows from the top, `width` pixels a row, of which only `areas`
// changed since the frame shown before (all of it goes when the window lost its picture).
void ShowPixels(const uint32_t* pixels, int width, int height, const render::IntRect* areas, int areaCount);

} // namespace engine::platform

#include "engine/platform/Window.h"

#include "engine/Log.h"
#include "engine/platform/DrawableSize.h"
#include "engine/platform/sdl/SdlDrawContext.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(ELEMORA_HAS_X11)
#include <X11/Xlib.h>
#endif

#include <cstdlib>
#include <cstring>

namespace engine::platform {
namespace {
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr; // the streaming texture a CPU-drawn frame is shown through
    int frameWidth = 0, frameHeight = 0;
    TextureCache textures;
    // The window system's size of the window, asked again only after something may have changed
    // it (a round trip to the X server each frame would cost for nothing).
    bool realSizeStale = true, realSizeKnown = false;
    int realWidth = 0, realHeight = 0;
};

WindowState& state() {
    static WindowState s;
    return s;
}

// SDL's own CPU renderer, by index: a render-driver hint would otherwise win over the flag.
SDL_Renderer* softwareRenderer(SDL_Window* window) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0)
            return SDL_CreateRenderer(window, i, SDL_RENDERER_SOFTWARE);
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The name of the OpenGL driver of the current context, if it draws on the CPU (Mesa's
// llvmpipe under Xvfb or in a VM); empty otherwise. Our own rasteriser draws the same frames for a
// fraction of the work.
std::string glOnTheProcessor(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    constexpr unsigned glRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(glRenderer));
    if (!name) return {};
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, cpu)) return name;
    return {};
}
} // namespace

bool OpenWindow(const std::string& title, int width, int height, WindowFacts& facts) {
#if defined(__linux__)
    // Without a display server SDL would fall back to drivers that show nothing on screen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return false;
#endif
    // A CPU renderer's frames go straight to the window system, not through an OpenGL texture once
    // more (the environment variable of the same name still wins).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Sharp on high-density screens: the drawable is the screen's own pixels, not a scaled window.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
#if defined(SDL_HINT_WINDOWS_DPI_AWARENESS)
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "dummy" || driver == "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    WindowState& s = state();
    s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        Log(std::string("graphics: cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!s.renderer) s.renderer = softwareRenderer(s.window);
    if (!s.renderer) {
        Log(std::string("graphics: no renderer: ") + SDL_GetError());
        CloseWindow();
        return false;
    }
    SDL_RendererInfo info;
    facts = WindowFacts{};
    std::string cpuDriver = SDL_GetRendererInfo(s.renderer, &info) == 0 ? glOnTheProcessor(info) : "";
    if (!cpuDriver.empty()) {
        Log("graphics: the OpenGL driver (" + cpuDriver +
            ") draws on the processor; frames are drawn by the "
            "engine's rasteriser instead");
        SDL_DestroyRenderer(s.renderer);
        s.renderer = softwareRenderer(s.window);
        if (!s.renderer) {
            Log(std::string("graphics: no renderer: ") + SDL_GetError());
            CloseWindow();
            return false;
        }
    }
    if (SDL_GetRendererInfo(s.renderer, &info) == 0) {
        facts.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        facts.vsync = !facts.software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    s.textures.Attach(s.renderer);
    return true;
}

void CloseWindow() {
    WindowState& s = state();
    s.textures.Clear();
    if (s.frame) SDL_DestroyTexture(s.frame);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s = WindowState{};
}

bool SetWindowFullscreen(bool fullscreen) {
    WindowState& s = state();
    if (!s.window) return false;
    s.realSizeStale = true;
    return SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void SetWindowIcon(const Image& image) {
    WindowState& s = state();
    if (!s.window || image.width <= 0 || image.height <= 0) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(s.window, icon);
    SDL_FreeSurface(icon);
}

namespace {
// The window system's own size of the window, when it can be asked.
bool askRealWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(ELEMORA_HAS_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
            width = attributes.width;
            height = attributes.height;
            return true;
        }
    }
#else
    (void)window, (void)width, (void)height;
#endif
    return false;
}

bool realWindowSize(SDL_Window* window, int& width, int& height) {
    WindowState& s = state();
    if (s.realSizeStale) {
        s.realSizeKnown = askRealWindowSize(window, s.realWidth, s.realHeight);
        s.realSizeStale = false;
    }
    if (!s.realSizeKnown) return false;
    width = s.realWidth;
    height = s.realHeight;
    return true;
}
} // namespace

void WindowMayHaveChanged() {
    state().realSizeStale = true;
}

void WindowSize(int& width, int& height) {
    WindowState& s = state();
    if (!s.window) return;
    if (!realWindowSize(s.window, width, height)) SDL_GetWindowSize(s.window, &width, &height);
}

void WindowPixelSize(int& width, int& height) {
    WindowState& s = state();
    if (!s.renderer) return;
    WindowSizes sizes;
    SDL_GetRendererOutputSize(s.renderer, &sizes.rendererWidth, &sizes.rendererHeight);
    SDL_GetWindowSize(s.window, &sizes.windowWidth, &sizes.windowHeight);
    realWindowSize(s.window, sizes.realWidth, sizes.realHeight);
    const PixelSize drawable = DrawableSize(sizes);
    width = drawable.width;
    height = drawable.height;
}

std::unique_ptr<render::FrameContext> MakeDrawContext() {
    return std::make_unique<SdlDrawContext>(state().renderer, state().textures);
}

void PresentWindow() {
    if (state().renderer) SDL_RenderPresent(state().renderer);
}

bool ReadWindowPixels(Image& image, std::string& error) {
    if (SDL_RenderReadPixels(state().renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(),
                             image.width * 4) == 0)
        return true;
    error = SDL_GetError();
    return false;
}

void ShowPixels(const uint32_t* pixels, int width, int height) {
    WindowState& s = state();
    if (!s.renderer) return;
    if (!s.frame || s.frameWidth != width || s.frameHeight != height) {
        if (s.frame) SDL_DestroyTexture(s.frame);
        s.frame =
            SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        s.frameWidth = width;
        s.frameHeight = height;
        if (!s.frame) {
            Log(std::string("graphics: cannot make the frame texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(s.frame, SDL_BLENDMODE_NONE);
    }
    if (!s.frame) return;
    SDL_UpdateTexture(s.frame, nullptr, pixels, width * 4);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    // A renderer larger than the window (full screen that no window manager carried out) shows
    // its upper left part: the frame goes there, at its own size.
    const SDL_Rect shown{0, 0, width, height};
    SDL_RenderCopy(s.renderer, s.frame, nullptr, &shown);
    SDL_RenderPresent(s.renderer);
}

} // namespace engine::platform

#include "engine/platform/Window.h"

#include "engine/Log.h"
#include "engine/platform/DrawableSize.h"
#include "engine/platform/sdl/SdlDrawContext.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(ELEMORA_HAS_X11)
#include <X11/Xlib.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__linux__)
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace engine::platform {
namespace {
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr; // GPU windows only; a CPU-drawn frame goes to the surface
    SDL_Surface* shownOn = nullptr;   // the window surface the last frame went to
    TextureCache textures;
    std::vector<SDL_Rect> rects;
    // The window system's size of the window, asked again only after something may have changed
    // it (a round trip to the X server each frame would cost for nothing).
    bool realSizeStale = true, realSizeKnown = false;
    int realWidth = 0, realHeight = 0;
};

WindowState& state() {
    static WindowState s;
    return s;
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

bool softwareForced() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// What an accelerated renderer of this display would draw with.
enum class Gpu { none, onProcessor, real };

// Asks in a window of its own, in the calling process: the driver stays loaded.
Gpu askHere(std::string& cpuDriver) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    if (!window) return Gpu::none;
    Gpu gpu = Gpu::none;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
            cpuDriver = glOnTheProcessor(info);
            gpu = cpuDriver.empty() ? Gpu::real : Gpu::onProcessor;
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    return gpu;
}

#if defined(__linux__)
bool onlyThread() {
    std::error_code error;
    auto tasks = std::filesystem::directory_iterator("/proc/self/task", error);
    if (error) return false;
    return std::distance(tasks, std::filesystem::directory_iterator{}) == 1;
}

// A GL driver, once loaded, stays mapped for the life of the process (a CPU one with its compiler
// is tens of MB), so a child process asks and the game only loads the driver it will draw with.
// Started before the game's own video starts; `answer` reads what the child found.
struct GpuQuestion {
    pid_t child = -1;
    int pipe = -1;
    bool here = false; // no child: ask in this process (where a renderer is not forced)
};

GpuQuestion askInChild() {
    GpuQuestion question;
    if (softwareForced()) return question;
    question.here = true;
    if (!onlyThread()) return question; // a fork of a threaded process is unsafe
    int ends[2];
    if (::pipe(ends) != 0) return question;
    pid_t child = fork();
    if (child == 0) {
        ::close(ends[0]);
        char answer = 'n';
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            std::string cpuDriver;
            Gpu gpu = askHere(cpuDriver);
            answer = gpu == Gpu::real ? 'g' : gpu == Gpu::onProcessor ? 'c' : 'n';
            std::string line = answer + cpuDriver;
            ssize_t written = ::write(ends[1], line.data(), line.size());
            (void)written;
        }
        _exit(0); // nothing of the parent's (buffers, atexit) runs twice
    }
    ::close(ends[1]);
    if (child < 0) {
        ::close(ends[0]);
        return question;
    }
    question.child = child;
    question.pipe = ends[0];
    question.here = false;
    return question;
}

// The child's answer (none where it could not tell), or the answer here where there was no child.
Gpu answer(GpuQuestion& question, std::string& cpuDriver) {
    if (question.child < 0) return question.here ? askHere(cpuDriver) : Gpu::none;
    std::string line;
    char buffer[256];
    pollfd wait{question.pipe, POLLIN, 0};
    // A driver that hangs on start is no driver to draw with.
    while (::poll(&wait, 1, 5000) > 0) {
        ssize_t got = ::read(question.pipe, buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<size_t>(got));
    }
    ::close(question.pipe);
    if (line.empty()) kill(question.child, SIGKILL);
    waitpid(question.child, nullptr, 0);
    if (line.empty()) return Gpu::none;
    cpuDriver = line.substr(1);
    return line[0] == 'g' ? Gpu::real : line[0] == 'c' ? Gpu::onProcessor : Gpu::none;
}
#else
struct GpuQuestion {
    bool here = false;
};
GpuQuestion askInChild() {
    return {!softwareForced()};
}
Gpu answer(GpuQuestion& question, std::string& cpuDriver) {
    return question.here ? askHere(cpuDriver) : Gpu::none;
}
#endif

// RGBA bytes (ABGR8888 words) into the window's own format, row by row.
void copyArea(const uint32_t* pixels, int width, SDL_Surface* surface, const SDL_Rect& r) {
    const uint32_t format = surface->format->format;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            const uint32_t* from = pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + r.x;
            auto* to = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) *
                                                              static_cast<size_t>(surface->pitch)) +
                       r.x;
            int x = 0;
#if defined(__SSE2__)
            // R and B change places, four pixels at a time.
            const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
            for (; x + 4 <= r.w; x += 4) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
                __m128i swapped = _mm_or_si128(_mm_and_si128(p, keep),
                                               _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16),
                                                            _mm_and_si128(_mm_srli_epi32(p, 16), low)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), swapped);
            }
#endif
            for (; x < r.w; ++x) {
                const uint32_t p = from[x];
                to[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
            }
        }
    } else if (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(base + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch) +
                            static_cast<size_t>(r.x) * 4,
                        pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + r.x,
                        static_cast<size_t>(r.w) * 4);
    } else {
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ABGR8888,
                          pixels + static_cast<size_t>(r.y) * static_cast<size_t>(width) + r.x, width * 4,
                          format,
                          base + static_cast<size_t>(r.y) * static_cast<size_t>(surface->pitch) +
                              static_cast<size_t>(r.x) * surface->format->BytesPerPixel,
                          surface->pitch);
    }
}
} // namespace

namespace {
GpuQuestion pendingQuestion;
bool asking = false;
} // namespace

bool OpenWindow(const std::string& title, int width, int height) {
#if defined(__linux__)
    // Without a display server SDL would fall back to drivers that show nothing on screen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return false;
#endif
    // A CPU-drawn frame goes straight to the window system, not through an OpenGL texture once
    // more (the environment variable of the same name still wins).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Sharp on high-density screens: the drawable is the screen's own pixels, not a scaled window.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
#if defined(SDL_HINT_WINDOWS_DPI_AWARENESS)
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
    GpuQuestion question = askInChild();
    auto giveUp = [&question] {
        question.here = false; // only the child's end is waited for
        std::string ignored;
        answer(question, ignored);
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return giveUp();
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "dummy" || driver == "offscreen") {
        giveUp();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    WindowState& s = state();
    s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        Log(std::string("graphics: cannot open a window (") + SDL_GetError() + ")");
        return giveUp();
    }
    pendingQuestion = question;
    asking = true;
    return true;
}

bool ChooseDrawing(WindowFacts& facts) {
    WindowState& s = state();
    facts = WindowFacts{};
    if (!s.window) return false;
    std::string cpuDriver;
    Gpu gpu = Gpu::none;
    if (asking) gpu = answer(pendingQuestion, cpuDriver);
    asking = false;
    if (gpu == Gpu::onProcessor)
        Log("graphics: the OpenGL driver (" + cpuDriver +
            ") draws on the processor; frames are drawn by the "
            "engine's rasteriser instead");
    if (gpu == Gpu::real)
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info;
    if (s.renderer && SDL_GetRendererInfo(s.renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) == 0 && glOnTheProcessor(info).empty()) {
        facts.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
        s.textures.Attach(s.renderer);
        return true;
    }
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    facts.software = true;
    // No GPU to draw with: our rasteriser's frames go into the window's own pixels.
    if (!SDL_GetWindowSurface(s.window)) {
        Log(std::string("graphics: the window cannot show frames: ") + SDL_GetError());
        return false;
    }
    return true;
}

void CloseWindow() {
    WindowState& s = state();
    if (asking) {
        std::string ignored;
        pendingQuestion.here = false;
        answer(pendingQuestion, ignored);
        asking = false;
    }
    s.textures.Clear();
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
    // The surface borrows the image's pixels and only reads them, hence the const_cast. SDL keeps
    // its own copy of the icon, so the image need not outlive this call.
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
    if (!s.window) return;
    WindowSizes sizes;
    if (s.renderer)
        SDL_GetRendererOutputSize(s.renderer, &sizes.rendererWidth, &sizes.rendererHeight);
    else
        SDL_GetWindowSizeInPixels(s.window, &sizes.rendererWidth, &sizes.rendererHeight);
    SDL_GetWindowSize(s.window, &sizes.windowWidth, &sizes.windowHeight);
    realWindowSize(s.window, sizes.realWidth, sizes.realHeight);
    const PixelSize drawable = DrawableSize(sizes);
    width = drawable.width;
    height = drawable.height;
}

// The context draws with the renderer that CloseWindow destroys, so it must be dropped before the
// window is closed.
std::unique_ptr<render::FrameContext> MakeDrawContext() {
    return std::make_unique<SdlDrawContext>(state().renderer, state().textures);
}

void PresentWindow() {
    if (state().renderer) SDL_RenderPresent(state().renderer);
}

// The image must already have the size of the output, as its buffer is written in place. Read
// before presenting: SDL does not promise the back buffer's contents afterwards.
bool ReadWindowPixels(Image& image, std::string& error) {
    if (SDL_RenderReadPixels(state().renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(),
                             image.width * 4) == 0)
        return true;
    error = SDL_GetError();
    return false;
}

void ShowPixels(const uint32_t* pixels, int width, int height, const render::IntRect* areas, int areaCount) {
    WindowState& s = state();
    if (!s.window) return;
    // Remade after a resize; a new surface has none of the last frame's pixels.
    SDL_Surface* surface = SDL_GetWindowSurface(s.window);
    if (!surface) return;
    const int w = std::min(width, surface->w), h = std::min(height, surface->h);
    s.rects.clear();
    if (surface != s.shownOn || surface->w != width || surface->h != height) {
        s.rects.push_back({0, 0, w, h});
    } else {
        for (int i = 0; i < areaCount; ++i) {
            const render::IntRect& a = areas[i];
            SDL_Rect r{std::max(a.x0, 0), std::max(a.y0, 0), std::min(a.x1, w), std::min(a.y1, h)};
            r.w -= r.x;
            r.h -= r.y;
            if (r.w > 0 && r.h > 0) s.rects.push_back(r);
        }
    }
    if (s.rects.empty()) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (const SDL_Rect& r : s.rects)
        copyArea(pixels, width, surface, r);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(s.window, s.rects.data(), static_cast<int>(s.rects.size()));
    s.shownOn = surface;
}

} // namespace engine::platform

#include "engine/Graphics.h"

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlDrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace engine {
namespace {
struct GraphicsState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // offscreen target
    bool software = false;
    render::TextureCache textures;
    std::unique_ptr<render::SdlDrawContext> context; // kept, so its buffers are not remade every frame
    std::map<std::pair<int, int>, Graphics::OverlayPass> overlays; // (order, id)
    int nextOverlayId = 1;
    long drawCalls = 0;
    struct Visible {
        Renderer* renderer;
        float order, depth;
        size_t index; // registration order breaks ties, so equal renderers keep a stable order
    };
    std::vector<Visible> visible; // kept between frames
};

GraphicsState& state() {
    static GraphicsState s;
    return s;
}

void drawCamera(render::SdlDrawContext& context, Camera* camera) {
    GraphicsState& s = state();
    context.BeginCamera(camera);
    if (camera->clearMode == ClearMode::SolidColor) {
        PixelRect area{camera->rect.x * context.screenWidth(),
                       (1 - camera->rect.y - camera->rect.h) * context.screenHeight(),
                       camera->rect.w * context.screenWidth(), camera->rect.h * context.screenHeight()};
        context.FillRect(area, camera->backgroundColor.WithAlpha(1));
    }
    s.visible.clear();
    for (Renderer* renderer : World::Renderers()) {
        if (!renderer || !renderer->IsActiveAndEnabled()) continue;
        if (!camera->SeesLayer(renderer->gameObject().layer())) continue;
        float depth = context.WorldToPixel(renderer->SortPoint()).z;
        s.visible.push_back({renderer, static_cast<float>(renderer->sortingOrder), depth, s.visible.size()});
    }
    // std::sort, unlike std::stable_sort, needs no scratch buffer.
    std::sort(s.visible.begin(), s.visible.end(), [](const auto& a, const auto& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth; // far first
        return a.index < b.index;
    });
    for (auto& entry : s.visible)
        entry.renderer->Draw(context);
}

void drawEverything() {
    GraphicsState& s = state();
    s.textures.ForgetDestroyed();
    if (!s.context) s.context = std::make_unique<render::SdlDrawContext>(s.renderer, s.textures);
    render::SdlDrawContext& context = *s.context;
    context.BeginFrame(Device::ScreenWidth(), Device::ScreenHeight());
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_RenderClear(s.renderer);
    for (Camera* camera : Camera::AllCameras())
        drawCamera(context, camera);
    context.BeginOverlay();
    for (auto& [key, pass] : s.overlays)
        pass(context);
    s.drawCalls += context.drawCalls;
}

bool openRenderer(SDL_Renderer* renderer, bool software) {
    if (!renderer) {
        Log(std::string("graphics: no renderer: ") + SDL_GetError());
        return false;
    }
    state().renderer = renderer;
    state().software = software;
    state().textures.Attach(renderer, software);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}
} // namespace

bool Graphics::OpenWindow(const std::string& title, int width, int height) {
#if defined(__linux__)
    // Without a display server SDL would fall back to drivers that show nothing on screen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "dummy" || driver == "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    GraphicsState& s = state();
    s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        Log(std::string("graphics: cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    bool software = false;
    if (!renderer) {
        renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int w = width, h = height;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    Device::SetScreenSize(w, h);
    return openRenderer(renderer, software);
}

bool Graphics::OpenOffscreen(int width, int height) {
    GraphicsState& s = state();
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s.surface) {
        Log(std::string("graphics: cannot make an offscreen surface: ") + SDL_GetError());
        return false;
    }
    Device::SetScreenSize(width, height);
    return openRenderer(SDL_CreateSoftwareRenderer(s.surface), true);
}

void Graphics::Close() {
    GraphicsState& s = state();
    s.context.reset();
    s.textures.Clear();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.surface) SDL_FreeSurface(s.surface);
    if (s.window) SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.surface = nullptr;
    s.window = nullptr;
}

bool Graphics::IsOpen() {
    return state().renderer != nullptr;
}
bool Graphics::IsSoftware() {
    return state().software;
}
long Graphics::DrawCallCount() {
    return state().drawCalls;
}

void Graphics::DrawFrame() {
    GraphicsState& s = state();
    if (!s.renderer) return;
    if (s.window) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(s.renderer, &w, &h);
        if (w > 0 && h > 0) Device::SetScreenSize(w, h);
    }
    drawEverything();
    if (s.window) SDL_RenderPresent(s.renderer);
}

bool Graphics::SaveScreenshot(const std::string& path) {
    GraphicsState& s = state();
    if (!s.renderer) {
        Log("screenshot: nothing to draw with; " + path + " not written");
        return false;
    }
    drawEverything();
    int width = Device::ScreenWidth(), height = Device::ScreenHeight();
    Image image(width, height);
    if (s.surface) {
        SDL_LockSurface(s.surface);
        for (int y = 0; y < height; ++y)
            std::copy_n(static_cast<uint8_t*>(s.surface->pixels) + y * s.surface->pitch, width * 4,
                        image.Pixel(0, y));
        SDL_UnlockSurface(s.surface);
    } else if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(),
                                    width * 4) != 0) {
        Log(std::string("screenshot: cannot read the frame: ") + SDL_GetError());
        return false;
    }
    if (s.window) SDL_RenderPresent(s.renderer);
    return render::WritePng(path, image);
}

int Graphics::AddOverlayPass(int order, OverlayPass pass) {
    int id = state().nextOverlayId++;
    state().overlays.emplace(std::make_pair(order, id), std::move(pass));
    return id;
}

void Graphics::RemoveOverlayPass(int id) {
    auto& overlays = state().overlays;
    for (auto it = overlays.begin(); it != overlays.end(); ++it)
        if (it->first.second == id) {
            overlays.erase(it);
            return;
        }
}

} // namespace engine

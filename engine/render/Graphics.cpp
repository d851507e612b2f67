#include "engine/Graphics.h"

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SdlDrawContext.h"
#include "engine/render/SoftwareDrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace engine {
namespace {
struct GraphicsState {
    // A window draws through SDL's renderer; offscreen frames, through our own rasteriser.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    render::TextureCache textures;
    render::RasterTextureCache rasterTextures;
    std::vector<render::Pixel> frame; // offscreen pixels, rows from the top
    int frameWidth = 0, frameHeight = 0;
    std::unique_ptr<render::FrameContext> context; // kept, so its buffers are not remade every frame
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

void drawCamera(render::FrameContext& context, Camera* camera) {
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
    render::FrameContext& context = *s.context;
    if (s.renderer)
        context.BeginFrame(Device::ScreenWidth(), Device::ScreenHeight());
    else
        context.BeginFrame(s.frameWidth, s.frameHeight);
    // Black where no camera clears; skipped when the first camera paints the whole frame anyway.
    const std::vector<Camera*>& cameras = Camera::AllCameras();
    bool coveredByFirstCamera = !cameras.empty() && cameras.front()->clearMode == ClearMode::SolidColor &&
                                cameras.front()->rect.x <= 0 && cameras.front()->rect.y <= 0 &&
                                cameras.front()->rect.w >= 1 && cameras.front()->rect.h >= 1;
    if (!coveredByFirstCamera) context.ClearFrame(Color::Black());
    for (Camera* camera : cameras)
        drawCamera(context, camera);
    context.BeginOverlay();
    for (auto& [key, pass] : s.overlays)
        pass(context);
    context.FinishFrame();
    s.drawCalls += context.drawCalls;
}

bool openRenderer(SDL_Renderer* renderer, bool software) {
    if (!renderer) {
        Log(std::string("graphics: no renderer: ") + SDL_GetError());
        return false;
    }
    GraphicsState& s = state();
    s.renderer = renderer;
    s.software = software;
    s.textures.Attach(renderer, software);
    s.context = std::make_unique<render::SdlDrawContext>(renderer, s.textures);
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
    if (width <= 0 || height <= 0) {
        Log("graphics: cannot make an offscreen frame of " + std::to_string(width) + "x" +
            std::to_string(height));
        return false;
    }
    s.frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    s.frameWidth = width;
    s.frameHeight = height;
    s.software = true;
    auto context = std::make_unique<render::SoftwareDrawContext>(s.rasterTextures);
    context->SetTarget(s.frame.data(), width, height);
    s.context = std::move(context);
    Device::SetScreenSize(width, height);
    return true;
}

void Graphics::Close() {
    GraphicsState& s = state();
    s.context.reset();
    s.textures.Clear();
    s.rasterTextures.Clear();
    s.frame.clear();
    s.frame.shrink_to_fit();
    s.frameWidth = s.frameHeight = 0;
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.window = nullptr;
    s.software = false;
}

bool Graphics::IsOpen() {
    return state().context != nullptr;
}
bool Graphics::IsSoftware() {
    return state().software;
}
long Graphics::DrawCallCount() {
    return state().drawCalls;
}

void Graphics::DrawFrame() {
    GraphicsState& s = state();
    if (!s.context) return;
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
    if (!s.context) {
        Log("screenshot: nothing to draw with; " + path + " not written");
        return false;
    }
    drawEverything();
    int width = s.renderer ? Device::ScreenWidth() : s.frameWidth;
    int height = s.renderer ? Device::ScreenHeight() : s.frameHeight;
    Image image(width, height);
    if (!s.renderer) {
        // The frame's words are already bytes R, G, B, A in memory.
        std::memcpy(image.rgba.data(), s.frame.data(), image.rgba.size());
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

#include "engine/Graphics.h"

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/World.h"
#include "engine/platform/ImageFile.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SoftwareDrawContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace engine {
namespace {
struct GraphicsState {
    // A window on a GPU draws through the platform's renderer; offscreen frames, and windows
    // without a GPU, through our own rasteriser into `frame`.
    bool window = false;
    bool software = false;
    bool vsync = false;
    bool unshown = false;                      // drawn pixels the window has not been shown yet
    std::vector<render::IntRect> unshownAreas; // where they are
    bool drawingChosen = false;                // a window's: by its GPU or by our rasteriser
    render::RasterTextureCache rasterTextures;
    std::vector<render::Pixel> frame; // the rasteriser's pixels, rows from the top
    int frameWidth = 0, frameHeight = 0;
    std::unique_ptr<render::FrameContext> context; // kept, so its buffers are not remade every frame
    // The map's order is the drawing order: lower orders first, and equal orders by id, so in the
    // order they were added.
    std::map<std::pair<int, int>, Graphics::OverlayPass> overlays; // (order, id)
    int nextOverlayId = 1;
    // A running total over all frames; the context's own count restarts with each frame.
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

// Clears the camera's area if asked, then draws what it sees from back to front. BeginCamera must
// come first, since WorldToPixel below depends on it.
void drawCamera(render::FrameContext& context, Camera* camera) {
    GraphicsState& s = state();
    context.BeginCamera(camera);
    if (camera->clearMode == ClearMode::SolidColor) {
        // The rect counts from the bottom and pixels from the top: y 0 and h 0.25 on 600 rows give
        // a top edge at 450.
        PixelRect area{camera->rect.x * context.screenWidth(),
                       (1 - camera->rect.y - camera->rect.h) * context.screenHeight(),
                       camera->rect.w * context.screenWidth(), camera->rect.h * context.screenHeight()};
        // Alpha is forced to 1, so a see-through background colour still covers what was there.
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
        // Sorting order outranks depth: a renderer of order 1 is drawn over one of order 0 even if
        // it is farther away.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth; // far first
        return a.index < b.index;
    });
    for (auto& entry : s.visible)
        entry.renderer->Draw(context);
}

// Draws the frame; false when its pixels are the last frame's.
bool drawEverything() {
    GraphicsState& s = state();
    render::FrameContext& context = *s.context;
    context.BeginFrame(s.frameWidth, s.frameHeight);
    // Black where no camera clears; skipped when the first camera paints the whole frame anyway.
    const std::vector<Camera*>& cameras = Camera::AllCameras();
    // Only the first camera counts, as a later one would paint over black that had already been
    // needed.
    bool coveredByFirstCamera = !cameras.empty() && cameras.front()->clearMode == ClearMode::SolidColor &&
                                cameras.front()->rect.x <= 0 && cameras.front()->rect.y <= 0 &&
                                cameras.front()->rect.w >= 1 && cameras.front()->rect.h >= 1;
    if (!coveredByFirstCamera) context.ClearFrame(Color::Black());
    for (Camera* camera : cameras)
        drawCamera(context, camera);
    context.BeginOverlay();
    for (auto& [key, pass] : s.overlays)
        pass(context);
    // Called after the overlays, because a context that records its draws carries them out here.
    bool changed = context.FinishFrame();
    s.drawCalls += context.drawCalls;
    return changed;
}

// The rasteriser's frame at this size (kept when it already is).
void useRasterFrame(int width, int height) {
    // The cast below holds only if an existing context is the rasteriser's; OpenOffscreen drops a
    // GPU context before coming here for that reason.
    GraphicsState& s = state();
    if (s.context && s.frameWidth == width && s.frameHeight == height) return;
    // Resizing may move the buffer, so the context must be given the new pointer with SetTarget
    // each time.
    s.frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    s.frameWidth = width;
    s.frameHeight = height;
    if (!s.context) s.context = std::make_unique<render::SoftwareDrawContext>(s.rasterTextures);
    static_cast<render::SoftwareDrawContext&>(*s.context).SetTarget(s.frame.data(), width, height);
}
} // namespace

bool Graphics::OpenWindow(const std::string& title, int width, int height) {
    if (!platform::OpenWindow(title, width, height)) return false;
    GraphicsState& s = state();
    s.window = true;
    s.drawingChosen = false;
    int w = width, h = height;
    platform::WindowPixelSize(w, h);
    Device::SetScreenSize(w, h);
    s.frameWidth = w;
    s.frameHeight = h;
    return true;
}

namespace {
// How the window's frames are drawn is settled when the first is: finding out whether a GPU
// draws takes a while, which the game's start runs beside.
void chooseDrawing() {
    GraphicsState& s = state();
    if (!s.window || s.drawingChosen) return;
    s.drawingChosen = true;
    platform::WindowFacts facts;
    platform::ChooseDrawing(facts);
    s.software = facts.software;
    s.vsync = facts.vsync;
    int w = s.frameWidth, h = s.frameHeight;
    platform::WindowPixelSize(w, h);
    Device::SetScreenSize(w, h);
    if (s.software) {
        useRasterFrame(w, h);
    } else {
        s.context = platform::MakeDrawContext();
        s.frameWidth = w;
        s.frameHeight = h;
    }
}
} // namespace

bool Graphics::SetFullscreen(bool fullscreen) {
    if (!state().window) return false;
    if (!platform::SetWindowFullscreen(fullscreen)) return false;
    // The picture must be shown again at the new size even if nothing in it changed.
    Invalidate();
    return true;
}

void Graphics::SetWindowIcon(const std::string& resource) {
    if (!state().window) return;
    const Image icon = platform::ReadImageFile(AssetPath(resource, ".png"));
    // A failed load has no width, and the window then keeps the icon it had.
    if (icon.width > 0) platform::SetWindowIcon(icon);
}

bool Graphics::OpenOffscreen(int width, int height) {
    GraphicsState& s = state();
    if (width <= 0 || height <= 0) {
        Log("graphics: cannot make an offscreen frame of " + std::to_string(width) + "x" +
            std::to_string(height));
        return false;
    }
    // A GPU context cannot draw into the frame buffer, so it goes and useRasterFrame makes a
    // rasteriser instead. One that is already there is reused.
    if (!s.software) s.context.reset();
    s.software = true;
    useRasterFrame(width, height);
    Device::SetScreenSize(width, height);
    return true;
}

void Graphics::Close() {
    GraphicsState& s = state();
    s.context.reset();
    s.rasterTextures.Clear();
    s.frame.clear();
    s.frame.shrink_to_fit();
    s.frameWidth = s.frameHeight = 0;
    if (s.window) platform::CloseWindow();
    s.window = false;
    s.drawingChosen = false;
    s.software = false;
}

bool Graphics::IsOpen() {
    return state().context != nullptr || state().window;
}
bool Graphics::IsSoftware() {
    chooseDrawing();
    return state().software;
}
size_t Graphics::RendererBytes() {
    return state().rasterTextures.Bytes() + state().frame.capacity() * sizeof(render::Pixel);
}
long Graphics::DrawCallCount() {
    return state().drawCalls;
}

void Graphics::DrawFrame() {
    RenderFrame();
    ShowFrame();
}

bool Graphics::RenderFrame() {
    chooseDrawing();
    GraphicsState& s = state();
    if (!s.context) return false;
    if (s.window) {
        int w = 0, h = 0;
        platform::WindowPixelSize(w, h);
        if (w > 0 && h > 0) {
            Device::SetScreenSize(w, h);
            if (s.software) {
                useRasterFrame(w, h);
            } else {
                s.frameWidth = w;
                s.frameHeight = h;
            }
        }
    }
    if (!drawEverything()) return false;
    s.unshown = true;
    if (s.software) s.context->AddChangedAreas(s.unshownAreas);
    return true;
}

namespace {
void showPixels() {
    GraphicsState& s = state();
    // Frames drawn and not shown add up; past a few dozen parts the whole frame is as cheap.
    if (s.unshownAreas.size() > 64) s.unshownAreas.assign(1, {0, 0, s.frameWidth, s.frameHeight});
    platform::ShowPixels(s.frame.data(), s.frameWidth, s.frameHeight, s.unshownAreas.data(),
                         static_cast<int>(s.unshownAreas.size()));
    s.unshownAreas.clear();
}
} // namespace

bool Graphics::ShowFrame() {
    GraphicsState& s = state();
    if (!s.window || !s.context) return false;
    // A still frame is not shown again: the window keeps its picture, and costs nothing.
    bool shown = !s.software || s.unshown;
    if (!s.software)
        platform::PresentWindow();
    else if (s.unshown)
        showPixels();
    s.unshown = false;
    return shown;
}

bool Graphics::ShowWaitsForDisplay() {
    // True when presenting itself holds the loop to the display's rate. Software windows and
    // offscreen frames answer false, so the caller must do its own pacing.
    return state().window && !state().software && state().vsync;
}

void Graphics::Invalidate() {
    if (state().context) state().context->Invalidate();
}

bool Graphics::SaveScreenshot(const std::string& path) {
    chooseDrawing();
    GraphicsState& s = state();
    if (!s.context) {
        Log("screenshot: nothing to draw with; " + path + " not written");
        return false;
    }
    if (drawEverything() && s.software) s.context->AddChangedAreas(s.unshownAreas);
    Image image(s.frameWidth, s.frameHeight);
    std::string error;
    if (s.software) {
        // The frame's words are already bytes R, G, B, A in memory.
        std::memcpy(image.rgba.data(), s.frame.data(), image.rgba.size());
    } else if (!platform::ReadWindowPixels(image, error)) {
        Log("screenshot: cannot read the frame: " + error);
        return false;
    }
    if (s.window) {
        if (s.software)
            showPixels();
        else
            platform::PresentWindow();
    }
    return render::WritePng(path, image);
}

int Graphics::AddOverlayPass(int order, OverlayPass pass) {
    // Ids start at 1 and are not reused, so an old id cannot remove a newer pass.
    int id = state().nextOverlayId++;
    state().overlays.emplace(std::make_pair(order, id), std::move(pass));
    return id;
}

void Graphics::RemoveOverlayPass(int id) {
    // The map is keyed by order first, so an id has to be searched for; an unknown one changes
    // nothing. A pass must not remove itself while it runs, because drawEverything's loop is
    // standing on its entry.
    auto& overlays = state().overlays;
    for (auto it = overlays.begin(); it != overlays.end(); ++it)
        if (it->first.second == id) {
            overlays.erase(it);
            return;
        }
}

} // namespace engine

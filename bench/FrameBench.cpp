// The engine frame at 1280x720 on the headless renderer (the engine's own rasteriser): 200 tinted rotated
// sprites, 60 rich-text widgets, 2,000 gradient triangles, 4 particle systems and 6 trails. The same frame's
// draw list is also issued straight to an SDL software renderer, the fastest SDL path without a display, to
// compare against, and the logic step runs alone to show what a frame costs without drawing.
#include "AllocationCounter.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Mesh.h"
#include "engine/Particles.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/Trail.h"
#include "engine/UiFactory.h"
#include "engine/UiText.h"
#include "engine/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// SDL's own allocations, counted apart: SDL is handed these before it allocates anything. They
// go on to malloc, so the process-wide count still holds them too.
std::atomic<long> sdlAllocations{0};
void* sdlMalloc(size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void* sdlCalloc(size_t count, size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(count, size);
}
void* sdlRealloc(void* pointer, size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(pointer, size);
}
// Not counted, since the figures are blocks requested. It must be installed with the other three,
// so that memory from std::malloc goes back to std::free.
void sdlFree(void* pointer) {
    std::free(pointer);
}
// Initialised before main, so the hooks are in place before the benchmarks start SDL. False means
// SDL refused them, and reportAllocations then leaves SDL's share out.
const bool sdlCounted = SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree) == 0;

using namespace engine;

constexpr int Width = 1280, Height = 720;
constexpr double FrameTime = 1.0 / 60;
// Three seconds at 60 frames a second, longer than the longest particle life (2.5 s) and the
// trails (0.5 s), so their numbers have settled when measuring starts.
constexpr int WarmUpFrames = 180;
const std::vector<InputEvent> noInput;

const Color Tints[6] = {{0.58f, 0.35f, 0.29f, 1}, {0.34f, 0.52f, 0.81f, 1}, {0.99f, 0.47f, 0.21f, 1},
                        {0, 0.73f, 0.66f, 1},     {1, 1, 1, 0.8f},          {0.9f, 0.2f, 0.6f, 1}};

class Spinner : public Cloneable<Spinner, Behaviour> {
public:
    float degreesPerSecond = 30;
    void Update() override { transform().Rotate({0, 0, degreesPerSecond * Time::deltaTime()}); }
};

class Orbit : public Cloneable<Orbit, Behaviour> {
public:
    Vec3 centre;
    float radius = 2, speed = 3, phase = 0;
    // Computes the place from the absolute time, so no error builds up and whatever position the
    // object had is overwritten. The path is an ellipse: radius 2 reaches 2 sideways and 1.2 up
    // and down.
    void Update() override {
        float a = static_cast<float>(Time::time()) * speed + phase;
        transform().SetPosition(centre + Vec3{std::cos(a) * radius, std::sin(a) * radius * 0.6f, 0});
    }
};

// A 64-pixel tile with corners of radius 8, shaded from 200 in the first row to 254 in the last.
TextureId roundedTile() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = std::max(0.0f, std::fabs(x + 0.5f - 32) - 24),
                  dy = std::max(0.0f, std::fabs(y + 0.5f - 32) - 24);
            // Distance beyond the inner square of half-width 24, turned into coverage. Pixel (0,
            // 32) has dx = 7.5 and dy = 0, which gives 0.5 and an alpha of 127; corner pixel (0,
            // 0) is about 10.6 away and gets 0.
            float edge = Clamp01(8 - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = image.Pixel(x, y);
            p[0] = p[1] = p[2] = static_cast<uint8_t>(200 + 55 * y / size);
            p[3] = static_cast<uint8_t>(255 * edge);
        }
    return CreateTexture(std::move(image));
}

// A rosette of `leaves` leaves (quads of two gradient triangles each), a quarter unit long,
// spiralling out from the centre like a plant seen from above.
Mesh leafRosette(int leaves) {
    Mesh mesh;
    for (int i = 0; i < leaves; ++i) {
        float a = static_cast<float>(i) * 2.39996f; // the golden angle
        // Growing with the square root keeps the leaves about equally dense from the centre
        // outwards; leaf 99 starts at about 0.8.
        float r = 0.08f * std::sqrt(static_cast<float>(i));
        Vec3 dir{std::cos(a), std::sin(a), 0}, side{-std::sin(a) * 0.05f, std::cos(a) * 0.05f, 0};
        Vec3 base = dir * r;
        // Read before the insert below, which raises the vertex count; the leaf's indices are
        // offsets from this.
        int first = mesh.vertexCount();
        mesh.vertices.insert(mesh.vertices.end(), {base - side, base + side, base + dir * 0.25f + side,
                                                   base + dir * 0.25f - side});
        mesh.indices.insert(mesh.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    return mesh;
}

// The frame's parts, each under a parent of its own so that it can be measured alone.
enum Part { Sprites, Plants, Effects, Trails, Texts, PartCount };
// Indexed by Part, so the order must follow the enum. Also used as the benchmark labels.
const char* const PartNames[PartCount] = {"sprites", "plants", "effects", "trails", "texts"};

// Texts of the kinds the game's screens show, tags and all.
const char* const TextSamples[6] = {
    "<size=36><b>12,450</b></size>",
    "Speed <color=#F00>7</color>",
    "<color=#0FFF8F>air</color> 14  <color=#00F>water</color> 3",
    "<i>Tap to start</i>",
    "Sunshine: <b>20</b>\n<size=18>the sun warms the soil</size>",
    "<color=#911>ERROR SUBMITTING SCORE</color>",
};

// The state the benchmarks share. The sprite renderers point at tile, so it must stay at one
// address while the scene exists; the static in scene() sees to that.
struct Scene {
    bool built = false;
    std::string store;
    Sprite tile;
    GameObject* parts[PartCount] = {};
};

Scene& scene() {
    static Scene s;
    return s;
}

// Declared here because buildScene ends with it.
void warmUp();

// Builds the scene on the first call and returns at once on later ones, so a benchmark can call it
// without knowing whether another ran before. After tearDown it builds afresh.
void buildScene() {
    Scene& s = scene();
    if (s.built) return;
    s.built = true;
    Options options;
    options.headless = true;
    // A fixed seed makes the engine's random choices repeatable between runs.
    options.seed = 7;
    // A file of its own in the temporary directory; the path is kept so that tearDown can remove
    // it.
    s.store = options.store = (std::filesystem::temp_directory_path() / "elemora-frame-bench.db").string();
    Engine::StartServices(options);
    Graphics::OpenOffscreen(Width, Height);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->orthographicSize = 5;

    for (int p = 0; p < PartCount; ++p)
        if (p != Texts) s.parts[p] = GameObject::Create(PartNames[p]);
    Canvas* canvas = UiFactory::CreateCanvas();
    // The canvas itself stands for the texts part, so switching it off hides the texts; that is
    // why the loop above skips this entry.
    s.parts[Texts] = &canvas->gameObject();
    for (int i = 0; i < 60; ++i) {
        // Sizes run through 18, 22, 26 and 30 while the samples repeat after six, so a pairing of
        // text and size comes back after twelve widgets.
        UiText* text = UiFactory::CreateText("text" + std::to_string(i), canvas->transform(),
                                             TextSamples[i % 6], 18 + i % 4 * 4);
        UiRect* rect = text->rect();
        rect->SetAnchor({0, 0});
        rect->pivot = {0, 0};
        rect->sizeDelta = {250, 60};
        // Four columns and fifteen rows. The last row starts at 542, inside the 720 pixels of the
        // screen, but at a pitch of 38 the boxes, 60 high, overlap.
        rect->anchoredPosition = {10 + 260 * static_cast<float>(i % 4), 10 + 38 * static_cast<float>(i / 4)};
        text->alignment = TextAlignment::MiddleLeft;
    }
    s.tile = {"tile", roundedTile(), {0, 0, 64, 64}, 100};
    for (int i = 0; i < 200; ++i) {
        GameObject* object = GameObject::Create("sprite", &s.parts[Sprites]->transform());
        object->transform().SetPosition(
            {-8.2f + 0.82f * static_cast<float>(i % 20), -4.5f + 1.0f * static_cast<float>(i / 20), 0});
        // Steps of 17 degrees spread the starting angles, so nearly all the sprites need rotated
        // drawing.
        object->transform().SetEulerAngles({0, 0, static_cast<float>(i * 17 % 360)});
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = &s.tile;
        renderer->color = Tints[i % 6];
        // Speeds from 10 to 49 degrees a second, so the sprites do not turn in step.
        object->AddComponent<Spinner>()->degreesPerSecond = static_cast<float>(10 + i % 40);
    }

    // One mesh shared by the ten plants: 100 leaves of two triangles, ten times, make the 2,000
    // triangles.
    auto rosette = std::make_shared<Mesh>(leafRosette(100));
    for (int i = 0; i < 10; ++i) {
        GameObject* object = GameObject::Create("plant", &s.parts[Plants]->transform());
        object->transform().SetPosition(
            {-7.5f + 1.65f * static_cast<float>(i), -3 + 1.2f * static_cast<float>(i % 3), -0.1f});
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = rosette;
        renderer->twoSided = true;
        renderer->material = Material::Gradient();
        renderer->material.SetColor("_ColorBase", {0.13f, 0.83f, 0.03f, 1});
        renderer->material.SetColor("_ColorTip", {0.77f, 0.92f, 0.51f, 0.9f});
    }

    for (int i = 0; i < 4; ++i) {
        GameObject* object = GameObject::Create("effect", &s.parts[Effects]->transform());
        // Depth separates the parts: sprites at 0, plants at -0.1, effects at -0.2 and trails at
        // -0.3. The camera is at -10, so later parts are nearer and are drawn over earlier ones.
        object->transform().SetPosition({-6 + 4.0f * static_cast<float>(i), 2, -0.2f});
        object->transform().SetEulerAngles({-90, 0, 0});
        auto* system = object->AddComponent<ParticleSystem>();
        // With lives of 1.5 to 2.5 seconds, 40 a second keeps between 60 and 100 particles alive
        // in a system.
        system->rateOverTime = 40;
        system->startLifetime = {1.5f, 2.5f};
        system->startSpeed = {1, 2};
        system->startSize = {0.2f, 0.4f};
        system->startColor = {Tints[i], Color::White()};
        system->gravityModifier = 0.1f;
        system->colorOverLifetime.enabled = true;
        system->colorOverLifetime.color = Gradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0});
        system->prewarm = true;
    }

    for (int i = 0; i < 6; ++i) {
        GameObject* object = GameObject::Create("trail", &s.parts[Trails]->transform());
        auto* orbit = object->AddComponent<Orbit>();
        orbit->centre = {-5 + 2.0f * static_cast<float>(i), 0, -0.3f};
        // One radian between neighbours, together with the different speeds, keeps the trails from
        // moving alike.
        orbit->phase = static_cast<float>(i);
        orbit->speed = 2.5f + 0.3f * static_cast<float>(i);
        auto* trail = object->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.05f;
        trail->SetWidths(0.3f, 0);
        trail->SetColors(Tints[i], Tints[i].WithAlpha(0));
    }
    warmUp();
}

// Draws as well as steps, so that work done on first drawing is also over before measuring.
void warmUp() {
    for (int i = 0; i < WarmUpFrames; ++i) {
        Engine::StepFrame(noInput, FrameTime);
        Graphics::DrawFrame();
    }
}

// Shows one part, or the whole scene when part is negative. The scene must be built, as the part
// pointers are null before that. Warms up again so that the change itself is not measured.
void showOnly(int part) {
    for (int p = 0; p < PartCount; ++p)
        scene().parts[p]->SetActive(part < 0 || p == part);
    warmUp();
}

// ---- The engine's side of drawing alone: every renderer builds its draw calls, none reaches SDL

class DiscardingContext final : public DrawContext {
public:
    // Draws every camera's renderers (in the engine's order) and every canvas.
    void DrawFrame() {
        for (Camera* camera : Camera::AllCameras()) {
            // Set before the sort keys are computed, since WorldToPixel reads the camera and its
            // matrix.
            camera_ = camera;
            viewProjection_ = camera->ViewProjection();
            // Clearing keeps the capacity, so after the first frame this list adds no allocations
            // to the count.
            order_.clear();
            for (Renderer* r : World::Renderers())
                if (r && r->IsActiveAndEnabled() && camera->SeesLayer(r->gameObject().layer()))
                    order_.push_back({WorldToPixel(r->SortPoint()).z, r});
            // Lower sortingOrder first, then farther before nearer, so that nearer things cover
            // farther ones. std::sort leaves ties in no particular order, which does not matter
            // here as the vertices are just counted.
            std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
                if (a.second->sortingOrder != b.second->sortingOrder)
                    return a.second->sortingOrder < b.second->sortingOrder;
                return a.first > b.first;
            });
            for (auto& [depth, r] : order_)
                r->Draw(*this);
        }
        // Without a camera WorldToPixel returns its argument unchanged, which is what the canvases
        // get.
        camera_ = nullptr;
        for (Canvas* canvas : Canvas::All())
            canvas->Draw(*this);
    }
    // A running total over the frames drawn; the caller divides it.
    long vertices = 0;

    const Camera* camera() const override { return camera_; }
    int screenWidth() const override { return Width; }
    int screenHeight() const override { return Height; }
    Vec3 WorldToPixel(Vec3 world) const override {
        if (!camera_) return world;
        Vec3 clip = viewProjection_.MultiplyPointAffine(world);
        // Maps -1..1 to the screen and turns y over, as pixels count downwards: clip (0, 0)
        // becomes (640, 360), and clip y 1 becomes row 0.
        return {(clip.x + 1) * 0.5f * Width, (1 - clip.y) * 0.5f * Height, (clip.z + 1) * 0.5f};
    }
    void DrawQuad(TextureId, const PixelRect&, const Vec2[4], Color) override { vertices += 4; }
    void DrawTriangles(TextureId, const Vertex*, int vertexCount, const int*, int) override {
        vertices += vertexCount;
    }
    void FillRect(const PixelRect&, Color) override {}
    void PushClip(const PixelRect&) override {}
    void PopClip() override {}

private:
    const Camera* camera_ = nullptr;
    Mat4 viewProjection_;
    std::vector<std::pair<float, Renderer*>> order_;
};

// ---- The same draw list, straight to SDL

uint8_t channel(float v) {
    // Rounds to the nearest step after clamping, so 0.5 becomes 128, and values outside 0..1
    // cannot wrap round.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// One frame's drawing, captured from the engine's renderers and replayed as bare SDL calls.
class DirectFrame final : public DrawContext {
public:
    // The renderer draws into a surface in memory, so no window is needed; the surface must
    // outlive the renderer.
    DirectFrame() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    // Textures belong to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    ~DirectFrame() override {
        for (auto& [key, texture] : textures_)
            SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    // Runs the engine's renderers once with this object as their context, so the Draw functions
    // below record steps in place of drawing. The list is a snapshot: replaying it does not follow
    // later movement, and a second call would append to it.
    void Capture() {
        for (Camera* camera : Camera::AllCameras()) {
            camera_ = camera;
            viewProjection_ = camera->ViewProjection();
            clear_ = camera->backgroundColor;
            std::vector<std::pair<float, Renderer*>> order;
            for (Renderer* r : World::Renderers())
                if (r && r->IsActiveAndEnabled() && camera->SeesLayer(r->gameObject().layer()))
                    order.push_back({WorldToPixel(r->SortPoint()).z, r});
            // Same order as in DiscardingContext, but stable, so that renderers equal in both keys
            // keep the world's order in the recorded list.
            std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) {
                if (a.second->sortingOrder != b.second->sortingOrder)
                    return a.second->sortingOrder < b.second->sortingOrder;
                return a.first > b.first;
            });
            for (auto& [depth, r] : order)
                r->Draw(*this);
        }
        camera_ = nullptr;
        for (auto it = Canvas::All().rbegin(); it != Canvas::All().rend(); ++it)
            (*it)->Draw(*this);
    }

    // With quadsAsGeometry, sprites go through SDL_RenderGeometry (two textured triangles)
    // instead of SDL_RenderCopyEx: the choice a software path could make for rotated sprites.
    void Draw(bool quadsAsGeometry = false) {
        SDL_SetRenderDrawColor(renderer_, channel(clear_.r), channel(clear_.g), channel(clear_.b), 255);
        SDL_RenderClear(renderer_);
        for (const Step& step : steps_) {
            // Unrotated sprites take the plain copy in both modes. Rotated ones go through the
            // rotating copy or, with quadsAsGeometry, join the triangle meshes below.
            if (step.geometry < 0 && step.angle == 0) {
                SDL_RenderCopyF(renderer_, step.texture, &step.source, &step.target);
                continue;
            }
            if (step.geometry < 0 && !quadsAsGeometry) {
                SDL_RenderCopyExF(renderer_, step.texture, &step.source, &step.target, step.angle, nullptr,
                                  SDL_FLIP_NONE);
                continue;
            }
            // A negative geometry marks a sprite, whose two triangles are stored under quad.
            const Geometry& g = geometry_[step.geometry < 0 ? step.quad : step.geometry];
            SDL_RenderGeometry(renderer_, step.texture, g.vertices.data(),
                               static_cast<int>(g.vertices.size()), g.indices.data(),
                               static_cast<int>(g.indices.size()));
        }
    }
    size_t steps() const { return steps_.size(); }

    const Camera* camera() const override { return camera_; }
    int screenWidth() const override { return Width; }
    int screenHeight() const override { return Height; }
    Vec3 WorldToPixel(Vec3 world) const override {
        if (!camera_) return world;
        Vec3 clip = viewProjection_.MultiplyPointAffine(world);
        return {(clip.x + 1) * 0.5f * Width, (1 - clip.y) * 0.5f * Height, (clip.z + 1) * 0.5f};
    }
    void DrawQuad(TextureId texture, const PixelRect& source, const Vec2 c[4], Color tint) override {
        Step step;
        step.texture = tinted(texture, tint);
        step.source = {static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.w),
                       static_cast<int>(source.h)};
        // Corners run around the quad from c[0], so c[1] and c[3] are its neighbours along the
        // width and the height.
        Vec2 across = c[1] - c[0], upward = c[3] - c[0];
        float w = across.Length(), h = upward.Length();
        Vec2 centre = (c[0] + c[2]) * 0.5f;
        // SDL takes an unrotated rectangle and turns it about its centre, so the size comes from
        // the edge lengths and the centre from the middle of the diagonal.
        step.target = {centre.x - w / 2, centre.y - h / 2, w, h};
        bool axisAligned = std::fabs(across.y) < 0.01f && std::fabs(upward.x) < 0.01f;
        // Degrees, as SDL expects. Pixel y grows downwards, so an edge pointing along (0, 10)
        // gives 90, a clockwise quarter turn, which matches SDL's direction. Tilts under a
        // hundredth of a pixel count as none and get the cheaper copy.
        step.angle = axisAligned ? 0 : std::atan2(across.y, across.x) * 180.0 / Pi;
        float tw = static_cast<float>(TextureWidth(texture)), th = static_cast<float>(TextureHeight(texture));
        float u0 = source.x / tw, u1 = (source.x + source.w) / tw, v0 = source.y / th,
              v1 = (source.y + source.h) / th;
        const SDL_Color white{255, 255, 255, 255};
        Geometry quad;
        // White vertices, because the tint is already in the texture. The first two corners take
        // v1, the lower edge of the source, since image rows run downwards.
        quad.vertices = {{{c[0].x, c[0].y}, white, {u0, v1}},
                         {{c[1].x, c[1].y}, white, {u1, v1}},
                         {{c[2].x, c[2].y}, white, {u1, v0}},
                         {{c[3].x, c[3].y}, white, {u0, v0}}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        // Stored for rotated and unrotated sprites alike, so that one capture serves both modes of
        // Draw.
        geometry_.push_back(std::move(quad));
        // An index and not a pointer, because the vector may move its elements as it grows.
        step.quad = static_cast<int>(geometry_.size()) - 1;
        steps_.push_back(step);
    }
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        // Vertices and indices are copied, since the caller's arrays need not last until the
        // replay.
        Geometry g;
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& v = vertices[i];
            g.vertices.push_back(
                {{v.position.x, v.position.y},
                 {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                 {v.uv.x, v.uv.y}});
        }
        g.indices.assign(indices, indices + indexCount);
        geometry_.push_back(std::move(g));
        Step step;
        // Colour comes from the vertices, so the texture stays untinted. A zero id means no
        // texture, and SDL then fills with the vertex colours alone.
        step.texture = texture ? tinted(texture, Color::White()) : nullptr;
        step.geometry = static_cast<int>(geometry_.size()) - 1;
        steps_.push_back(step);
    }
    void FillRect(const PixelRect&, Color) override {}
    void PushClip(const PixelRect&) override {}
    void PopClip() override {}

private:
    struct Step {
        // Not owned: textures_ holds the texture, and several steps may share it.
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_FRect target{};
        double angle = 0;
        int geometry = -1; // triangles; -1 for a sprite
        int quad = -1;     // the sprite as two triangles
    };
    struct Geometry {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // Pre-tinted copies, as a careful hand-written software renderer would keep them.
    SDL_Texture* tinted(TextureId id, Color tint) {
        uint32_t packed = tint.Packed();
        // Keyed by texture and packed tint, so the 200 sprites of one tile in six tints need six
        // copies.
        auto key = std::make_pair(id, packed);
        if (auto it = textures_.find(key); it != textures_.end()) return it->second;
        const Image* image = TextureImage(id);
        std::vector<uint8_t> pixels(image->rgba);
        float k[4] = {tint.r, tint.g, tint.b, tint.a};
        // Bytes are in r, g, b, a order, so i % 4 picks the factor: a red of 200 with a tint of
        // 0.5 becomes 100.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(pixels[i] * std::clamp(k[i % 4], 0.0f, 1.0f));
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                                 SDL_TEXTUREACCESS_STATIC, image->width, image->height);
        // The last argument is the length of a row in bytes, four to a pixel.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), image->width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        textures_[key] = texture;
        return texture;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    const Camera* camera_ = nullptr;
    Mat4 viewProjection_;
    Color clear_;
    std::vector<Step> steps_;
    std::vector<Geometry> geometry_;
    std::map<std::pair<TextureId, uint32_t>, SDL_Texture*> textures_;
};

// Kept apart from directFrame so that tearDown can empty the slot without building a scene or a
// frame.
std::unique_ptr<DirectFrame>& directSlot() {
    static std::unique_ptr<DirectFrame> frame;
    return frame;
}

// Captures on the first call, after the scene is built and warmed up, and hands out the same frame
// afterwards. Benchmarks call it before taking their snapshot, so the capture is not in their
// figures.
DirectFrame& directFrame() {
    buildScene();
    auto& frame = directSlot();
    if (!frame) {
        frame = std::make_unique<DirectFrame>();
        frame->Capture();
    }
    return *frame;
}

// The other benchmarks of the executable get the engine back as they would find it.
void tearDown() {
    Scene& s = scene();
    if (!s.built) return;
    // The SDL objects go first, while the engine's services are still running.
    directSlot().reset();
    Engine::StopServices();
    DestroyTexture(s.tile.texture);
    std::filesystem::remove(s.store);
    // Resets built and the part pointers, so a later buildScene starts over and does not use
    // destroyed objects.
    s = Scene{};
}

// Declaring one takes the snapshot, because the initialisers read both counters. Declare it after
// the setup and right before the loop.
struct AllocationCount {
    long heap = static_cast<long>(bench::AllocationCount()), sdl = sdlAllocations.load();
};

// Heap blocks per frame: the engine's (and the game's), and SDL's inside its calls.
void reportAllocations(benchmark::State& state, const AllocationCount& before) {
    double n = static_cast<double>(state.iterations());
    long sdl = sdlAllocations.load() - before.sdl;
    long all = static_cast<long>(bench::AllocationCount()) - before.heap;
    // SDL's blocks are in the total too, so they are taken off: 500 blocks with 200 from SDL over
    // 100 frames report 3 and 2. When SDL refused the hooks, its share cannot be told apart and
    // stays in the first figure.
    state.counters["allocs/frame"] = static_cast<double>(all - (sdlCounted ? sdl : 0)) / n;
    if (sdlCounted) state.counters["sdl_allocs/frame"] = static_cast<double>(sdl) / n;
}

void BM_Frame_Engine(benchmark::State& state) {
    buildScene();
    AllocationCount before;
    // Starting values of running totals; the differences after the loop show whether unchanging
    // texts are laid out or rasterised again.
    long layouts = UiText::LayoutCount(), rasters = UiText::RasterCount();
    for (auto _ : state) {
        Engine::StepFrame(noInput, FrameTime);
        Graphics::DrawFrame();
    }
    reportAllocations(state, before);
    double n = static_cast<double>(state.iterations());
    state.counters["text_layouts/frame"] = static_cast<double>(UiText::LayoutCount() - layouts) / n;
    state.counters["text_rasters/frame"] = static_cast<double>(UiText::RasterCount() - rasters) / n;
}
BENCHMARK(BM_Frame_Engine)->Unit(benchmark::kMillisecond)->MinTime(2);

// One part of the frame alone (on top of the cleared screen).
void BM_Frame_Part(benchmark::State& state) {
    buildScene();
    int part = static_cast<int>(state.range(0));
    state.SetLabel(PartNames[part]);
    showOnly(part);
    AllocationCount before;
    for (auto _ : state) {
        Engine::StepFrame(noInput, FrameTime);
        Graphics::DrawFrame();
    }
    reportAllocations(state, before);
    // The scene is shared, so the hidden parts are shown again for the benchmarks that follow.
    showOnly(-1);
}
// DenseRange includes its upper end, hence PartCount - 1.
BENCHMARK(BM_Frame_Part)->DenseRange(0, PartCount - 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Frame_Direct(benchmark::State& state) {
    DirectFrame& frame = directFrame();
    AllocationCount before;
    for (auto _ : state)
        frame.Draw();
    reportAllocations(state, before);
    // Number of recorded steps, which is the same in each replay.
    state.counters["draws"] = static_cast<double>(frame.steps());
}
BENCHMARK(BM_Frame_Direct)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Frame_DirectSpritesAsGeometry(benchmark::State& state) {
    DirectFrame& frame = directFrame();
    AllocationCount before;
    // Replays the same capture as BM_Frame_Direct, so a difference in time comes from the path
    // taken by rotated sprites.
    for (auto _ : state)
        frame.Draw(true);
    reportAllocations(state, before);
}
BENCHMARK(BM_Frame_DirectSpritesAsGeometry)->Unit(benchmark::kMillisecond)->MinTime(2);

// The logic step and the engine's work of drawing (projection, ordering, geometry), with
// nothing sent to SDL: what the engine adds to a frame, and whether it allocates.
void BM_Frame_LogicAndDrawList(benchmark::State& state) {
    buildScene();
    DiscardingContext context;
    // Grows the draw order list before the count starts. Its vertices are in the total too, which
    // is why the average below divides by iterations + 1.
    context.DrawFrame();
    AllocationCount before;
    for (auto _ : state) {
        Engine::StepFrame(noInput, FrameTime);
        context.DrawFrame();
    }
    reportAllocations(state, before);
    state.counters["vertices/frame"] =
        static_cast<double>(context.vertices) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_Frame_LogicAndDrawList)->Unit(benchmark::kMicrosecond)->MinTime(1);

// The step without drawing; taken from BM_Frame_LogicAndDrawList, it leaves the cost of building
// the draw list.
void BM_Frame_LogicOnly(benchmark::State& state) {
    buildScene();
    AllocationCount before;
    for (auto _ : state)
        Engine::StepFrame(noInput, FrameTime);
    reportAllocations(state, before);
}
BENCHMARK(BM_Frame_LogicOnly)->Unit(benchmark::kMicrosecond)->MinTime(1);

// Engine and direct frames taken in turns, so that both see the same machine at the same time.
void BM_Frame_EngineOverDirect(benchmark::State& state) {
    DirectFrame& frame = directFrame();
    using Clock = std::chrono::steady_clock;
    // Timed by hand, because the library's own figure covers the engine and the direct frame
    // together.
    double engineSeconds = 0, directSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Engine::StepFrame(noInput, FrameTime);
        Graphics::DrawFrame();
        auto t1 = Clock::now();
        frame.Draw();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        directSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1000;
    state.counters["direct_ms"] = directSeconds / n * 1000;
    // Above 1 the engine is slower: 6 ms against 4 ms gives 1.5. The check avoids dividing by
    // zero.
    state.counters["ratio"] = directSeconds > 0 ? engineSeconds / directSeconds : 0;
    // The library may call this function several times while settling on an iteration count;
    // directFrame at the top then builds the scene and the capture again.
    tearDown();
}
BENCHMARK(BM_Frame_EngineOverDirect)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

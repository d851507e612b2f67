#include "garden/GardenBackdrop.h"

#include "engine/Resources.h"
#include "ui/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace garden {
namespace {

using engine::Color;
using engine::Vec3;

// Drawn before everything else of the garden, the sky first (there is no depth buffer).
constexpr int kSkyOrder = -20;
constexpr int kLawnOrder = -18;
// The lawn lies this far above the floor's top so that it is drawn on it, not through it.
constexpr float kLawnLift = 0.001f;
constexpr float kLawnFar = 6000;
// The sky above this band is the flower camera's own background, the sun's sky colour: only a
// band of haze over the horizon is drawn, from a little under it (the lawn covers the rest).
// Heights of its rows over a span of the camera's half height.
constexpr float kSkyRows[] = {-0.02f, 0, 0.08f, 0.22f, 0.5f};
// Depths of the lawn's rows from its near edge (0) to its far edge (1): one colour up to the
// first, then hazier into the distance.
constexpr float kLawnRows[] = {0, 0.2f, 0.23f, 0.3f, 1};

const Color kNightHorizon{0.12f, 0.16f, 0.3f, 1};
const Color kDayHaze{0.7f, 0.86f, 0.98f, 1};
const Color kNightGrass{0.06f, 0.13f, 0.1f, 1};
const Color kDayGrass{0.3f, 0.62f, 0.17f, 1};

// A grid of quads, rows along y (the sky) or z (the lawn) from -0.5 to 0.5 across x.
std::shared_ptr<engine::Mesh> band(const float* rows, int count, bool alongZ) {
    auto mesh = std::make_shared<engine::Mesh>();
    for (int r = 0; r < count; ++r) {
        const float v = alongZ ? rows[r] - 0.5f : rows[r];
        for (float x : {-0.5f, 0.5f}) {
            mesh->vertices.push_back(alongZ ? Vec3{x, 0, v} : Vec3{x, v, 0});
            mesh->colors.push_back(Color::White());
        }
    }
    for (int r = 0; r + 1 < count; ++r) {
        const int a = 2 * r, b = a + 1, c = a + 2, d = a + 3;
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
    return mesh;
}

void paintRows(engine::Mesh& mesh, const Color* colours, int count) {
    for (int r = 0; r < count; ++r)
        mesh.colors[static_cast<size_t>(2 * r)] = mesh.colors[static_cast<size_t>(2 * r + 1)] = colours[r];
}

engine::MeshRenderer* makeBand(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh, int order) {
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
    renderer->twoSided = true;
    renderer->sortingOrder = order;
    return renderer;
}

} // namespace

GardenBackdrop::Colours GardenBackdrop::ColoursFor(Color sunSky) {
    // The sun's sky is (0, 0.627 b, b) for its light b; it is the colour overhead.
    const float light = std::clamp(sunSky.b, 0.0f, 1.0f);
    // the eye reads a half-strength sun as much more than half as bright
    const float seen = std::sqrt(light);
    Colours c;
    c.zenith = sunSky.WithAlpha(1); // the band ends in the camera's own sky
    c.horizon = Color::Lerp(kNightHorizon, kDayHaze, seen);
    c.lawnNear = Color::Lerp(kNightGrass, kDayGrass, seen);
    c.lawnFar = Color::Lerp(c.lawnNear, c.horizon, 0.6f);
    return c;
}

void GardenBackdrop::Initialize(engine::Camera* setFlowerCamera) {
    flowerCamera = setFlowerCamera;
    sky = engine::GameObject::Create("GardenSky", &transform());
    skyRenderer = makeBand(sky, band(kSkyRows, 5, false), kSkyOrder);
    engine::GameObject* lawn = engine::GameObject::Create("GardenLawn", &transform());
    // Reaching past the camera's far end whatever the framing: its edge is never seen.
    lawn->transform().SetPosition({-1000, -1000 + kLawnLift, (kLawnFar - 1000) * 0.5f});
    lawn->transform().SetLocalScale({2 * kLawnFar, 1, kLawnFar + 1000});
    lawnRenderer = makeBand(lawn, band(kLawnRows, 5, true), kLawnOrder);
    LateUpdate();
}

void GardenBackdrop::LateUpdate() {
    if (!flowerCamera) return;
    // The main camera also shows the game; the sky stands in the garden's view only.
    const bool flowerView = ui::CameraManager::CurrentCamera() == "FLOWER";
    if (sky->activeSelf() != flowerView) sky->SetActive(flowerView);
    if (flowerView) follow();
    colour();
}

void GardenBackdrop::follow() {
    // A screen of sky just inside the camera's far end, its horizon where the floor's far edge is seen.
    const Vec3 eye = flowerCamera->transform().position();
    const float distance = flowerCamera->farClip * 0.9f;
    const float halfHeight = distance * std::tan(flowerCamera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float floorFar = std::min(kLawnFar - eye.z, flowerCamera->farClip);
    const float horizon = floorFar > 0 ? eye.y + (-1000 - eye.y) * distance / floorFar : eye.y;
    sky->transform().SetPosition({eye.x, horizon, eye.z + distance});
    sky->transform().SetLocalScale(
        {2.4f * halfHeight * std::max(flowerCamera->aspect(), 1.0f), halfHeight, 1});
}

void GardenBackdrop::colour() {
    const Color sunSky = flowerCamera->backgroundColor;
    if (sunSky == colouredFor) return;
    colouredFor = sunSky;
    const Colours c = ColoursFor(sunSky);
    const Color skyRows[] = {c.horizon, c.horizon, Color::Lerp(c.horizon, c.zenith, 0.4f),
                             Color::Lerp(c.horizon, c.zenith, 0.8f), c.zenith};
    paintRows(*skyRenderer->mesh, skyRows, 5);
    const Color lawnRows[] = {c.lawnNear, Color::Lerp(c.lawnNear, c.lawnFar, 0.5f),
                              Color::Lerp(c.lawnNear, c.lawnFar, 0.7f),
                              Color::Lerp(c.lawnNear, c.lawnFar, 0.9f), c.lawnFar};
    paintRows(*lawnRenderer->mesh, lawnRows, 5);
}

} // namespace garden

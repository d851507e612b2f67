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

// Drawn before everything else of the garden (there is no depth buffer).
constexpr int kBackdropOrder = -20;
// One screen-facing band across the view, from below its bottom to above its top, in heights
// of the camera's half height over the horizon. Below the horizon the lawn: one colour (the
// cheap kind to fill) up to a strip that hazes into the distance. Above it a band of haze that
// ends in the camera's own sky, the sun's sky colour; where that is darker than a moonlit
// night's, one more row of the night sky (one colour again) reaches past the top of the view.
constexpr float kRows[] = {-3, -0.08f, -0.025f, 0, 0, 0.06f, 0.16f, 0.34f, 3};
constexpr int kRowCount = 9;

const Color kNightZenith{0.05f, 0.08f, 0.2f, 1};
const Color kNightHorizon{0.2f, 0.25f, 0.42f, 1};
const Color kDayHaze{0.7f, 0.86f, 0.98f, 1};
const Color kNightGrass{0.1f, 0.2f, 0.14f, 1};
const Color kDayGrass{0.33f, 0.56f, 0.22f, 1};

// A grid of quads, rows along y from -0.5 to 0.5 across x.
std::shared_ptr<engine::Mesh> band(const float* rows, int count) {
    auto mesh = std::make_shared<engine::Mesh>();
    for (int r = 0; r < count; ++r)
        for (float x : {-0.5f, 0.5f}) {
            mesh->vertices.push_back(Vec3{x, rows[r], 0});
            mesh->colors.push_back(Color::White());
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
    // overhead the sun's own sky, but never darker than a moonlit night's
    c.zenith = sunSky.b >= kNightZenith.b ? sunSky.WithAlpha(1)
                                          : Color::Lerp(kNightZenith, sunSky.WithAlpha(1),
                                                        std::max(sunSky.b, 0.0f) / kNightZenith.b);
    c.horizon = Color::Lerp(kNightHorizon, kDayHaze, seen);
    c.lawnNear = Color::Lerp(kNightGrass, kDayGrass, seen);
    c.lawnFar = Color::Lerp(c.lawnNear, c.horizon, 0.6f);
    return c;
}

void GardenBackdrop::Initialize(engine::Camera* setFlowerCamera) {
    flowerCamera = setFlowerCamera;
    sky = engine::GameObject::Create("GardenSky", &transform());
    skyRenderer = makeBand(sky, band(kRows, kRowCount), kBackdropOrder);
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
    // A screen just inside the camera's far end, its horizon where a floor reaching that far ends.
    const Vec3 eye = flowerCamera->transform().position();
    const float distance = flowerCamera->farClip * 0.9f;
    const float halfHeight = distance * std::tan(flowerCamera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float horizon = eye.y + (-1000 - eye.y) * distance / flowerCamera->farClip;
    sky->transform().SetPosition({eye.x, horizon, eye.z + distance});
    sky->transform().SetLocalScale(
        {2.4f * halfHeight * std::max(flowerCamera->aspect(), 1.0f), halfHeight, 1});
}

void GardenBackdrop::colour() {
    const Color sunSky = flowerCamera->backgroundColor;
    if (sunSky == colouredFor) return;
    colouredFor = sunSky;
    const Colours c = ColoursFor(sunSky);
    // Where the night sky is the camera's own, the row above the band is left undrawn.
    const Color above = c.zenith.WithAlpha(c.zenith == sunSky.WithAlpha(1) ? 0 : 1);
    const Color rows[] = {c.lawnNear,
                          c.lawnNear,
                          Color::Lerp(c.lawnNear, c.lawnFar, 0.6f),
                          c.lawnFar,
                          c.horizon,
                          Color::Lerp(c.horizon, c.zenith, 0.4f),
                          Color::Lerp(c.horizon, c.zenith, 0.8f),
                          above,
                          above};
    paintRows(*skyRenderer->mesh, rows, kRowCount);
}

} // namespace garden

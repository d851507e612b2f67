#include "garden/GroundMound.h"

#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "shell/MainManager.h"

#include <algorithm>

namespace garden {
namespace {
constexpr float kMoundShareMin = 0.34f;
constexpr float kMoundShareMax = 1.1f;
} // namespace

void GroundMound::Initialize() {
    gameObject().SetName("GardenGroundMound");
    // The earth is drawn by a child of the mound, sized to read beside the plant the camera frames.
    if (auto* own = gameObject().GetComponent<engine::MeshRenderer>()) {
        own->SetEnabled(false);
        look = engine::GameObject::Create("GardenGroundMound look", &transform());
        renderer = look->AddComponent<engine::MeshRenderer>();
        renderer->lit = own->lit;
        renderer->material = engine::Resources::LoadMaterial("Materials/GroundMaterial");
        // seen close up: rounder than the shared sphere
        static const auto fineSphere =
            std::make_shared<engine::Mesh>(engine::Primitives::BuildSphereMesh(72, 12));
        renderer->mesh = fineSphere;
        renderer->featherSilhouette = true;
    }
    UpdateGroundMound();
}

void GroundMound::UpdateGroundMound() {
    UpdateGroundMound(engine::Store::GetInt("earth_level"));
}

void GroundMound::UpdateGroundMound(int soilQuality) {
    const float q = static_cast<float>(soilQuality);
    transform().SetLocalScale({q, 0.25f, q});
    if (renderer) renderer->material.color = shell::MainManager::EarthColor;
    LateUpdate();
}

void GroundMound::LateUpdate() {
    if (!look) return;
    const float level = transform().localScale().x;
    const Flower* flower = GardenManager::GetFlower();
    const float plant = std::max(flower ? flower->GetFlowerHeight() : 0, 1.0f);
    if (level == fittedLevel && plant == fittedPlant) return;
    fittedLevel = level;
    fittedPlant = plant;
    if (level <= 0) return; // no earth, no mound
    // As wide as the earth level, but kept between a third of the plant's height and a little
    // more than its height, and a low hill rather than a film.
    const float width = std::clamp(level, kMoundShareMin * plant, kMoundShareMax * plant);
    const float height = std::max(0.25f, width * 0.1f);
    look->transform().SetLocalScale({width / level, height / 0.25f, width / level});
}

} // namespace garden

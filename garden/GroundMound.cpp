#include "garden/GroundMound.h"

#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "shell/MainManager.h"

namespace garden {

void GroundMound::Initialize() {
    gameObject().SetName("GardenGroundMound");
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) {
        renderer->material = engine::Resources::LoadMaterial("Materials/GroundMaterial");
        // as wide as the earth level and seen close up: rounder than the shared sphere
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
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>())
        renderer->material.color = shell::MainManager::EarthColor;
}

} // namespace garden

#include "garden/GroundMound.h"

#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "shell/MainManager.h"

namespace garden {

void GroundMound::Initialize() {
    gameObject().SetName("GardenGroundMound");
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>())
        renderer->material = engine::Resources::LoadMaterial("Materials/GroundMaterial");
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

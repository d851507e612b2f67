#pragma once
#include "engine/Behaviour.h"
#include "engine/Mesh.h"

namespace garden {

// The earth mound under the plant: a flattened sphere as wide as the earth level.
class GroundMound : public engine::Behaviour {
public:
    void Initialize();
    void UpdateGroundMound();
    void UpdateGroundMound(int soilQuality);
    // Keeps the drawn earth in proportion to the plant being framed.
    void LateUpdate() override;

private:
    engine::GameObject* look = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    float fittedLevel = -1, fittedPlant = -1;
};

} // namespace garden

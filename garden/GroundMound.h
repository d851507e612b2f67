#pragma once
#include "engine/Behaviour.h"

namespace garden {

// The earth mound under the plant: a flattened sphere as wide as the earth level.
class GroundMound : public engine::Behaviour {
public:
    void Initialize();
    void UpdateGroundMound();
    void UpdateGroundMound(int soilQuality);
};

} // namespace garden

#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {
class ParticleSystem;
}

namespace puzzle {

// A cleared square bursts in its element's colour with a white flash at its heart; for reduced
// flashing the burst is smaller and keeps to the element's colour. The burst's object goes once
// its last particle has.
class ClearBurst : public engine::Behaviour {
public:
    static constexpr int kCount = 26;
    static constexpr int kReducedCount = 10;

    // `centre` in world units (the middle of the square).
    static engine::ParticleSystem* Spawn(engine::Color color, engine::Vec2 centre);

    void Update() override;

private:
    engine::ParticleSystem* system_ = nullptr;
};

} // namespace puzzle

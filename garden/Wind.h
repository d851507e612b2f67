#pragma once
#include "engine/Behaviour.h"
#include "engine/Particles.h"

namespace garden {

// The wind over the garden: a stream of particles that crosses the whole view.
class Wind : public engine::Behaviour {
public:
    void Initialize();
    void StartWindPrewarm();
    // From the stored wind speed; also renews the plant's sway.
    void StartWind();
    void StartWind(float windSpeed);
    void Hide();

    engine::ParticleSystem* windParticles = nullptr;
};

} // namespace garden

#pragma once
#include "engine/Behaviour.h"

#include <deque>

namespace economy {

class VortexStream;

// A spray of straight glowing streams fired from one point, one every `timeBetweenSpawns` on
// the fixed physics step; the streams are pooled by the emitter itself.
class VortexEffect : public engine::Cloneable<VortexEffect, engine::Behaviour> {
public:
    static constexpr float physicsStep = 0.02f;
    static constexpr float streamSpeed = 50;

    float timeBetweenSpawns = 0.1f;
    float timeSinceLastSpawn = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    VortexStream* getVortexStream();
    void DestroyAndPool(VortexStream* stream);
    // Deactivates every idle stream and then the emitter.
    void Hide();

    std::size_t PooledCount() const { return streamQueue_.size(); }

private:
    void fixedStep(float dt);
    void fire();

    std::deque<VortexStream*> streamQueue_;
    engine::GameObject* streamInstance_ = nullptr;
    float stepCarry_ = 0;
};

} // namespace economy

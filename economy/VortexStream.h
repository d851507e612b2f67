#pragma once
#include "engine/Behaviour.h"
#include "engine/Trail.h"

#include <string>

namespace economy {

class VortexEffect;

// One glowing trail on a curved flight: an element trail from a cleared block to its counter,
// or a straight spray stream of a vortex effect. The motion is driven by time, not speed: the
// object reaches its target after `deathTime` and rests there while its trail shrinks.
class VortexStream : public engine::Cloneable<VortexStream, engine::Behaviour> {
public:
    engine::TrailRenderer* trailRenderer = nullptr;
    engine::Weak<VortexEffect> vortexEffect;
    bool isElementTrail = true;
    int elementAmount = 0;
    std::string elementType;
    float moveSpeed = 0;
    engine::Vec3 moveTarget;
    engine::Vec3 startPosition;
    float lifetime = 0;
    float deathTime = 1;
    bool initialized = false;
    float trailTime = 0.15f;
    engine::Vec3 lerpPoint;
    bool playSoundOnDeath = true;

    void Awake() override;
    void Update() override;

    // An element trail from where the object stands to the target; the control point of its
    // curve lies 4 units from the target in a random direction.
    void Initialize(engine::Vec3 setMoveTarget, float setMoveSpeed, float setDeathTime, float setTrailTime,
                    int setElementAmount, const std::string& setElementType);
    // A spray stream: a straight flight along moveVector, owned by its emitter.
    void Initialize(engine::Vec3 moveVector, float setMoveSpeed, VortexEffect* owner);
    void MuteElementSound() { playSoundOnDeath = false; }

    // The point of the flight's curve at t in [0, 1].
    engine::Vec3 PathPoint(float t) const;

private:
    void begin();
    void end();
};

} // namespace economy

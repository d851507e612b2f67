/*
 * Moves an object along a quadratic curve over a set time, then holds it at the target until its
 * trail has faded. Either Initialize sets the target, control point and owner and calls begin,
 * which starts the clock; Update does nothing before that. When time is up, end hands the object
 * back to the pool it belongs to.
 */
#include "economy/VortexStream.h"

#include "economy/ElementTrailManager.h"
#include "economy/VortexEffect.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace economy {

using engine::Vec3;

namespace {
constexpr float kControlPointDistance = 4;
constexpr float kTwoPi = 6.2831853f;
} // namespace

void VortexStream::Awake() {
    trailRenderer = gameObject().GetComponent<engine::TrailRenderer>();
}

// Runs last in both Initialize overloads, since it needs the final trailTime and the object
// already at its start. Clearing the trail prevents a streak from the previous flight's end to the
// new start.
void VortexStream::begin() {
    lifetime = 0;
    startPosition = transform().position();
    if (trailRenderer) {
        trailRenderer->Clear();
        trailRenderer->time = trailTime;
    }
    initialized = true;
}

void VortexStream::Initialize(Vec3 setMoveTarget, float setMoveSpeed, float setDeathTime, float setTrailTime,
                              int setElementAmount, const std::string& setElementType) {
    isElementTrail = true;
    vortexEffect.Reset();
    moveTarget = setMoveTarget;
    moveSpeed = setMoveSpeed;
    deathTime = setDeathTime;
    trailTime = setTrailTime;
    elementAmount = setElementAmount;
    elementType = setElementType;
    playSoundOnDeath = true;
    const float angle = kTwoPi * engine::Random::Value();
    lerpPoint = {moveTarget.x + kControlPointDistance * std::cos(angle),
                 moveTarget.y + kControlPointDistance * std::sin(angle), moveTarget.z};
    begin();
}

void VortexStream::Initialize(Vec3 moveVector, float setMoveSpeed, VortexEffect* owner) {
    isElementTrail = false;
    vortexEffect = owner;
    elementAmount = 0;
    elementType.clear();
    moveSpeed = setMoveSpeed;
    playSoundOnDeath = true;
    if (trailRenderer) trailTime = trailRenderer->time;
    const Vec3 start = transform().position();
    moveTarget = start + moveVector;
    // With the control point halfway, the curve reduces to start + moveVector * t, a straight line
    // at constant speed.
    lerpPoint = start + moveVector * 0.5f;
    begin();
}

// Blends three points by repeated interpolation: at t = 0.5 the result is a quarter start, half
// lerpPoint and a quarter target. The clamp stops it from overshooting either end.
Vec3 VortexStream::PathPoint(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 a = startPosition + (lerpPoint - startPosition) * t;
    const Vec3 b = lerpPoint + (moveTarget - lerpPoint) * t;
    return a + (b - a) * t;
}

void VortexStream::Update() {
    if (!initialized) return;
    if (lifetime <= deathTime) {
        // A deathTime of zero goes straight to the target, avoiding a division by zero.
        transform().SetPosition(PathPoint(deathTime > 0 ? lifetime / deathTime : 1));
    } else {
        transform().SetPosition(moveTarget);
    }
    lifetime += engine::Time::deltaTime();
    // With a deathTime of 1 and a trailTime of 0.15, the stream ends once lifetime passes 1.15 s.
    if (lifetime > deathTime + trailTime) end();
}

void VortexStream::end() {
    initialized = false;
    if (isElementTrail) {
        ElementTrailManager::DestroyAndPool(this);
    } else if (VortexEffect* owner = vortexEffect.Get()) {
        // The emitter is held weakly; if it is gone, the stream just deactivates itself.
        owner->DestroyAndPool(this);
    } else {
        gameObject().SetActive(false);
    }
}

} // namespace economy

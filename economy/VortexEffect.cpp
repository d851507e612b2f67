/*
 * Emits streams from the object's position at a steady rate, independent of the frame rate. Update
 * cuts frame time into fixed steps, and a step that completes the spawn interval fires one stream,
 * taken from the idle queue or copied from the template made in Awake. A finished stream comes
 * back through DestroyAndPool and waits in the queue for reuse.
 */
#include "economy/VortexEffect.h"

#include "economy/ElementTrailManager.h"
#include "economy/VortexStream.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace economy {

using engine::Vec3;

void VortexEffect::Awake() {
    streamInstance_ = ElementTrailManager::CreateStreamTemplate();
}

void VortexEffect::OnDestroy() {
    // Streams of this emitter still flying must not come back to it.
    streamQueue_.clear();
}

void VortexEffect::Update() {
    stepCarry_ += engine::Time::deltaTime();
    // A 0.05 s frame runs two 0.02 s steps and carries about 0.01 s into the next frame.
    while (stepCarry_ >= physicsStep) {
        stepCarry_ -= physicsStep;
        fixedStep(physicsStep);
    }
}

void VortexEffect::fixedStep(float dt) {
    timeSinceLastSpawn += dt;
    if (timeSinceLastSpawn < timeBetweenSpawns) return;
    // Subtracting the interval instead of zeroing the timer keeps the excess, so the average rate
    // holds.
    timeSinceLastSpawn -= timeBetweenSpawns;
    fire();
}

VortexStream* VortexEffect::getVortexStream() {
    VortexStream* stream = nullptr;
    if (streamQueue_.empty()) {
        engine::GameObject* object =
            engine::GameObject::Copy(*streamInstance_, transform().position(), engine::Quat::Identity());
        stream = object->GetComponent<VortexStream>();
    } else {
        stream = streamQueue_.front();
        streamQueue_.pop_front();
        // A reused stream still stands where its last flight ended, and Initialize takes the
        // current position as its start.
        stream->transform().SetPosition(transform().position());
    }
    stream->gameObject().SetActive(true);
    return stream;
}

void VortexEffect::fire() {
    VortexStream* stream = getVortexStream();
    // The sideways parts stay within half a unit against 1 along z, giving a narrow cone; fire
    // negates it, so streams head toward negative z.
    const Vec3 direction =
        Vec3{engine::Random::Value() - 0.5f, engine::Random::Value() - 0.5f, 1}.Normalized();
    stream->Initialize(direction * -streamSpeed, streamSpeed, this);
}

void VortexEffect::DestroyAndPool(VortexStream* stream) {
    if (!stream) return;
    stream->initialized = false;
    stream->gameObject().SetActive(false);
    streamQueue_.push_back(stream);
}

void VortexEffect::Hide() {
    for (VortexStream* stream : streamQueue_)
        stream->gameObject().SetActive(false);
    streamQueue_.clear();
    gameObject().SetActive(false);
}

} // namespace economy

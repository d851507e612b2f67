/*
 * Registers a behaviour with the World when it is attached and unregisters it when detached.
 */
#include "engine/Behaviour.h"

#include "engine/World.h"

namespace engine {

Behaviour::Behaviour() = default;
// started_ is not copied, so a copy begins as not started.
Behaviour::Behaviour(const Behaviour& other) : Component(other) {}
Behaviour::~Behaviour() = default;
void Behaviour::onAttached() {
    World::Register(this);
}
void Behaviour::onDetached() {
    World::Unregister(this);
}

} // namespace engine

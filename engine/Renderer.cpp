/*
 * Keeps the World's registrations in step with renderers being attached and detached.
 */
#include "engine/Renderer.h"

#include "engine/World.h"

namespace engine {
void Renderer::onAttached() {
    World::Register(this);
}
void Renderer::onDetached() {
    World::Unregister(this);
}
} // namespace engine

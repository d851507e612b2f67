/*
 * Sets up a looping particle system as a child of the emblem, so that the place of emission moves
 * with it, and returns it stopped.
 */
#include "menus/VoidTrail.h"

namespace menus {

engine::ParticleSystem* CreateVoidTrail(engine::GameObject& emblem) {
    using namespace engine;
    GameObject* object = GameObject::Create("VoidTrail", &emblem.transform());
    auto* trail = object->AddComponent<ParticleSystem>();
    trail->playOnAwake = false;
    trail->looping = true;
    trail->duration = 1;
    // Left where the emblem was, so the ring's turn draws the trail.
    trail->simulationSpace = SimulationSpace::World;
    trail->startLifetime = RandomRange(0.45f, 0.7f);
    trail->startSpeed = RandomRange(0, 0.4f);
    trail->startSize = RandomRange(0.35f, 0.7f);
    trail->startColor = RandomColor(Color(1, 1, 1, 0.9f), Color(0.75f, 0.6f, 1, 0.8f));
    // About 63 motes live at once at the most (90 a second for up to 0.7 seconds), well under the
    // limit of 200.
    trail->rateOverTime = 90;
    trail->maxParticles = 200;
    trail->shape.type = ParticleShape::Sphere;
    trail->shape.radius = 0.6f;
    trail->sizeOverLifetime.enabled = true;
    // Shrinks to a tenth over the lifetime: a mote born at 0.7 ends at 0.07.
    trail->sizeOverLifetime.size = Curve{{0, 1}, {1, 0.1f}};
    trail->colorOverLifetime.enabled = true;
    trail->colorOverLifetime.color = Gradient{{0, Color(1, 1, 1, 1)}, {1, Color(0.6f, 0.4f, 1, 0)}};
    trail->Stop(true);
    return trail;
}

} // namespace menus

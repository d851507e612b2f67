#pragma once
#include "engine/Particles.h"

namespace menus {

// The void trail an emblem leaves while the ring spins fast: pale motes left behind in the world,
// shrinking and fading. Made stopped; the title screen plays and stops it.
engine::ParticleSystem* CreateVoidTrail(engine::GameObject& emblem);

} // namespace menus

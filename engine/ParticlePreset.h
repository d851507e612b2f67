#pragma once
#include "engine/Json.h"
#include "engine/Particles.h"

#include <string>
#include <string_view>

namespace engine {

// Particle systems described by files in the asset folder: "Particles/Starburst" is
// Particles/Starburst.json. Every member is optional and names the ParticleSystem field it
// sets; ranges are a number or [min, max], colours [r, g, b, a] in 0..1 or a pair of them:
//   {"duration": 1, "looping": false, "prewarm": false, "playOnAwake": true, "startDelay": 0,
//    "startLifetime": [0.5, 1], "startSpeed": 5, "startSize": 0.3, "startRotation": [0, 360],
//    "angularVelocity": 0, "startColor": [[1, 1, 0, 1], [1, 0.5, 0, 1]], "gravityModifier": 0,
//    "simulationSpace": "local" | "world", "maxParticles": 1000, "simulationSpeed": 1,
//    "rateOverTime": 10, "bursts": [[time, count, cycles, interval], ...],
//    "shape": {"type": "point" | "circle" | "cone" | "sphere" | "box", "radius": 1, "angle": 25,
//              "box": [1, 1, 1], "fromEdge": false, "randomizeDirection": 0},
//    "velocityOverLifetime": [x, y, z], "colorOverLifetime": [[t, r, g, b, a], ...],
//    "sizeOverLifetime": [[t, size], ...], "sprite": "Sprites/...", "sortingOrder": 0}
class ParticlePreset {
public:
    // Sets the members present; false with a reason for a value of the wrong kind (the members
    // before it stay set, the rest are skipped).
    static bool Apply(ParticleSystem& system, const Json& preset, std::string* error = nullptr);
    // A new object (named after the last part of the path) with a system set from the preset,
    // which is read once and cached. A missing or malformed preset logs one line naming the
    // path and the object keeps a default system, so an effect is still visible.
    static ParticleSystem* Instantiate(std::string_view path, Transform* parent = nullptr);
    static void ClearCache();
};

} // namespace engine

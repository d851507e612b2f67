#pragma once
#include "engine/Object.h"

namespace themes {
class Stickman;
}

namespace economy {

class VortexEffect;

// The beat-driven decorations of the game view: the stick figure that dances on the music's
// half-beat ticks, and the vortex emitter. Off until created; stopped at every game over.
class EffectsManager {
public:
    static constexpr float kStickmanX = -5, kStickmanY = 10;
    // Far outside the view.
    static constexpr float kVortexX = 1000, kVortexY = 1000;

    static void Initialize() {}
    // Switches the cameras to the game view with effects.
    static void StartGame();
    static void SetGameSpeed(int speed) { gameSpeed = speed; }
    // One half-beat step.
    static void NextFrame();
    static void createStickman();
    static void createVortex();
    static void StopEffects();

    static themes::Stickman* stickman();
    static VortexEffect* vortex();

    static inline int gameSpeed = 1;
    static inline bool stickmanActive = false;
    static inline bool vortexActive = false;

private:
    static inline engine::Weak<themes::Stickman> stickman_;
    static inline engine::Weak<VortexEffect> vortex_;
};

} // namespace economy

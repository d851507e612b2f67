#pragma once
#include "engine/Object.h"

namespace economy {

class Stickman;

// The beat-driven decorations of the game view: the stick figure that dances on the music's
// half-beat ticks. Off until created; stopped at every game over.
class EffectsManager {
public:
    static constexpr float kStickmanX = -5, kStickmanY = 10;

    static void Initialize() {}
    // Switches the cameras to the game view with effects.
    static void StartGame();
    static void SetGameSpeed(int speed) { gameSpeed = speed; }
    // One half-beat step.
    static void NextFrame();
    static void createStickman();
    static void StopEffects();

    static Stickman* stickman();

    static inline int gameSpeed = 1;
    static inline bool stickmanActive = false;
    static inline bool vortexActive = false;

private:
    static inline engine::Weak<Stickman> stickman_;
};

} // namespace economy

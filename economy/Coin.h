#pragma once
#include "engine/Behaviour.h"

namespace economy {

class SpriteAnimation;

// A spinning coin: it pops up and fades where it was earned, or flies on a ballistic arc to a
// destination and then fades. Not pooled: it destroys its object when the fade ends.
class Coin : public engine::Behaviour {
public:
    static constexpr float scale = 0.7f;
    static constexpr float animationFps = 24;

    SpriteAnimation* animationScript = nullptr;
    float gravity = -20;
    engine::Vec3 velocity;
    float fadeTime = 1;
    float currentFadeTime = 1;
    float flyTime = 0;
    bool isFading = false;
    bool isFlying = false;

    // A new object "Coin" at the position, still and not animating.
    static Coin* Create(engine::Vec3 position);

    void Awake() override;
    void Update() override;

    // Ends at the destination's x and y after setFlyTime seconds; the coin keeps its depth.
    void FlyTo(engine::Vec3 destination, float setFlyTime);
    void DoFade() { DoFade(true); }
    void DoFade(bool playSound);
};

} // namespace economy

#pragma once
#include "engine/Behaviour.h"

#include <string_view>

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

    static constexpr engine::Vec3 scoreCoinPosition{-4, 13.4f, -8.1f};
    static constexpr engine::Vec3 speedCoinPosition{-4, 12.4f, -8.1f};

    // A new object "Coin" at the position, still and not animating.
    static Coin* Create(engine::Vec3 position);
    // The in-game echo of a coin earned: "SCORE" or "SPEED" pops one up at its place, with sound.
    // Any other key logs "SPAWN COIN KEY ERROR: " and the key.
    static Coin* SpawnBy(std::string_view spawnType);

    void Awake() override;
    void Update() override;

    // Ends at the destination's x and y after setFlyTime seconds; the coin keeps its depth.
    void FlyTo(engine::Vec3 destination, float setFlyTime);
    void DoFade() { DoFade(true); }
    void DoFade(bool playSound);
};

} // namespace economy

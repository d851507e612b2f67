#pragma once
#include "engine/Behaviour.h"
#include "engine/Particles.h"

namespace economy {

class SpriteAnimation;

// A sparkling gem with a starburst behind it: shown still, or fading in and out where it was
// earned. Not pooled: it destroys itself and its starburst when its fade ends.
class Gem : public engine::Behaviour {
public:
    static constexpr float animationFps = 6;
    static constexpr engine::Vec3 starburstOffset{0, 0, 0.1f};

    SpriteAnimation* animationScript = nullptr;
    engine::ParticleSystem* starburstParticle = nullptr;
    float fadeTime = 2;
    float currentFadeTime = 2;
    bool isFading = false;
    bool fadeUp = true;

    // A new object "Gem" at the position, shown still and opaque.
    static Gem* Create(engine::Vec3 position);
    // The starburst effect from its data file "Particles/Starburst", not playing.
    static engine::ParticleSystem* CreateStarburst(engine::Vec3 position);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowStatic(engine::Vec3 position);
    void SpawnAt(engine::Vec3 position);
    // About 1 s of fade-in, then 1 s of fade-out.
    void DoFade();
    // Fades out over 1 s with a burst.
    void DoFadeOut();
    void DoDestroy();

private:
    void setAlpha(float alpha);
    void placeStarburst(engine::Vec3 position);
};

} // namespace economy

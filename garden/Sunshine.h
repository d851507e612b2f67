#pragma once
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/Particles.h"
#include "engine/Sprite.h"

namespace garden {

// The sun above the garden: a sprite with rays whose strength also lights the sky and the floor.
class Sunshine : public engine::Behaviour {
public:
    void Initialize(engine::Camera* setFlowerCamera, engine::MeshRenderer* setFlowerPlatform);
    // Starts the sun with its rays already out.
    void ShinePrewarm();
    void Shine();
    void Shine(int shineValue);
    void Hide();

    engine::ParticleSystem* sunshineParticles = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    float trueMaxSunshine = 40;
    engine::Camera* flowerCamera = nullptr;
    engine::MeshRenderer* flowerPlatform = nullptr; // its material is the floor's
};

} // namespace garden

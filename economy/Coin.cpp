/*
 * Moves a coin through up to two phases: a flight, whose landing is reported to CurrencyManager,
 * and a fade that ends by destroying the object. FlyTo and DoFade set the velocity and the flags;
 * Update then applies gravity frame by frame and tests isFlying before isFading. A coin given
 * neither call stays where it was created.
 */
#include "economy/Coin.h"

#include "economy/CurrencyManager.h"
#include "economy/SpriteAnimation.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "themes/AudioManager.h"
#include "ui/CameraManager.h"

namespace economy {

Coin* Coin::Create(engine::Vec3 position) {
    engine::GameObject* object = engine::GameObject::Create("Coin");
    object->transform().SetPosition(position);
    object->SetLayer(ui::CameraManager::EffectsLayer);
    return object->AddComponent<Coin>();
}

void Coin::Awake() {
    gameObject().SetName("Coin");
    transform().SetLocalScale({scale, scale, scale});
    // FlyTo and DoFade use this pointer unchecked, so Awake has to run before either.
    animationScript = gameObject().AddComponent<SpriteAnimation>();
    animationScript->SetSprite("coin_sprites");
    animationScript->SetFPS(animationFps);
    animationScript->isAnimating = false;
}

void Coin::DoFade(bool playSound) {
    isFading = true;
    isFlying = false;
    animationScript->isAnimating = true;
    velocity = {4 * engine::Random::Value() - 2, 5, 0};
    currentFadeTime = fadeTime;
    if (playSound) themes::AudioManager::PlayBlockSound("COIN");
}

void Coin::FlyTo(engine::Vec3 destination, float setFlyTime) {
    if (setFlyTime <= 0) {
        // No time to fly: arrive at once.
        transform().SetPosition({destination.x, destination.y, transform().position().z});
        DoFade(false);
        return;
    }
    flyTime = setFlyTime;
    const engine::Vec3 from = transform().position();
    // Solves dy = vy * t + gravity * t * t / 2 for vy. With gravity -20, a climb of 4 in 0.5
    // seconds starts at 8 + 5 = 13.
    velocity = {(destination.x - from.x) / setFlyTime,
                (destination.y - from.y) / setFlyTime - 0.5f * gravity * setFlyTime, 0};
    isFlying = true;
    animationScript->isAnimating = true;
    currentFadeTime = fadeTime;
    themes::AudioManager::PlayBlockSound("COIN");
}

void Coin::Update() {
    const float dt = engine::Time::deltaTime();
    if (isFlying) {
        velocity.y += gravity * dt;
        flyTime -= dt;
        transform().SetPosition(transform().position() + velocity * dt);
        if (flyTime <= 0) {
            // DoFade clears isFlying, so a flight reports its landing once; the fade itself starts
            // with the next frame.
            CurrencyManager::CoinLanded();
            DoFade(false);
        }
        return;
    }
    if (!isFading) return;
    velocity.y += gravity * dt;
    currentFadeTime -= dt;
    if (currentFadeTime <= 0) {
        isFading = false;
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    transform().SetPosition(transform().position() + velocity * dt);
    if (auto* renderer = animationScript->renderer())
        renderer->color = engine::Color(1, 1, 1, currentFadeTime / fadeTime);
}

} // namespace economy

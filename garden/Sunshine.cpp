/*
 * Turns the stored sunshine number into the look of the garden: the sun sprite's size and opacity,
 * the colours of sky and floor, and the size of the ray particles. Initialize has to run first,
 * since it finds the particles, makes the sprite and keeps the camera and floor that the other
 * methods tint. A value of zero or less ends in Hide, which blackens both and switches the sprite
 * off.
 */
#include "garden/Sunshine.h"

#include "engine/Resources.h"
#include "engine/Store.h"

namespace garden {

void Sunshine::Initialize(engine::Camera* setFlowerCamera, engine::MeshRenderer* setFlowerPlatform) {
    transform().SetPosition({-1400, -500, 800});
    sunshineParticles = gameObject().GetComponentInChildren<engine::ParticleSystem>();
    if (!spriteRenderer) {
        engine::GameObject* sun = engine::GameObject::Create("SunSprite", &transform());
        spriteRenderer = sun->AddComponent<engine::SpriteRenderer>();
        spriteRenderer->sprite = engine::Resources::LoadSprite("Sprites/sunshine_sun");
    }
    flowerCamera = setFlowerCamera;
    flowerPlatform = setFlowerPlatform;
    ShinePrewarm();
}

void Sunshine::ShinePrewarm() {
    // Prewarm is on just for the Play inside this one call, so a later Shine starts its rays
    // without it.
    if (sunshineParticles) sunshineParticles->prewarm = true;
    Shine(engine::Store::GetInt("sunshine"));
    if (sunshineParticles) sunshineParticles->prewarm = false;
}

void Sunshine::Shine() {
    Shine(engine::Store::GetInt("sunshine"));
}

void Sunshine::Shine(int shineValue) {
    // in floating point: a value from a damaged store must not overflow
    const float s = 2.0f * static_cast<float>(shineValue);
    if (s <= 0) {
        Hide();
        return;
    }
    spriteRenderer->gameObject().SetActive(true);
    const float scale = static_cast<float>(shineValue) * 10 + 300;
    spriteRenderer->transform().SetLocalScale({scale, scale, scale});
    spriteRenderer->color = {1, 1, 0.7f, 0.01f * s + 0.6f};
    // The maximum is measured against the doubled value: a stored 20 gives s = 40 and b = 1, the
    // full sky colour {0, 0.627, 1}.
    const float b = s / trueMaxSunshine;
    if (flowerCamera) flowerCamera->backgroundColor = {0, 0.627f * b, b, 1};
    if (flowerPlatform) flowerPlatform->material.color = {b / 10, b / 10, b / 10, 0.5f};
    if (sunshineParticles) {
        sunshineParticles->startSize = 0.04f * s + 0.8f;
        sunshineParticles->Play();
    }
}

void Sunshine::Hide() {
    if (flowerCamera) flowerCamera->backgroundColor = {0, 0, 0, 1};
    if (flowerPlatform) flowerPlatform->material.color = {0, 0, 0, 0.5f};
    if (sunshineParticles) sunshineParticles->Stop(true);
    if (spriteRenderer) spriteRenderer->gameObject().SetActive(false);
}

} // namespace garden

/*
 * Drives the wind particles from the stored wind speed, and has the flower, if there is one, renew
 * its wind variables even when there are no particles to start.
 */
#include "garden/Wind.h"

#include "engine/Store.h"
#include "garden/GardenManager.h"

namespace garden {

void Wind::Initialize() {
    windParticles = gameObject().GetComponentInChildren<engine::ParticleSystem>();
    StartWindPrewarm();
}

void Wind::StartWindPrewarm() {
    if (windParticles) windParticles->prewarm = true;
    StartWind();
    if (windParticles) windParticles->prewarm = false;
}

void Wind::StartWind() {
    // in floating point: a wind speed from a damaged store must not overflow the square
    const float w = static_cast<float>(engine::Store::GetInt("wind_speed"));
    StartWind(w * (w + 10) / 10.0f);
    if (Flower* flower = GardenManager::GetFlower()) flower->UpdateWindVariables();
}

void Wind::StartWind(float windSpeed) {
    if (!windParticles) return;
    if (windSpeed <= 0) {
        windParticles->Stop();
        return;
    }
    transform().SetPosition({-2000, -1000, 800});
    const float v = windSpeed * 10 + 200;
    windParticles->startSpeed = v;
    // Lifetime is distance over speed, so a particle covers 2000 units in any wind: a stored 10
    // gives windSpeed 20, v = 400 and 5 seconds.
    windParticles->startLifetime = 2000 / v;
    windParticles->Play();
}

void Wind::Hide() {
    if (windParticles) windParticles->Stop(true);
}

} // namespace garden

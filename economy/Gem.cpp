/*
 * Shows a gem sprite with a particle burst and runs its fade. Create adds the component, whose
 * Awake builds the animation and the burst, and then shows the gem still. SpawnAt, DoFade and
 * DoFadeOut set the starting state, and Update moves currentFadeTime up to half of fadeTime and
 * back to 0, where the gem destroys itself. The burst's settings come from a data file that is
 * read once and shared by all gems.
 */
#include "economy/Gem.h"

#include "economy/SpriteAnimation.h"
#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "puzzle/GameMenu.h"
#include "themes/AudioManager.h"
#include "ui/CameraManager.h"

#include <fstream>
#include <sstream>

namespace economy {

using engine::Json;
using engine::Vec3;

namespace {

// Accepts a pair as the two ends of a random range or one number as a fixed value; other input
// gives the fallback.
engine::RandomRange rangeOf(const Json& value, float fallback) {
    if (value.IsArray() && value.Size() == 2) return {value[0].AsFloat(), value[1].AsFloat()};
    if (value.IsNumber()) return value.AsFloat();
    return fallback;
}

engine::Color colorOf(const Json& value, engine::Color fallback) {
    if (!value.IsArray() || value.Size() != 4) return fallback;
    return {value[0].AsFloat(), value[1].AsFloat(), value[2].AsFloat(), value[3].AsFloat()};
}

// Without exactly two values the curve is a constant 1, which leaves the particle size unchanged.
engine::Curve curveOf(const Json& value) {
    if (!value.IsArray() || value.Size() != 2) return engine::Curve(1);
    return engine::Curve::Linear(value[0].AsFloat(), value[1].AsFloat());
}

// The static runs the lambda at the first call only. A failed load is logged once and kept as an
// empty object, so configure then uses its defaults and the file is not tried again.
const Json& starburstData() {
    static const Json data = [] {
        std::ifstream file(engine::AssetPath("Particles/Starburst", ".json"));
        std::stringstream text;
        text << file.rdbuf();
        Json parsed = Json::Parse(text.str());
        if (!file || parsed.IsError() || !parsed.IsObject()) {
            engine::Log("Missing resource: Particles/Starburst");
            return Json::Object();
        }
        return parsed;
    }();
    return data;
}

// The effect's settings as the data file gives them; a missing setting keeps a small burst.
void configure(engine::ParticleSystem& system, const Json& data) {
    system.playOnAwake = false;
    system.looping = false;
    system.duration = data["duration"].IsNumber() ? data["duration"].AsFloat() : 1;
    system.startLifetime = rangeOf(data["startLifetime"], 0.6f);
    system.startSpeed = rangeOf(data["startSpeed"], 3);
    system.startSize = rangeOf(data["startSize"], 0.2f);
    system.startRotation = rangeOf(data["startRotation"], 0);
    system.startColor = engine::RandomColor(colorOf(data["startColor"], engine::Color::White()),
                                            colorOf(data["startColorAlt"], engine::Color::White()));
    system.gravityModifier = data["gravityModifier"].AsFloat();
    system.simulationSpace = engine::SimulationSpace::World;
    system.maxParticles = data["maxParticles"].IsNumber() ? data["maxParticles"].AsInt() : 64;
    system.rateOverTime = data["rateOverTime"].AsFloat();
    system.bursts.clear();
    const Json bursts = data["bursts"];
    for (std::size_t k = 0; k < bursts.Size(); ++k) {
        const Json burst = bursts.At(k);
        engine::ParticleBurst b;
        b.time = burst["time"].AsFloat();
        b.count = burst["count"].IsNumber() ? burst["count"].AsInt() : 1;
        b.cycles = burst["cycles"].IsNumber() ? burst["cycles"].AsInt() : 1;
        b.interval = burst["interval"].IsNumber() ? burst["interval"].AsFloat() : 0.01f;
        system.bursts.push_back(b);
    }
    // Without a burst or a steady rate nothing would be emitted, so 24 particles at time 0 stand
    // in.
    if (system.bursts.empty() && system.rateOverTime <= 0) system.bursts.push_back({0, 24, 1, 0.01f});
    system.shape.type = engine::ParticleShape::Circle;
    system.shape.radius = data["radius"].IsNumber() ? data["radius"].AsFloat() : 0.1f;
    system.sizeOverLifetime.enabled = data["sizeOverLifetime"].IsArray();
    system.sizeOverLifetime.size = curveOf(data["sizeOverLifetime"]);
    system.colorOverLifetime.enabled = true;
    // Without a valid endColor the particles fade to transparent.
    system.colorOverLifetime.color = engine::Gradient::Linear(
        engine::Color::White(), colorOf(data["endColor"], engine::Color(1, 1, 1, 0)));
}

} // namespace

engine::ParticleSystem* Gem::CreateStarburst(Vec3 position) {
    engine::GameObject* object = engine::GameObject::Create("Starburst");
    object->SetLayer(ui::CameraManager::EffectsLayer);
    object->transform().SetPosition(position);
    auto* system = object->AddComponent<engine::ParticleSystem>();
    configure(*system, starburstData());
    system->Stop(true);
    return system;
}

Gem* Gem::Create(Vec3 position) {
    engine::GameObject* object = engine::GameObject::Create("Gem");
    object->SetLayer(ui::CameraManager::EffectsLayer);
    Gem* gem = object->AddComponent<Gem>();
    // ShowStatic uses animationScript, so Awake must have run by now.
    gem->ShowStatic(position);
    return gem;
}

void Gem::Awake() {
    gameObject().SetName("Gem");
    transform().SetLocalScale({0.4f, 0.4f, 1});
    const Vec3 counter = puzzle::GameMenu::GetElementCounterWorldPosition("gem");
    // The place at the counter holds until a caller such as Create moves the gem.
    transform().SetPosition(counter);
    animationScript = gameObject().AddComponent<SpriteAnimation>();
    animationScript->SetSprite("gem_sprites");
    animationScript->SetFPS(animationFps);
    animationScript->isAnimating = false;
    starburstParticle = CreateStarburst(counter + starburstOffset);
}

void Gem::OnDestroy() {
    // The burst is an object of its own, not a child of the gem, so it has to be destroyed here,
    // just as placeStarburst has to move it along.
    if (starburstParticle) engine::GameObject::Destroy(&starburstParticle->gameObject());
    starburstParticle = nullptr;
}

void Gem::setAlpha(float alpha) {
    if (auto* renderer = animationScript->renderer()) renderer->color = engine::Color(1, 1, 1, alpha);
}

void Gem::placeStarburst(Vec3 position) {
    if (starburstParticle) starburstParticle->transform().SetPosition(position + starburstOffset);
}

void Gem::ShowStatic(Vec3 position) {
    transform().SetPosition(position);
    animationScript->isAnimating = false;
    setAlpha(1);
    placeStarburst(position);
    if (starburstParticle) starburstParticle->Stop();
}

// Leaves the gem transparent with only the burst to see: its alpha stays 0 until a fade is started
// or ShowStatic is called.
void Gem::SpawnAt(Vec3 position) {
    transform().SetPosition(position);
    animationScript->isAnimating = true;
    setAlpha(0);
    placeStarburst(position);
    if (starburstParticle) starburstParticle->Play();
}

void Gem::DoFade() {
    isFading = true;
    animationScript->isAnimating = true;
    // Starts just above 0: at 0, a frame with no elapsed time would count as the end of the fade
    // and destroy the gem.
    currentFadeTime = 0.01f;
    themes::AudioManager::PlayReservedBlockSound("GEM");
}

void Gem::DoFadeOut() {
    isFading = true;
    animationScript->isAnimating = true;
    // Starts at the peak. On a new gem fadeUp is still true, so the first Update reaches the half,
    // is held there and turns the fade downward.
    currentFadeTime = fadeTime * 0.5f;
    themes::AudioManager::PlayReservedBlockSound("GEM");
    if (starburstParticle) starburstParticle->Play();
}

void Gem::DoDestroy() {
    engine::GameObject::Destroy(&gameObject());
}

void Gem::Update() {
    if (!isFading) return;
    const float dt = engine::Time::deltaTime();
    currentFadeTime += fadeUp ? dt : -dt;
    const float half = fadeTime * 0.5f;
    if (currentFadeTime <= 0) {
        isFading = false;
        setAlpha(0);
        DoDestroy();
        return;
    }
    // With fadeTime 2 the half is 1: a time of 0.25 gives alpha 0.25 on the way up and on the way
    // down. A time past 1 is held at 1, so alpha does not exceed 1 and the way down begins from
    // full.
    if (currentFadeTime >= half) {
        currentFadeTime = half;
        fadeUp = false;
    }
    setAlpha(currentFadeTime / half);
}

} // namespace economy

#include "engine/Particles.h"

#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Gravity = 9.81f;
constexpr float MaxStep = 1.0f / 30.0f;
// A cycle shorter than this would make the emission loop spin.
constexpr float MinDuration = 0.01f;

uint64_t mixSeed(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Every system made in a run gets its own stream, derived from the game's seed.
uint32_t systemsMade = 0;

Vec3 onUnitSphere(float a, float b) {
    float z = 2 * a - 1, phi = 2 * Pi * b;
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

} // namespace

float ParticleSystem::random() {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(rng_ >> 40) * (1.0f / 16777216.0f);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    seed_ = seed;
    uint64_t base = seed ? seed : mixSeed((static_cast<uint64_t>(Random::seed()) << 32) | systemsMade++);
    rng_ = mixSeed(base);
}

void ParticleSystem::Awake() {
    // Copies (templates, pools) draw their own stream unless a seed was fixed.
    SetRandomSeed(seed_);
    renderer_.Reset(); // a copy's handle still names the original's renderer
    ensureRenderer();
}

void ParticleSystem::ensureRenderer() {
    if (renderer_) return;
    auto* existing = gameObject().GetComponent<ParticleSystemRenderer>();
    renderer_ = existing ? existing : gameObject().AddComponent<ParticleSystemRenderer>();
    renderer_->system_ = this;
    renderer_->sortingOrder = sortingOrder;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
    // A pooled effect comes back clean.
    Stop(true);
}

void ParticleSystem::Start() {
    // Settings made right after AddComponent (prewarm among them) apply to the first play.
    if (playing_ && prewarm && looping && !prewarmed_ && time_ == 0 && particles_.empty()) runPrewarm();
}

void ParticleSystem::Update() {
    float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * simulationSpeed;
    step(dt);
    if (renderer_) renderer_->sortingOrder = sortingOrder;
}

void ParticleSystem::Play() {
    if (playing_) {
        paused_ = false;
        // A system that started by itself (play on awake, on enable) still warms up once when
        // asked to play with pre-warm on.
        if (prewarm && looping && !prewarmed_) runPrewarm();
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    rateCarry_ = 0;
    prewarmed_ = false;
    delayLeft_ = std::max(0.0f, startDelay.At(random()));
    if (prewarm && looping) runPrewarm();
}

void ParticleSystem::runPrewarm() {
    delayLeft_ = 0;
    float cycle = std::max(duration, MinDuration);
    int steps = std::clamp(static_cast<int>(std::ceil(cycle / MaxStep)), 1, 3000);
    float dt = cycle / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i)
        step(dt);
    prewarmed_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        emitOne(0);
}

void ParticleSystem::Simulate(float seconds) {
    bool wasPaused = paused_;
    paused_ = false;
    while (seconds > 0) {
        float dt = std::min(seconds, MaxStep);
        step(dt);
        seconds -= dt;
    }
    paused_ = wasPaused;
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulationSpace == SimulationSpace::Local ? transform().TransformPoint(particle.position)
                                                     : particle.position;
}

void ParticleSystem::step(float dt) {
    if (paused_ || dt <= 0) return;
    advanceParticles(dt);
    if (!playing_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float cycle = std::max(duration, MinDuration);
    float remaining = dt;
    for (int guard = 0; remaining > 0 && playing_ && guard < 10000; ++guard) {
        float span = std::min(remaining, cycle - time_);
        remaining -= span;
        emitOverSpan(time_, span, remaining);
        time_ += span;
        if (time_ >= cycle - 1e-6f) {
            if (looping) {
                time_ = 0;
            } else {
                time_ = cycle;
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::advanceParticles(float dt) {
    if (particles_.empty()) return;
    Vec3 gravity{0, -Gravity * gravityModifier, 0};
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
        gravity = transform().WorldToLocal().MultiplyVector(gravity);
    const auto& vol = velocityOverLifetime;
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        Vec3 v = p.velocity;
        if (vol.enabled) v += vol.velocity * vol.multiplier.Evaluate(p.age / p.lifetime);
        p.position += v * dt;
        p.rotation += p.angularVelocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

// Emits what falls due in [from, from + span) of the cycle; `after` is the time left in the
// step beyond the span. Each particle is aged by the time since its own moment of birth, so
// long steps (pre-warm) still give an even stream.
void ParticleSystem::emitOverSpan(float from, float span, float after) {
    float to = from + span;
    // Summed frame times fall a hair short of round figures; a burst due at 1 s fires on the
    // frame that reaches 1 s.
    constexpr float slack = 1e-5f;
    float low = from > 0 ? from + slack : -1, high = to + slack;
    for (const ParticleBurst& burst : bursts) {
        int cycles = std::max(burst.cycles, 1);
        for (int c = 0; c < cycles; ++c) {
            float at = burst.time + static_cast<float>(c) * burst.interval;
            if (at < low || at >= high) continue;
            for (int i = 0; i < burst.count; ++i)
                emitOne(std::max(0.0f, to - at) + after);
        }
    }
    if (rateOverTime <= 0) return;
    double before = rateCarry_;
    rateCarry_ += static_cast<double>(rateOverTime) * span;
    // The small allowance keeps float frame times from losing a particle at exact counts.
    int due = static_cast<int>(std::floor(rateCarry_ + 1e-4));
    for (int j = 1; j <= due; ++j) {
        float at = from + static_cast<float>((j - before) / rateOverTime);
        emitOne(std::clamp(to - at, 0.0f, span) + after);
    }
    rateCarry_ -= due;
}

void ParticleSystem::emitOne(float preAge) {
    // Every draw happens whether or not the particle is kept, so the stream stays in step.
    float rLifetime = random(), rSpeed = random(), rSize = random(), rRotation = random(), rSpin = random(),
          rColor = random(), s1 = random(), s2 = random(), s3 = random();
    Vec3 randomDir = shape.randomizeDirection > 0 ? onUnitSphere(random(), random()) : Vec3{};
    if (particleCount() >= maxParticles) return;
    float lifetime = startLifetime.At(rLifetime);
    if (lifetime <= 0 || preAge >= lifetime) return;
    if (particles_.capacity() < static_cast<size_t>(maxParticles))
        particles_.reserve(static_cast<size_t>(maxParticles));

    Vec3 position, direction{0, 0, 1};
    switch (shape.type) {
    case ParticleShape::Point:
        direction = onUnitSphere(s1, s2);
        break;
    case ParticleShape::Circle: {
        float a = 2 * Pi * s1, d = shape.fromEdge ? 1 : std::sqrt(s2);
        direction = {std::cos(a), std::sin(a), 0};
        position = direction * (shape.radius * d);
        break;
    }
    case ParticleShape::Cone: {
        float a = 2 * Pi * s1, d = shape.fromEdge ? 1 : std::sqrt(s2);
        position = Vec3{std::cos(a), std::sin(a), 0} * (shape.radius * d);
        // Directions fan out with the distance from the axis, as from the apex of a cone.
        float tilt = std::clamp(shape.angle, 0.0f, 90.0f) * Deg2Rad * (shape.radius > 0 ? d : s3);
        direction = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
        break;
    }
    case ParticleShape::Sphere: {
        direction = onUnitSphere(s1, s2);
        position = direction * (shape.radius * (shape.fromEdge ? 1 : std::cbrt(s3)));
        break;
    }
    case ParticleShape::Box:
        position = {(s1 - 0.5f) * shape.boxSize.x, (s2 - 0.5f) * shape.boxSize.y,
                    (s3 - 0.5f) * shape.boxSize.z};
        break;
    }
    if (shape.randomizeDirection > 0)
        direction = Vec3::Lerp(direction, randomDir, Clamp01(shape.randomizeDirection)).Normalized();

    Particle p;
    float speed = startSpeed.At(rSpeed);
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().rotation().Rotate(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.lifetime = lifetime;
    p.size = startSize.At(rSize);
    p.rotation = startRotation.At(rRotation);
    p.angularVelocity = angularVelocity.At(rSpin);
    p.color = startColor.At(rColor);
    if (preAge > 0) {
        Vec3 gravity{0, -Gravity * gravityModifier, 0};
        if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
            gravity = transform().WorldToLocal().MultiplyVector(gravity);
        p.velocity += gravity * preAge;
        p.position += p.velocity * preAge;
        p.rotation += p.angularVelocity * preAge;
        p.age = preAge;
    }
    particles_.push_back(p);
}

} // namespace engine

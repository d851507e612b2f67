#pragma once
#include "engine/Behaviour.h"
#include "engine/Curve.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleShape {
    Point,  // from the emitter's origin in every direction
    Circle, // in the local x-y plane, outwards from the centre
    Cone,   // from a disc in the x-y plane along local +z, spread by `angle`
    Sphere, // inside the sphere, outwards from the centre
    Box     // inside the box, along local +z
};

// Local: particles move with the emitter. World: once emitted they stay where the world put them.
enum class SimulationSpace { Local, World };

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0;
    int count = 1;
    int cycles = 1;
    float interval = 0.01f;
};

struct Particle {
    Vec3 position; // in the simulation space
    Vec3 velocity; // units per second, same space
    float age = 0, lifetime = 1;
    float size = 1;
    float rotation = 0, angularVelocity = 0; // degrees, degrees per second
    Color color;
};

class ParticleSystemRenderer;

// A particle emitter. Simulated in the logic step (its Update, on game time), drawn by the
// ParticleSystemRenderer it adds to its object. Every random choice comes from the system's own
// generator, seeded from the game's random seed, so runs repeat exactly without disturbing the
// game's own random sequence.
class ParticleSystem : public Cloneable<ParticleSystem, Behaviour> {
public:
    // Cycle
    float duration = 5;
    bool looping = true;
    // Play starts as if the system had already run one whole cycle (looping systems); a system
    // already playing that has not been warmed yet is warmed by the next Play.
    bool prewarm = false;
    bool playOnAwake = true;
    RandomRange startDelay = 0;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;

    // New particles
    RandomRange startLifetime = 5;
    RandomRange startSpeed = 5;
    RandomRange startSize = 1;
    RandomRange startRotation = 0; // degrees, counter-clockwise on screen
    RandomRange angularVelocity = 0;
    RandomColor startColor;
    float gravityModifier = 0; // times 9.81 units/s² downwards (world -y)
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;

    // Emission
    float rateOverTime = 10; // particles per second
    std::vector<ParticleBurst> bursts;

    struct Shape {
        ParticleShape type = ParticleShape::Cone;
        float radius = 1;
        float angle = 25; // cone half-angle, degrees
        Vec3 boxSize{1, 1, 1};
        bool fromEdge = false;        // circle, cone and sphere: on the rim instead of inside
        float randomizeDirection = 0; // 0..1: blend towards a random direction
    } shape;

    // Over the particle's life (t = age / lifetime)
    struct VelocityOverLifetime {
        bool enabled = false;
        Vec3 velocity;       // added to the particle's own, in the simulation space
        Curve multiplier{1}; // over t
    } velocityOverLifetime;
    struct ColorOverLifetime {
        bool enabled = false;
        Gradient color; // multiplies the start colour
    } colorOverLifetime;
    struct SizeOverLifetime {
        bool enabled = false;
        Curve size{1}; // multiplies the start size
    } sizeOverLifetime;

    // Drawing: the sprite, else the texture, else a soft round dot.
    const Sprite* sprite = nullptr;
    TextureId texture = 0;
    int sortingOrder = 0;

    void Play();
    // Stops emitting; the particles in the air live out their lives (or vanish with clear).
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` at once (in steps of at most 1/30 s).
    void Simulate(float seconds);
    // Reseeds the generator; 0 derives a seed from the game's random seed.
    void SetRandomSeed(uint32_t seed);

    // Playing (emitting or paused) or particles remain.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    Vec3 WorldPosition(const Particle& particle) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSystemRenderer;
    void step(float dt);
    void advanceParticles(float dt);
    void emitOverSpan(float from, float span, float after);
    void emitOne(float preAge);
    void runPrewarm();
    void ensureRenderer();
    void draw(DrawContext& context);
    float random();

    std::vector<Particle> particles_;
    uint64_t rng_ = 0;
    uint32_t seed_ = 0;
    bool playing_ = false, paused_ = false, prewarmed_ = false;
    float time_ = 0, delayLeft_ = 0;
    double rateCarry_ = 0;
    Weak<ParticleSystemRenderer> renderer_;
    struct DrawBuffers {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    DrawBuffers buffers_;
};

// Draws its object's ParticleSystem; added by the system itself.
class ParticleSystemRenderer : public Cloneable<ParticleSystemRenderer, Renderer> {
public:
    void Awake() override;
    void Draw(DrawContext& context) override;

private:
    friend class ParticleSystem;
    Weak<ParticleSystem> system_;
};

} // namespace engine

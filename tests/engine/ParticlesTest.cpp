/*
 * Runs particle systems frame by frame and checks emission, lifetimes, pre-warming, stopping,
 * motion, shapes, random streams, copying and drawing. Most tests take a quiet system from the
 * fixture, change the members they are about, emit by hand or by rate, and advance time with
 * Frames, where 60 frames make one second. Since a system starts playing by itself once created,
 * tests of the start first call Stop(true), change the members and then call Play. Results are
 * read from the particle list, or from the calls a RecordingDrawContext has kept.
 */
#include "engine/Particles.h"
#include "EffectsFixture.h"

#include <cmath>

using engine::GameObject;
using engine::ParticleShape;
using engine::ParticleSystem;
using engine::Vec3;

namespace {

class ParticlesTest : public effects_test::EffectsTest {
protected:
    // A system that emits only what the test asks for, with particles that outlive the test.
    static ParticleSystem* quietSystem(const char* name = "Effect") {
        // The members are changed after the component was added and still count, because no frame
        // has run yet. A lifetime and duration of 100 s keep expiry and looping out of tests that
        // last a few seconds.
        auto* system = GameObject::Create(name)->AddComponent<ParticleSystem>();
        system->rateOverTime = 0;
        system->startLifetime = 100;
        system->duration = 100;
        return system;
    }
};

// One row of the rate table: after that many frames at that rate, exactly the expected number of
// particles must exist.
struct RateCase {
    float rate;
    int frames;
    int expected;
};

class ParticleRateTest : public ParticlesTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ParticleRateTest, EmitsByRateOverTime) {
    auto* system = quietSystem();
    system->rateOverTime = GetParam().rate;
    Frames(GetParam().frames);
    EXPECT_EQ(system->particleCount(), GetParam().expected);
}

// Expected is rate x frames / 60, rounded down: 7.5 x 120 / 60 = 15, and 10 x 5 / 60 = 0.83 gives
// 0. At 10 per second a frame is worth a sixth of a particle, so the fraction has to be carried
// from frame to frame or nothing would appear; at 1000, one frame has to emit several.
INSTANTIATE_TEST_SUITE_P(Rates, ParticleRateTest,
                         ::testing::Values(RateCase{10, 60, 10}, RateCase{10, 120, 20}, RateCase{30, 60, 30},
                                           RateCase{7.5f, 120, 15}, RateCase{10, 5, 0}, RateCase{120, 1, 2},
                                           RateCase{1000, 6, 100}));

TEST_F(ParticlesTest, BurstsFireAtTheirTimesAndRepeatByCycles) {
    auto* system = quietSystem();
    // A burst is time, count, cycles and interval. The first gives 5 at once, the second 3 at 1.0
    // s and 3 more at 1.5 s, so the total goes 5, 8, 11 and then stays.
    system->bursts = {{0, 5}, {1.0f, 3, 2, 0.5f}};
    Frames(1);
    EXPECT_EQ(system->particleCount(), 5);
    Frames(59); // t = 1.0: the first cycle of the second burst
    EXPECT_EQ(system->particleCount(), 8);
    Frames(30); // t = 1.5: its second cycle
    EXPECT_EQ(system->particleCount(), 11);
    Frames(120);
    EXPECT_EQ(system->particleCount(), 11);
}

TEST_F(ParticlesTest, LoopingRepeatsBurstsEachCycleAndAOneShotEnds) {
    auto* looping = quietSystem();
    looping->duration = 1;
    looping->bursts = {{0.25f, 4}};
    auto* once = quietSystem("Once");
    once->duration = 1;
    once->looping = false;
    once->startLifetime = 0.5f;
    once->bursts = {{0.25f, 4}};
    // In three seconds the looping system passes 0.25, 1.25 and 2.25 s, 3 x 4 = 12 particles that
    // outlive the test. The one-shot's four are born at 0.25 s and gone by 0.75 s, and it stops
    // playing at the end of its single second.
    Frames(180);
    EXPECT_EQ(looping->particleCount(), 12);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_FALSE(once->IsAlive());
    EXPECT_TRUE(looping->IsAlive());
}

TEST_F(ParticlesTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    auto* system = quietSystem();
    system->startLifetime = 0.5f;
    system->Emit(4);
    // Half a second is 30 frames: after 29 the particles still exist, and the next frame removes
    // them.
    Frames(29);
    EXPECT_EQ(system->particleCount(), 4);
    Frames(1);
    EXPECT_EQ(system->particleCount(), 0);
    // A system counts as alive while it plays or still has particles, so with the particles gone,
    // Stop is what ends it.
    EXPECT_TRUE(system->IsAlive()) << "still playing";
    system->Stop();
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticlesTest, LifetimesBetweenTwoValuesSpreadTheExpiry) {
    auto* system = quietSystem();
    system->startLifetime = {1, 2};
    system->Emit(200);
    // After one second the shortest lifetimes are just running out, so nearly all 200 should be
    // left. After two, even the longest have ended.
    Frames(60);
    int afterOne = system->particleCount();
    Frames(60);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_GT(afterOne, 150);
    EXPECT_LE(afterOne, 200);
    for (const auto& p : system->particles()) {
        EXPECT_GE(p.lifetime, 1);
        EXPECT_LT(p.lifetime, 2);
    }
}

TEST_F(ParticlesTest, PrewarmStartsAsIfOneCycleHadRun) {
    auto* system = quietSystem();
    // Ends the automatic start, so that the Play below is a fresh start that sees the new members
    // and pre-warms.
    system->Stop(true);
    system->duration = 2;
    system->rateOverTime = 10;
    // Chosen between two steps of 0.1 s so that rounding can't decide whether a particle remains:
    // ages 0 to 1.5 stay, which makes 16.
    system->startLifetime = 1.55f;
    system->prewarm = true;
    system->Play();
    // Play has done the warming by the time it returns; clearing the flag must not take the
    // particles away.
    system->prewarm = false;
    // Born at 0.1 s steps over 2 s; those younger than 1.55 s remain.
    EXPECT_EQ(system->particleCount(), 16);
    float youngest = 100, oldest = 0;
    for (const auto& p : system->particles())
        youngest = std::min(youngest, p.age), oldest = std::max(oldest, p.age);
    EXPECT_NEAR(youngest, 0, 0.02f);
    EXPECT_NEAR(oldest, 1.5f, 0.02f);
    // Warming runs one whole cycle ahead, and the system's own clock must then stand at the start
    // of a cycle.
    EXPECT_NEAR(system->time(), 0, 1e-3f);

    auto* cold = quietSystem("Cold");
    cold->Stop(true);
    cold->rateOverTime = 10;
    cold->Play();
    // Without pre-warm, Play emits nothing itself; the rate needs frames to pass.
    EXPECT_EQ(cold->particleCount(), 0);
}

TEST_F(ParticlesTest, PrewarmSetRightAfterCreationAppliesToTheFirstPlay) {
    auto* system = GameObject::Create("Sun")->AddComponent<ParticleSystem>();
    system->duration = 1;
    system->rateOverTime = 20;
    system->startLifetime = 10;
    system->prewarm = true;
    // Play is not called here: the automatic start must wait for the first frame to look at
    // prewarm, or it would miss a flag set after creation. One second at 20 per second gives at
    // least 20.
    Frames(1);
    EXPECT_GE(system->particleCount(), 20);
}

TEST_F(ParticlesTest, PlayWhilePlayingKeepsTheParticles) {
    auto* system = quietSystem();
    system->Emit(3);
    system->rateOverTime = 50;
    // Play on a playing system is not a restart, so the three stay; the new rate adds nothing
    // until a frame runs.
    system->Play();
    EXPECT_EQ(system->particleCount(), 3);
}

TEST_F(ParticlesTest, PrewarmOnASystemThatStartedByItselfWarmsItOnce) {
    // Shown again, the system plays on enable before the caller turns pre-warm on and plays.
    auto* system = quietSystem();
    system->duration = 1;
    system->rateOverTime = 10;
    system->startLifetime = 5;
    system->gameObject().SetActive(false);
    system->gameObject().SetActive(true);
    ASSERT_TRUE(system->isPlaying());
    system->prewarm = true;
    // The system already plays but hasn't been warmed since it was enabled, so this call adds one
    // cycle, 10 per second x 1 s = 10. A lifetime of 5 s keeps them all, and the second Play below
    // must not make it 20.
    system->Play();
    system->prewarm = false;
    EXPECT_EQ(system->particleCount(), 10);
    system->prewarm = true;
    system->Play();
    EXPECT_EQ(system->particleCount(), 10) << "warmed once per start";
}

TEST_F(ParticlesTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    auto* system = quietSystem();
    system->rateOverTime = 60;
    system->startLifetime = 1;
    Frames(30);
    system->Stop();
    int count = system->particleCount();
    EXPECT_GT(count, 0);
    // The oldest particles are now just short of their one second, so a changed count could come
    // only from emission going on after Stop.
    Frames(30);
    EXPECT_EQ(system->particleCount(), count) << "no new ones, none expired yet";
    EXPECT_TRUE(system->IsAlive());
    system->Stop(true);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticlesTest, MaxParticlesCapsEmission) {
    auto* system = quietSystem();
    system->maxParticles = 25;
    // Asking for 40 yields 25, and the rate, worth about 16 more over ten frames, finds no room
    // either.
    system->Emit(40);
    system->rateOverTime = 100;
    Frames(10);
    EXPECT_EQ(system->particleCount(), 25);
}

TEST_F(ParticlesTest, PauseFreezesParticles) {
    auto* system = quietSystem();
    system->startSpeed = 1;
    system->Emit(1);
    system->Pause();
    // Copied by value, since the stored particle moves on once the system plays again.
    Vec3 before = system->particles()[0].position;
    Frames(10);
    EXPECT_EQ(system->particles()[0].position, before);
    // Play after Pause resumes with the same particles, which is why index 0 still exists below.
    system->Play();
    Frames(10);
    EXPECT_NE(system->particles()[0].position, before);
}

TEST_F(ParticlesTest, GravityPullsDownInWorldSpaceWhateverTheRotation) {
    auto* system = quietSystem();
    system->startSpeed = 0;
    system->gravityModifier = 2;
    system->shape.type = ParticleShape::Point;
    // The particle is simulated in the emitter's space, so gravity must be turned into that space
    // first. Otherwise this quarter turn would make it fall sideways along world x.
    system->transform().SetEulerAngles({0, 0, 90});
    system->Emit(1);
    Frames(60);
    Vec3 world = system->WorldPosition(system->particles()[0]);
    // y = -g t² / 2 with g = 2 × 9.81, stepped per frame.
    EXPECT_NEAR(world.y, -9.81f, 0.3f);
    EXPECT_NEAR(world.x, 0, 1e-3f);
}

TEST_F(ParticlesTest, LocalParticlesFollowTheEmitterWorldParticlesStay) {
    auto* local = quietSystem("Local");
    auto* world = quietSystem("World");
    world->simulationSpace = engine::SimulationSpace::World;
    for (auto* s : {local, world}) {
        s->startSpeed = 0;
        s->shape.type = ParticleShape::Point;
        s->Emit(1);
        // Moved after the emission: the local particle is carried along to (5, 0, 0), the world
        // one stays where it was born.
        s->transform().SetPosition({5, 0, 0});
    }
    EXPECT_EQ(local->WorldPosition(local->particles()[0]), Vec3(5, 0, 0));
    EXPECT_EQ(world->WorldPosition(world->particles()[0]), Vec3(0, 0, 0));
}

TEST_F(ParticlesTest, ShapesPlaceAndAimParticles) {
    struct Case {
        ParticleShape shape;
        const char* name;
    };
    for (Case c : {Case{ParticleShape::Point, "point"}, Case{ParticleShape::Circle, "circle"},
                   Case{ParticleShape::Cone, "cone"}, Case{ParticleShape::Sphere, "sphere"},
                   Case{ParticleShape::Box, "box"}}) {
        SCOPED_TRACE(c.name);
        auto* system = quietSystem(c.name);
        system->shape.type = c.shape;
        system->shape.radius = 2;
        system->shape.angle = 30;
        system->shape.boxSize = {2, 4, 6};
        // With a speed of 1 the velocity is a unit vector, so the checks below can read it as the
        // direction.
        system->startSpeed = 1;
        system->Emit(300);
        for (const auto& p : system->particles()) {
            Vec3 pos = p.position, dir = p.velocity;
            ASSERT_NEAR(dir.Length(), 1, 1e-4f);
            switch (c.shape) {
            case ParticleShape::Point:
                ASSERT_EQ(pos, Vec3{});
                break;
            case ParticleShape::Circle:
                ASSERT_LE(pos.Length(), 2 + 1e-4f);
                ASSERT_EQ(pos.z, 0);
                ASSERT_EQ(dir.z, 0);
                break;
            case ParticleShape::Cone:
                ASSERT_LE(pos.Length(), 2 + 1e-4f);
                // The direction may lean at most 30 degrees from +z, so its z part is at least cos
                // 30 = 0.866.
                ASSERT_GE(dir.z, std::cos(30 * engine::Deg2Rad) - 1e-4f);
                break;
            case ParticleShape::Sphere:
                ASSERT_LE(pos.Length(), 2 + 1e-4f);
                break;
            case ParticleShape::Box:
                // The box is centred on the emitter, so the limits are half of its size: 1, 2 and
                // 3.
                ASSERT_LE(std::fabs(pos.x), 1);
                ASSERT_LE(std::fabs(pos.y), 2);
                ASSERT_LE(std::fabs(pos.z), 3);
                ASSERT_EQ(dir, Vec3(0, 0, 1));
                break;
            }
        }
    }
}

TEST_F(ParticlesTest, SameSeedSameParticlesWithoutTouchingTheGameRandom) {
    // The first seeding reads what the game's random numbers would give; after the second,
    // creating and emitting must leave that next value untouched.
    engine::Random::Seed(99);
    float expected = engine::Random::Value();
    engine::Random::Seed(99);
    auto* a = quietSystem("A");
    auto* b = quietSystem("B");
    auto* c = quietSystem("C");
    // Equal seeds must be set before emitting, as positions and speeds are drawn from the system's
    // own stream. The system c keeps the seed it was created with.
    a->SetRandomSeed(7);
    b->SetRandomSeed(7);
    for (auto* s : {a, b, c}) {
        s->startSpeed = {1, 3};
        s->shape.type = ParticleShape::Sphere;
        s->Emit(20);
    }
    EXPECT_EQ(engine::Random::Value(), expected);
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
        differs |= !(a->particles()[i].position == c->particles()[i].position);
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticlesTest, CopiesHaveOneRendererAndTheirOwnStream) {
    auto* original = quietSystem("Template");
    original->shape.type = ParticleShape::Sphere;
    original->sortingOrder = 3;
    GameObject* copy = GameObject::Copy(original->gameObject());
    // Lets the copy start. The renderer copied along with the object must be taken over, not
    // joined by a second one that would draw the particles twice.
    Frames(1);
    std::vector<engine::ParticleSystemRenderer*> renderers;
    copy->GetComponentsInChildren(renderers);
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_EQ(renderers[0]->sortingOrder, 3);
    auto* copied = copy->GetComponent<ParticleSystem>();
    original->Emit(5);
    copied->Emit(5);
    // Copying must not duplicate the random stream, or both systems would emit the same pattern.
    EXPECT_NE(original->particles()[0].position, copied->particles()[0].position);

    effects_test::RecordingDrawContext context;
    renderers[0]->Draw(context);
    EXPECT_EQ(context.calls.size(), 1u);
}

TEST_F(ParticlesTest, DrawsOneBatchWithColourAndSizeOverLifetime) {
    auto* camera = OrthoCamera(); // 72 pixels per unit on a 720-pixel screen
    auto* system = quietSystem();
    system->startLifetime = 2;
    system->startSpeed = 0;
    system->startSize = 1;
    system->startColor = engine::Color{1, 0, 0, 1};
    system->colorOverLifetime.enabled = true;
    system->colorOverLifetime.color = engine::Gradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0});
    system->sizeOverLifetime.enabled = true;
    system->sizeOverLifetime.size = engine::Curve::Linear(1, 0);
    system->Emit(3);
    // At 1 s of a 2 s lifetime the size has gone from 1 to 0.5, so 0.5 x 72 = 36 pixels, and the
    // alpha from 1 to 0.5.
    Frames(60); // half way

    effects_test::RecordingDrawContext context(camera);
    system->gameObject().GetComponent<engine::ParticleSystemRenderer>()->Draw(context);
    ASSERT_EQ(context.calls.size(), 1u);
    const auto& call = context.calls[0];
    // Three particles share one call: four corners and six indices each make 12 and 18.
    ASSERT_EQ(call.vertices.size(), 12u);
    EXPECT_EQ(call.indices.size(), 18u);
    const auto& v = call.vertices;
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 36, 0.5f);
    // Screen y grows downwards, so corner 0 is the lower left one, corner 1 the lower right and
    // corner 3 the upper left.
    EXPECT_NEAR(v[0].position.y - v[3].position.y, 36, 0.5f);
    EXPECT_NEAR(v[0].color.a, 0.5f, 0.01f);
    EXPECT_EQ(v[0].color.g, 0);
    EXPECT_NE(call.texture, 0) << "the soft round default";
}

TEST_F(ParticlesTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    auto* system = quietSystem();
    system->rateOverTime = 60;
    Frames(10);
    EXPECT_GT(system->particleCount(), 0);
    system->gameObject().SetActive(false);
    // Cleared at once, without a frame in between, so an object shown again doesn't bring back old
    // particles.
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    system->gameObject().SetActive(true);
    EXPECT_TRUE(system->isPlaying());
}

} // namespace

/*
 * Checks the manager's dancing figure and vortex by making them, stepping through beats and
 * stopping them. Each object is made once: stopping only hides it, and creating it again shows the
 * same object. The manager's state is shared by the tests, so effects are stopped and the world is
 * reset both before and after each one.
 */
#include "themes/Stickman.h"
#include "economy/EffectsManager.h"
#include "economy/VortexEffect.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace economy {
namespace {

struct StickmanTest : ::testing::Test {
    void SetUp() override {
        engine::World::Reset();
        // A fixed seed repeats the same random numbers in each run.
        engine::Random::Seed(7);
        EffectsManager::StopEffects();
        EffectsManager::SetGameSpeed(1);
    }
    void TearDown() override {
        EffectsManager::StopEffects();
        engine::World::Reset();
    }
};

TEST_F(StickmanTest, TheFigureIsMadeOnceAndDancesOnHalfBeats) {
    EffectsManager::createStickman();
    themes::Stickman* figure = EffectsManager::stickman();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->gameObject().name(), "Stickman");
    EXPECT_EQ(figure->gameObject().transform().position(), engine::Vec3(-5, 10, 0));
    ASSERT_GE(figure->sprites.size(), 50u);
    EXPECT_EQ(figure->spriteRenderer->sprite, figure->sprites[0]);

    std::vector<std::string> lines;
    int id = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    for (int beat = 0; beat < 64; ++beat) {
        EffectsManager::NextFrame();
        // currentFrame picks an entry of the dance, and that entry picks the sprite, so the range
        // is checked before the lookup below.
        ASSERT_LT(figure->currentFrame, static_cast<int>(figure->currentAnimation.size()));
        EXPECT_EQ(figure->spriteRenderer->sprite,
                  figure->sprites[static_cast<size_t>(figure->currentAnimation[figure->currentFrame])]);
    }
    engine::RemoveLogListener(id);
    EXPECT_TRUE(lines.empty());

    EffectsManager::StopEffects();
    EXPECT_FALSE(figure->gameObject().activeSelf());
    EXPECT_FALSE(EffectsManager::stickmanActive);
    EffectsManager::createStickman();
    EXPECT_EQ(EffectsManager::stickman(), figure);
    EXPECT_TRUE(figure->gameObject().activeSelf());
}

TEST_F(StickmanTest, PastTheEndOfADanceANewOneStartsAtItsFirstStep) {
    EffectsManager::createStickman();
    themes::Stickman* figure = EffectsManager::stickman();
    figure->FillAnimation("WAVE");
    // The dance has 16 steps, 0 to 15, so this is the last one and the next beat has to start a
    // new dance, again of 16 steps.
    figure->currentFrame = 15;
    EffectsManager::NextFrame();
    EXPECT_EQ(figure->currentFrame, 0);
    EXPECT_EQ(figure->currentAnimation.size(), 16u);
}

TEST_F(StickmanTest, TheVortexIsMadeOnceFarAwayAndStoppedWithTheOtherEffects) {
    EffectsManager::createVortex();
    VortexEffect* effect = EffectsManager::vortex();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject().name(), "Vortex");
    EXPECT_EQ(effect->gameObject().transform().position(), engine::Vec3(1000, 1000, 0));
    EXPECT_TRUE(EffectsManager::vortexActive);
    EffectsManager::StopEffects();
    EXPECT_FALSE(effect->gameObject().activeSelf());
    EXPECT_FALSE(EffectsManager::vortexActive);
    EffectsManager::createVortex();
    EXPECT_EQ(EffectsManager::vortex(), effect);
    EXPECT_TRUE(effect->gameObject().activeSelf());
}

TEST_F(StickmanTest, WithoutTheFigureBeatsAndStopsDoNothing) {
    // A figure made by an earlier test went with the world reset, so the manager holds none here
    // and both calls must cope with that.
    EffectsManager::NextFrame();
    EffectsManager::StopEffects();
    EXPECT_EQ(EffectsManager::stickman(), nullptr);
}

} // namespace
} // namespace economy

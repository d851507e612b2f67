/*
 * Runs coins, gems and vortex streams frame by frame in a game world and checks where they are,
 * how opaque they are and when they are gone. Coins and gems come from their own factories or from
 * the currency manager, move or fade under the world's frames and then destroy themselves. Vortex
 * streams instead go back to their emitter's pool and are fired again. Weak handles tell the tests
 * whether an object still exists.
 */
#include "../shell/GameWorld.h"

#include "economy/Coin.h"
#include "economy/CurrencyManager.h"
#include "economy/Gem.h"
#include "economy/SpriteAnimation.h"
#include "economy/VortexEffect.h"
#include "economy/VortexStream.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "puzzle/GameMenu.h"

#include <algorithm>
#include <vector>

namespace {

using economy::Coin;
using economy::CurrencyManager;
using economy::Gem;
using engine::Vec3;

class PickupsTest : public GameWorld {};

// The object needs a SpriteRenderer, because the result of the lookup is dereferenced directly.
float alphaOf(const engine::Component* component) {
    return component->gameObject().GetComponent<engine::SpriteRenderer>()->color.a;
}

TEST_F(PickupsTest, ACoinFliesOnAnArcToItsDestinationThenFadesAndIsDestroyed) {
    Coin* coin = Coin::Create({0, 0, -2});
    EXPECT_EQ(coin->gameObject().name(), "Coin");
    EXPECT_FLOAT_EQ(coin->transform().localScale().x, 0.7f);
    EXPECT_EQ(coin->animationScript->numFrames, 8) << "coin_sprites";
    EXPECT_FALSE(coin->animationScript->isAnimating);
    // The handle turns false once the coin is destroyed, so the end of its life can be checked
    // without touching the raw pointer.
    const engine::Weak<Coin> handle(coin);
    // The target's depth of 40 differs from the coin's -2 on purpose: only x and y may follow it.
    coin->FlyTo({6, 0, 40}, 0.5f);
    EXPECT_TRUE(coin->isFlying);
    double highest = 0;
    // Thirty frames cover the half-second flight. The height is sampled in each of them because
    // the arc starts and ends at y 0, so its rise can't be seen from the final position.
    for (int k = 0; k < 30; ++k) {
        Frames(1);
        highest = std::max<double>(highest, coin->transform().position().y);
    }
    EXPECT_GT(highest, 0.5) << "an arc, not a line";
    EXPECT_NEAR(coin->transform().position().x, 6, 0.05f);
    EXPECT_NEAR(coin->transform().position().y, 0, 0.2f);
    EXPECT_EQ(coin->transform().position().z, -2) << "the coin keeps its depth";
    EXPECT_TRUE(coin->isFading);
    Frames(30);
    ASSERT_TRUE(handle);
    EXPECT_NEAR(alphaOf(coin), 0.5f, 0.05f);
    // Together with the 30 frames before, this makes 62, just past the one-second fade of 60
    // frames.
    Frames(32);
    EXPECT_FALSE(handle) << "destroyed when its fade ends";
}

TEST_F(PickupsTest, CoinsPopUpForScoreSpeedAndDefaultAndAnyOtherReasonIsLogged) {
    // The manager component has to exist before Initialize, and both come before the static spawn
    // calls.
    engine::GameObject::Create("Manager")->AddComponent<CurrencyManager>();
    CurrencyManager::Initialize();
    std::vector<std::string> log;
    const int listener = engine::AddLogListener([&](const std::string& line) { log.push_back(line); });
    Coin* score = CurrencyManager::SpawnCoinBy("SCORE");
    Coin* speed = CurrencyManager::SpawnCoinBy("SPEED");
    Coin* plain = CurrencyManager::SpawnCoin();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(score->transform().position(), (Vec3{-4, 13.4f, -8.1f}));
    EXPECT_EQ(speed->transform().position(), (Vec3{-4, 12.4f, -8.1f}));
    // The x position depends on the screen's shape: 3 x 16/9 + 2.5 is about 7.83.
    EXPECT_EQ(plain->transform().position(), (Vec3{3 * 1.7777778f + 2.5f, 5, -2}));
    EXPECT_TRUE(score->isFading);
    EXPECT_FLOAT_EQ(score->velocity.y, 5);
    EXPECT_EQ(CurrencyManager::SpawnCoinBy("BONUS"), nullptr);
    // The listener captures the local log by reference, so it is removed before that vector goes
    // out of scope.
    engine::RemoveLogListener(listener);
    EXPECT_NE(std::find(log.begin(), log.end(), "SPAWN COIN KEY ERROR: BONUS"), log.end());
}

TEST_F(PickupsTest, AGemFadesInForASecondAndOutForASecondWithItsStarburst) {
    engine::GameObject::Create("Manager")->AddComponent<CurrencyManager>();
    CurrencyManager::Initialize();
    Gem* gem = CurrencyManager::SpawnGem();
    EXPECT_EQ(gem->gameObject().name(), "Gem");
    EXPECT_EQ(gem->transform().position(), puzzle::GameMenu::GetElementCounterWorldPosition("gem"));
    EXPECT_EQ(gem->animationScript->numFrames, 6) << "gem_sprites";
    ASSERT_NE(gem->starburstParticle, nullptr);
    EXPECT_TRUE(gem->starburstParticle->isPlaying());
    EXPECT_EQ(gem->starburstParticle->transform().position(),
              gem->transform().position() + Gem::starburstOffset);
    const engine::Weak<Gem> handle(gem);
    // The starburst gets a handle of its own, since the gem's handle alone would not show whether
    // the particles outlive it.
    const engine::Weak<engine::ParticleSystem> burst(gem->starburstParticle);
    Frames(30);
    EXPECT_NEAR(alphaOf(gem), 0.5f, 0.05f);
    // Frame 62 lies just past the turn at one second: alpha is still close to 1, but fadeUp has
    // already flipped.
    Frames(32);
    EXPECT_NEAR(alphaOf(gem), 1, 0.05f) << "at the top";
    EXPECT_FALSE(gem->fadeUp);
    Frames(30);
    EXPECT_NEAR(alphaOf(gem), 0.5f, 0.05f);
    Frames(32);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(burst) << "the starburst goes with its gem";
}

TEST_F(PickupsTest, AGemShownStillStaysOpaqueUntilItFadesOut) {
    Gem* gem = Gem::Create({1, 2, 0});
    EXPECT_FLOAT_EQ(alphaOf(gem), 1);
    EXPECT_FALSE(gem->starburstParticle->isPlaying());
    const engine::Weak<Gem> handle(gem);
    // Two hundred frames are more than three times the one-second fade, so a gem that faded by
    // itself would be gone by now.
    Frames(200);
    ASSERT_TRUE(handle);
    gem->DoFadeOut();
    Frames(1);
    EXPECT_NEAR(alphaOf(gem), 1, 0.02f) << "clamped at the top on its first frame";
    Frames(62);
    EXPECT_FALSE(handle);
}

TEST_F(PickupsTest, ASprayFiresOneStraightStreamEveryTenthOfASecondFromItsPool) {
    engine::GameObject* object = engine::GameObject::Create("Vortex");
    object->transform().SetPosition({2, 3, 0});
    auto* effect = object->AddComponent<economy::VortexEffect>();
    Frames(9); // past 0.1 s: the first stream
    engine::GameObject* fired = engine::GameObject::Find("ElementTrail");
    ASSERT_NE(fired, nullptr);
    economy::VortexStream& stream = *fired->GetComponent<economy::VortexStream>();
    EXPECT_FALSE(stream.isElementTrail);
    EXPECT_EQ(stream.startPosition, Vec3(2, 3, 0));
    EXPECT_NEAR(Vec3::Distance(stream.startPosition, stream.moveTarget), 50, 1e-3f);
    EXPECT_LT(stream.moveTarget.z, 0) << "towards the camera";
    // Straight: the control point is halfway.
    EXPECT_LT(Vec3::Distance(stream.PathPoint(0.5f), stream.lerpPoint), 1e-4f);
    // A stream flies a second plus its trail, then waits in the emitter's pool for the next shot.
    effect->timeBetweenSpawns = 1000;
    Frames(70);
    EXPECT_EQ(effect->PooledCount(), 1u);
    EXPECT_FALSE(fired->activeSelf());
    effect->timeBetweenSpawns = 0.1f;
    // Raising the elapsed time to the interval makes a shot due at once. It takes the one pooled
    // stream, so the count drops from 1 to 0 and no new object is needed.
    effect->timeSinceLastSpawn = 0.1f;
    Frames(2);
    EXPECT_EQ(effect->PooledCount(), 0u);
    EXPECT_TRUE(fired->activeSelf()) << "the same object fired again";
    // At ten shots a second these frames leave the emitter in full use, so Hide has to clear more
    // than an idle pool.
    Frames(70);
    effect->Hide();
    EXPECT_EQ(effect->PooledCount(), 0u);
    EXPECT_FALSE(object->activeSelf());
}

} // namespace

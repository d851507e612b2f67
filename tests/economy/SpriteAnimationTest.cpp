/*
 * Checks how a sprite animation steps through its frames, both when stepped by hand and when
 * driven by game time. The fixture owns four named sprites and hands the animation pointers to
 * them; a test then sets the rate or the multiplier and compares the renderer's sprite with the
 * expected one. Time and world are global, so they are reset before each test.
 */
#include "economy/SpriteAnimation.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using economy::SpriteAnimation;

class SpriteAnimationTest : public testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Time::Reset();
        sprites.resize(4);
        for (std::size_t k = 0; k < sprites.size(); ++k)
            sprites[k].name = "frame" + std::to_string(k);
        animation = engine::GameObject::Create("Animated")->AddComponent<SpriteAnimation>();
    }
    void TearDown() override { engine::World::Reset(); }
    static void Frame(double seconds) {
        // The frame's duration must be set before the world steps, because the components read it
        // during the step.
        engine::Time::BeginFrame(seconds);
        engine::World::Step();
    }
    std::vector<const engine::Sprite*> frames() const {
        std::vector<const engine::Sprite*> out;
        for (const engine::Sprite& sprite : sprites)
            out.push_back(&sprite);
        return out;
    }
    const engine::Sprite* shown() const { return animation->renderer()->sprite; }

    // The animation keeps pointers into this vector, so it must not be resized after frames() has
    // been called.
    std::vector<engine::Sprite> sprites;
    SpriteAnimation* animation = nullptr;
};

TEST_F(SpriteAnimationTest, WithoutSpritesItNeverAdvances) {
    // Animating is on and ten whole seconds pass, so the lack of sprites is the one thing that
    // holds the frame at 0.
    animation->isAnimating = true;
    for (int k = 0; k < 10; ++k)
        Frame(1);
    EXPECT_EQ(animation->currentFrame(), 0);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(SpriteAnimationTest, AMultiplierOfTwoHoldsEachSpriteForTwoStepsAndCyclesInEight) {
    animation->SetSprites(frames());
    animation->animationMultiplier = 2;
    EXPECT_EQ(shown(), &sprites[0]);
    std::vector<const engine::Sprite*> seen;
    for (int step = 1; step <= 8; ++step) {
        animation->NextFrame();
        seen.push_back(shown());
    }
    // The sprite index is the step divided by two, rounded down: step 1 still shows sprite 0,
    // steps 2 and 3 show sprite 1, and step 8 wraps to 0. The first sprite was already visible
    // before step 1, so it too lasts two steps.
    const std::vector<const engine::Sprite*> expected = {&sprites[0], &sprites[1], &sprites[1], &sprites[2],
                                                         &sprites[2], &sprites[3], &sprites[3], &sprites[0]};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(animation->currentFrame(), 0);
}

TEST_F(SpriteAnimationTest, OneStepAtMostPerFrameAndOnlyWhileAnimating) {
    animation->SetSprites(frames());
    // Four frames a second make a change due each 0.25 s.
    animation->SetFPS(4);
    Frame(0.1);
    EXPECT_EQ(animation->currentFrame(), 0) << "not animating";
    animation->isAnimating = true;
    // The first change is due at once, however long the frame.
    Frame(0.01);
    EXPECT_EQ(shown(), &sprites[1]);
    // Ten seconds hold forty intervals, yet the animation moves by one sprite and drops the rest
    // of the time. That is why the next 0.2 s are not enough, while 0.26 s are.
    Frame(10);
    EXPECT_EQ(shown(), &sprites[2]);
    Frame(0.2);
    EXPECT_EQ(shown(), &sprites[2]) << "0.2 s is less than a quarter second";
    Frame(0.06);
    EXPECT_EQ(shown(), &sprites[3]);
}

} // namespace

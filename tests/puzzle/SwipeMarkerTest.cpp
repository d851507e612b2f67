/*
 * Checks the row of dots that marks one position out of several over the well. ShowDots takes a
 * count and the highlighted index; dots are created as needed, hidden when the count shrinks and
 * shown again when it grows. The tests read the result from the dot objects themselves.
 */
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "puzzle/SwipeMarkerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace puzzle {
namespace {

// The world is reset on both sides of a test, so dots from one cannot be found by the next.
struct SwipeMarkerTest : ::testing::Test {
    void SetUp() override {
        engine::World::Reset();
        engine::Store::OpenMemory();
        engine::GameObject::Create("Manager")->AddComponent<SwipeMarkerManager>();
    }
    void TearDown() override { engine::World::Reset(); }

    // Dots may not exist yet or may be hidden, and both are left out; the rest come in index
    // order.
    static std::vector<float> shownXs() {
        std::vector<float> xs;
        for (int i = 0; i < SwipeMarkerManager::maxDots; ++i)
            if (engine::GameObject* dot = SwipeMarkerManager::Dot(i); dot && dot->activeSelf())
                xs.push_back(dot->transform().position().x);
        return xs;
    }
    static engine::Color colorOf(int i) {
        return SwipeMarkerManager::Dot(i)->GetComponent<engine::SpriteRenderer>()->color;
    }
};

// Dots stand one unit apart around x 2.5, so three begin at 2.5 - 1 = 1.5 and two would begin at
// 2.
TEST_F(SwipeMarkerTest, ThreeDotsCentredOverTheWellWithTheFirstHighlighted) {
    SwipeMarkerManager::ShowDots(3, 0);
    EXPECT_EQ(shownXs(), (std::vector<float>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(SwipeMarkerManager::Dot(1)->name(), "SwipeDot1");
    EXPECT_FLOAT_EQ(SwipeMarkerManager::Dot(2)->transform().position().y, 14);
    EXPECT_EQ(colorOf(0), engine::Color::White());
    EXPECT_NE(colorOf(1), engine::Color::White());
}

TEST_F(SwipeMarkerTest, TooManyDotsIsLoggedAndChangesNothing) {
    SwipeMarkerManager::ShowDots(2, 1);
    std::vector<std::string> lines;
    int id = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    SwipeMarkerManager::ShowDots(11, 0);
    // The listener writes to a local list, so it must be removed before the test returns.
    engine::RemoveLogListener(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"ERROR: TOO MANY DOTS"}));
    EXPECT_EQ(shownXs(), (std::vector<float>{2, 3}));
    EXPECT_EQ(SwipeMarkerManager::numDots(), 2);
}

// The pointer to the fourth dot is kept to prove that growing from 2 back to 4 wakes the same
// object instead of creating another.
TEST_F(SwipeMarkerTest, ShrinkingHidesFromTheEndAndGrowingReusesHiddenDots) {
    SwipeMarkerManager::ShowDots(4, 3);
    engine::GameObject* last = SwipeMarkerManager::Dot(3);
    SwipeMarkerManager::ShowDots(2, 0);
    EXPECT_FALSE(last->activeSelf());
    EXPECT_EQ(shownXs(), (std::vector<float>{2, 3}));
    SwipeMarkerManager::ShowDots(4, 1);
    EXPECT_EQ(SwipeMarkerManager::Dot(3), last);
    EXPECT_TRUE(last->activeSelf());
    EXPECT_EQ(colorOf(1), engine::Color::White());
}

// The count outlives hiding, so numDots tells how many were last asked for, not how many are
// visible.
TEST_F(SwipeMarkerTest, HidingKeepsTheCount) {
    SwipeMarkerManager::ShowDots(5, 2);
    SwipeMarkerManager::HideDots();
    EXPECT_TRUE(shownXs().empty());
    EXPECT_EQ(SwipeMarkerManager::numDots(), 5);
}

} // namespace
} // namespace puzzle

/*
 * Runs UnlockManager against an in-memory store and a captured log. Answers must be worked out
 * from the store on each call, and a key without a rule must give false and one error line.
 */
#include "shell/UnlockManager.h"

#include "engine/Log.h"
#include "engine/Store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell::UnlockManager;

namespace {
class UnlockManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Store::OpenMemory();
        listener = engine::AddLogListener([this](const std::string& line) { lines.push_back(line); });
    }
    // The listener captures this fixture, so it has to go before the lines it writes to are
    // destroyed.
    void TearDown() override { engine::RemoveLogListener(listener); }
    std::vector<std::string> lines;
    int listener = 0;
};
} // namespace

TEST_F(UnlockManagerTest, AnswersFollowTheStoreAtTheMomentOfAsking) {
    EXPECT_FALSE(UnlockManager::IsUnlocked("HARD"));
    engine::Store::SetInt("high_speed", 30);
    EXPECT_TRUE(UnlockManager::IsUnlocked("HARD"));
    engine::Store::SetInt("is_guest", 1);
    EXPECT_FALSE(UnlockManager::IsUnlocked("FRIENDS"));
    engine::Store::DeleteKey("is_guest");
    EXPECT_TRUE(UnlockManager::IsUnlocked("FRIENDS"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(UnlockManagerTest, UnknownKeyIsLoggedAndLocked) {
    engine::Store::SetInt("high_speed", 99);
    // A speed of 99 would open HARD, so the refusal comes from the lower-case key alone.
    EXPECT_FALSE(UnlockManager::IsUnlocked("hard"));
    EXPECT_EQ(lines, (std::vector<std::string>{"ERROR: Unlock key hard not found."}));
}

/*
 * Checks how a liveliness value picks an animation key and how that key's frame list becomes
 * sixteen steps. The functions are called directly, without a scene, and the lambda given to
 * FillAnimation takes the place of chance, so even random fills have a known result.
 */
#include "themes/StickmanAnimation.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace themes {
namespace {

// Bounds are inclusive: 0.49 still idles, 0.5 already crosses its arms.
TEST(StickmanAnimation, LivelinessPicksByThreshold) {
    const std::pair<float, std::string_view> cases[] = {
        {0.0f, "IDLE"},          {0.49f, "IDLE"},         {0.5f, "ARMS_CROSSED"},
        {0.61f, "GIVE_ME_MORE"}, {0.74f, "GROIN_THRUST"}, {0.86f, "KIP_UP"},
        {0.97f, "ARM_ANGLES"},   {0.975f, "WAVE"},        {1.0f, "WAVE"},
    };
    for (auto [a, key] : cases)
        EXPECT_EQ(PickAnimation(a), key) << a;
    EXPECT_FLOAT_EQ(Liveliness(0.5f, 50), 0.65f); // speed counts up to 30
}

TEST(StickmanAnimation, FourFrameListsPlayTheFirstTwoInPairs) {
    // The lambda would give 0, so 10 and 11 can only come from the list.
    AnimationSteps steps = FillAnimation("COME_ON", AnimationFrames("COME_ON"), [] { return 0; });
    ASSERT_EQ(steps.size(), 16u);
    EXPECT_EQ((std::vector<int>(steps.begin(), steps.begin() + 6)),
              (std::vector<int>{10, 10, 11, 11, 10, 10}));
}

TEST(StickmanAnimation, IdleFillsAtRandomInPairs) {
    int calls = 0;
    AnimationSteps steps = FillAnimation("IDLE", AnimationFrames("IDLE"), [&] { return calls++ % 4; });
    // Eight draws fill sixteen steps, since each drawn frame is held for two.
    EXPECT_EQ(calls, 8);
    EXPECT_EQ((std::vector<int>(steps.begin(), steps.begin() + 6)), (std::vector<int>{0, 0, 1, 1, 2, 2}));
}

TEST(StickmanAnimation, SixteenFrameListsPlayAsTheyAre) {
    AnimationSteps steps = FillAnimation("WAVE", AnimationFrames("WAVE"), [] { return 0; });
    EXPECT_EQ(steps.front(), 42);
    EXPECT_EQ(steps[8], 49);
    EXPECT_EQ(FillAnimation("SWISH_UP_AND_BACK", AnimationFrames("SWISH_UP_AND_BACK"), [] { return 0; })[7],
              0);
}

TEST(StickmanAnimation, MalformedListIsLoggedAndIdles) {
    std::vector<std::string> lines;
    int id = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    const int odd[] = {1, 2, 3};
    AnimationSteps steps = FillAnimation("ODD", odd, [] { return 3; });
    // The listener writes to a local vector, so it must go before the test ends.
    engine::RemoveLogListener(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"MALFORMED ANIMATION: ODD"}));
    // Three frames cannot be laid out, so all sixteen steps come from the lambda.
    EXPECT_EQ(steps, AnimationSteps(16, 3));
}

TEST(StickmanAnimation, EveryFrameIsOnTheSheet) {
    for (std::string_view key : {"IDLE", "WALK_RIGHT", "KIP_UP", "WAVE", "DAB_0", "ARM_ANGLES"})
        for (int frame : AnimationFrames(key)) {
            EXPECT_GE(frame, 0);
            EXPECT_LT(frame, 50);
        }
}

} // namespace
} // namespace themes

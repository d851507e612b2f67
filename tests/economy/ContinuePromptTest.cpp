// What the line under a game's results tells the player to press, on each kind of device.
#include "economy/ContinuePrompt.h"

#include <gtest/gtest.h>

#include <string>

namespace economy {
namespace {

TEST(ContinuePrompt, NamesWhatLeavesTheResultsOnThisDevice) {
    struct Case {
        std::string platform;
        bool gamepad;
        std::string text;
    };
    const Case cases[] = {
        {"ANDROID", false, "Tap to continue"},
        {"IPHONE", true, "Tap to continue"},
        {"STANDALONE_LINUX", false, "Press Enter or click to continue"},
        {"STANDALONE_WINDOWS", true, "Press A or Enter to continue"},
        {"WEBGL", false, "Press Enter or click to continue"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContinuePrompt::TextFor(c.platform, c.gamepad), c.text) << c.platform << " " << c.gamepad;
}

} // namespace
} // namespace economy

/*
 * Checks that a log listener receives lines in order from its registration until its id is passed
 * to RemoveLogListener.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Log, ListenersReceiveEveryLineUntilRemoved) {
    std::vector<std::string> seen;
    int id = engine::AddLogListener([&](const std::string& line) { seen.push_back(line); });
    engine::Log("first");
    engine::Log("second");
    engine::RemoveLogListener(id);
    engine::Log("third");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

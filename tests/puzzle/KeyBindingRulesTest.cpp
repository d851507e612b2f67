/*
 * Checks the rules for rebinding keys: which action already holds a key, what the refusal says,
 * how keys are named for the player and which keys cannot be bound.
 */
#include "puzzle/KeyBindingRules.h"

#include <gtest/gtest.h>

using engine::Key;
using puzzle::KeyBindingSet;

TEST(KeyBindingRules, AKeyAnotherActionHoldsIsRefusedWithWhy) {
    const KeyBindingSet defaults = {Key::LeftArrow, Key::RightArrow, Key::DownArrow,
                                    Key::UpArrow,   Key::RightShift, Key::Space};
    // An action is known by its place in the set: Space stands sixth, so action 0 is told of 5,
    // and LeftArrow stands first, so action 5 is told of 0.
    EXPECT_EQ(puzzle::ActionBoundTo(defaults, 0, Key::Space), 5u);
    EXPECT_EQ(puzzle::ActionBoundTo(defaults, 5, Key::LeftArrow), 0u);
    // Its own key again, or a free one, is no clash.
    EXPECT_FALSE(puzzle::ActionBoundTo(defaults, 0, Key::LeftArrow));
    EXPECT_FALSE(puzzle::ActionBoundTo(defaults, 0, Key::A));
    EXPECT_EQ(puzzle::DuplicateKeyMessage(Key::Space, 5),
              "SPACE already steers ROTATE ANTICLOCKWISE: choose another key");
}

TEST(KeyBindingRules, KeysShowAsThePlayerKnowsThem) {
    EXPECT_EQ(puzzle::KeyDisplayName(Key::LeftArrow), "LEFT ARROW");
    EXPECT_EQ(puzzle::KeyDisplayName(Key::RightShift), "RIGHT SHIFT");
    EXPECT_EQ(puzzle::KeyDisplayName(Key::Alpha7), "7");
    EXPECT_EQ(puzzle::KeyDisplayName(Key::Q), "Q");
    EXPECT_FALSE(puzzle::CanBindKey(Key::Escape)); // it leaves a pending binding as it was
    EXPECT_FALSE(puzzle::CanBindKey(Key::None));
    EXPECT_TRUE(puzzle::CanBindKey(Key::P));
}

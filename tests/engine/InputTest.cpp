#include "engine/Input.h"

#include <gtest/gtest.h>

using namespace engine;
using T = InputEvent::Type;

namespace {
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetMouseActsAsTouch(true);
    }
    void frame(std::vector<InputEvent> events = {}) { Input::BeginFrame(events); }
};
} // namespace

TEST_F(InputTest, KeyNamesRoundTripForEveryStoredName) {
    for (const char* name : {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Space", "RightShift",
                             "LeftShift", "Return", "Escape", "A", "Z", "Alpha0", "Alpha9"}) {
        Key key = KeyFromName(name);
        EXPECT_NE(key, Key::None) << name;
        EXPECT_EQ(KeyName(key), name);
    }
    EXPECT_EQ(KeyFromName("leftarrow"), Key::None) << "names are exact";
    EXPECT_EQ(KeyFromName(""), Key::None);
}

TEST_F(InputTest, DownAndUpLastOneFrameWhileHeldLasts) {
    frame({InputEvent::OfKey(T::KeyDown, Key::Space)});
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    frame({InputEvent::OfKey(T::KeyUp, Key::Space)});
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, RepeatsCountOnlyWhileTheKeyIsHeldAndNeverAsDown) {
    frame({InputEvent::OfKey(T::KeyRepeat, Key::Delete)});
    EXPECT_FALSE(Input::GetKeyRepeat(Key::Delete)) << "a repeat of a key not held";
    frame({InputEvent::OfKey(T::KeyDown, Key::Delete)});
    EXPECT_TRUE(Input::GetKeyRepeat(Key::Delete)) << "the press itself";
    frame();
    EXPECT_FALSE(Input::GetKeyRepeat(Key::Delete));
    frame({InputEvent::OfKey(T::KeyRepeat, Key::Delete)});
    EXPECT_TRUE(Input::GetKeyRepeat(Key::Delete));
    EXPECT_FALSE(Input::GetKeyDown(Key::Delete)) << "game moves never see repeats";
    frame({InputEvent::OfKey(T::KeyUp, Key::Delete)});
    EXPECT_FALSE(Input::GetKeyRepeat(Key::Delete));
}

TEST_F(InputTest, WheelNotchesAddUpForOneFrame) {
    InputEvent wheel;
    wheel.type = T::Wheel;
    wheel.position = {0, -1};
    frame({wheel, wheel});
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -2));
    frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2());
}

TEST_F(InputTest, TouchesGoThroughBeganMovedStationaryEndedAndThenDisappear) {
    frame({InputEvent::OfPointer(T::TouchDown, {10, 20}, 2)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    frame({InputEvent::OfPointer(T::TouchMove, {15, 20}, 2)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 0}));
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
    frame({InputEvent::OfPointer(T::TouchUp, {15, 25}, 2)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheMouseIsFingerZeroOnlyWhileItsButtonIsDown) {
    frame({InputEvent::OfPointer(T::MouseMove, {5, 5})});
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is not a touch";
    frame({InputEvent::OfPointer(T::MouseDown, {5, 5})});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    frame({InputEvent::OfPointer(T::MouseUp, {6, 6})});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::SetMouseActsAsTouch(false);
    frame({InputEvent::OfPointer(T::MouseDown, {5, 5})});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, APressAndReleaseWithinOneFrameIsSeenAsBegunThenAsEndedInTheNext) {
    // A quick click or a touchpad tap: both events arrive before the same frame.
    frame({InputEvent::OfPointer(T::MouseDown, {5, 5}), InputEvent::OfPointer(T::MouseUp, {7, 5})});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{5, 5}));
    frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{7, 5}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{7, 5}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{2, 0}));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A finger, with the next frame bringing a new press of it.
    frame({InputEvent::OfPointer(T::TouchDown, {1, 1}, 3), InputEvent::OfPointer(T::TouchUp, {1, 1}, 3)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    frame({InputEvent::OfPointer(T::TouchDown, {9, 9}, 3)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "lifted and pressed again";
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{9, 9}));

    // Down, up and down again within a frame is one press that stays down.
    frame({InputEvent::OfPointer(T::MouseDown, {5, 5}), InputEvent::OfPointer(T::MouseUp, {5, 5}),
           InputEvent::OfPointer(T::MouseDown, {5, 5})});
    frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TypedTextIsKeptForOneFrame) {
    frame({InputEvent::OfText("ab"), InputEvent::OfText("c")});
    EXPECT_EQ(Input::inputString(), "abc");
    frame();
    EXPECT_EQ(Input::inputString(), "");
}

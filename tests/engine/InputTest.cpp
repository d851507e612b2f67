/*
 * Feeds input events to the engine one frame at a time and checks what the keyboard, wheel, pad,
 * touch, mouse and text queries report afterwards. A test hands its events to the fixture's
 * frame(), which passes them to Input::BeginFrame, and then asks Input or Gamepad. That state is
 * static and outlives a test, so SetUp resets it first. Within a test each frame builds on the
 * ones before, so the steps cannot be reordered. A frame() without events shows which flags clear
 * after one frame and which state stays.
 */
#include "engine/Input.h"
#include "engine/Gamepad.h"

#include <gtest/gtest.h>

using namespace engine;
using T = InputEvent::Type;

namespace {
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // Turned on again for each test, because the finger-zero mouse test switches it off before
        // it ends.
        Input::SetMouseActsAsTouch(true);
    }
    // Takes the vector by value so that a test can pass a braced list.
    void frame(std::vector<InputEvent> events = {}) { Input::BeginFrame(events); }
};
} // namespace

TEST_F(InputTest, KeyNamesRoundTripForEveryStoredName) {
    for (const char* name : {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Space", "RightShift",
                             "LeftShift", "Return", "Escape", "A", "Z", "Alpha0", "Alpha9"}) {
        Key key = KeyFromName(name);
        // Key::None is also the answer for an unknown name, so it must be ruled out before the
        // round trip means anything.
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
    // Comes before any press, so the key is not held and the repeat has to be dropped.
    frame({InputEvent::OfKey(T::KeyRepeat, Key::Delete)});
    EXPECT_FALSE(Input::GetKeyRepeat(Key::Delete)) << "a repeat of a key not held";
    frame({InputEvent::OfKey(T::KeyDown, Key::Delete)});
    // The first press counts as a repeat too, so a caller that asks only for repeats still gets
    // the first stroke.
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
    // Two notches of -1 in one frame add up to -2, and the next frame starts from zero again.
    frame({wheel, wheel});
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -2));
    frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2());
}

TEST_F(InputTest, TheStickWorksTheDpadWithAGapBetweenPushAndLetGo) {
    using P = PadButton;
    // One stick position and what the left dpad button must report for it. The rows run in order,
    // one frame each, and depend on the state the row before left behind.
    struct Step {
        float x;
        bool held, down, up;
    };
    // The same -0.4 gives two answers: not held on the way out, still held on the way back from
    // -0.6. A push therefore starts somewhere between 0.4 and 0.6 and ends between 0.4 and 0.2, so
    // a stick trembling around one value does not press again and again.
    const Step steps[] = {
        {-0.4f, false, false, false}, // inside the push threshold
        {-0.6f, true, true, false},   // pushed
        {-0.4f, true, false, false},  // back a little: still held
        {-0.2f, false, false, true},  // inside the let-go threshold
        {0.9f, false, false, false},  // the other way
    };
    for (const Step& step : steps) {
        frame({InputEvent::OfPadAxis(PadAxis::LeftX, step.x)});
        EXPECT_EQ(Gamepad::GetButton(P::DpadLeft), step.held) << step.x;
        EXPECT_EQ(Gamepad::GetButtonDown(P::DpadLeft), step.down) << step.x;
        EXPECT_EQ(Gamepad::GetButtonUp(P::DpadLeft), step.up) << step.x;
    }
    EXPECT_TRUE(Gamepad::GetButton(P::DpadRight));
    // The axis keeps its exact value; the thresholds apply only to the dpad buttons.
    EXPECT_FLOAT_EQ(Gamepad::GetAxis(PadAxis::LeftX), 0.9f);
}

TEST_F(InputTest, EveryPadFeedsOneAndAnUnpluggedPadLetsGo) {
    using P = PadButton;
    InputEvent first = InputEvent::OfPadButton(T::PadDown, P::A), second = first;
    // For pad events the finger field carries the pad number, so this is the same press coming
    // from pad 7.
    second.finger = 7;
    frame({InputEvent::OfPadPlug(T::PadAdded, 0), InputEvent::OfPadPlug(T::PadAdded, 7), first, second});
    EXPECT_EQ(Gamepad::Count(), 2);
    EXPECT_TRUE(Gamepad::Plugged());
    EXPECT_TRUE(Gamepad::GetButtonDown(P::A));
    frame({InputEvent::OfPadPlug(T::PadRemoved, 0)});
    EXPECT_TRUE(Gamepad::GetButton(P::A)) << "pad 7 still holds it";
    EXPECT_TRUE(Gamepad::Unplugged());
    // Pad 7 was the last one holding A. Its removal alone must produce the release, since no PadUp
    // event is sent.
    frame({InputEvent::OfPadPlug(T::PadRemoved, 7)});
    EXPECT_EQ(Gamepad::Count(), 0);
    EXPECT_FALSE(Gamepad::GetButton(P::A));
    EXPECT_TRUE(Gamepad::GetButtonUp(P::A));
    // A press and release within one frame reads as both.
    frame({InputEvent::OfPadButton(T::PadDown, P::Start), InputEvent::OfPadButton(T::PadUp, P::Start)});
    // No pad is plugged in by now, yet the events count. Both edges show in the same frame, unlike
    // a mouse click, whose release waits for the next one.
    EXPECT_TRUE(Gamepad::GetButtonDown(P::Start));
    EXPECT_TRUE(Gamepad::GetButtonUp(P::Start));
    EXPECT_FALSE(Gamepad::GetButton(P::Start));
}

TEST_F(InputTest, TouchesGoThroughBeganMovedStationaryEndedAndThenDisappear) {
    frame({InputEvent::OfPointer(T::TouchDown, {10, 20}, 2)});
    // Stops the test here if there is no touch, before GetTouch(0) is read.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    // From x 10 to 15 gives a delta of (5, 0), measured against the frame before.
    frame({InputEvent::OfPointer(T::TouchMove, {15, 20}, 2)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 0}));
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
    // An ended touch stays listed for this one frame so that its end can be seen, and is gone in
    // the next.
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
    // A count of zero also shows that the touch that ended in the frame before has been removed.
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, APressAndReleaseWithinOneFrameIsSeenAsBegunThenAsEndedInTheNext) {
    // A quick click or a touchpad tap: both events arrive before the same frame.
    frame({InputEvent::OfPointer(T::MouseDown, {5, 5}), InputEvent::OfPointer(T::MouseUp, {7, 5})});
    // The release is held back for a frame, so code that polls once per frame still sees the
    // button down.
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
    // The delayed release brings its own position along: from x 5 to 7 is a delta of 2.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{2, 0}));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A finger, with the next frame bringing a new press of it.
    frame({InputEvent::OfPointer(T::TouchDown, {1, 1}, 3), InputEvent::OfPointer(T::TouchUp, {1, 1}, 3)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The held-back lift of finger 3 and its new press meet in this frame. The new press wins: one
    // touch, reported as Began, with no Ended in between.
    frame({InputEvent::OfPointer(T::TouchDown, {9, 9}, 3)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "lifted and pressed again";
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{9, 9}));

    // Down, up and down again within a frame is one press that stays down.
    frame({InputEvent::OfPointer(T::MouseDown, {5, 5}), InputEvent::OfPointer(T::MouseUp, {5, 5}),
           InputEvent::OfPointer(T::MouseDown, {5, 5})});
    // The second press must cancel the release that was waiting for this frame.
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

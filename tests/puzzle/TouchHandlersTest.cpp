/*
 * Checks the rules that turn a control and a touch phase, or a held mouse pointer, into a response
 * made of a move, a turn, a drop, a pause and a look, and the step that passes such a response on
 * to the pair. No world or frames are needed: responses are compared as plain values, and a
 * recording command object shows which calls arrive and in what order.
 */
#include "puzzle/TouchHandlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace puzzle {
namespace {

using engine::TouchPhase;
using Look = TouchResponse::Look;
using Move = TouchResponse::Move;

TEST(TouchTable, EveryControlInEveryPhase) {
    // The moving column stands for three phases: moved, stationary and canceled.
    struct Row {
        TouchControl control;
        TouchResponse began, moving, ended;
    };
    // A released response changes just the look; the fields not named here keep their defaults and
    // ask nothing of the pair.
    const TouchResponse released{.look = Look::Released};
    // Holding repeats a move as a hold and renews a soft drop. A held turn or pause gives an empty
    // response, so it acts once per touch. The hard drop already looks released while the finger
    // is still down.
    const Row rows[] = {
        {TouchControl::LeftMove,
         {.move = Move::Left, .look = Look::Pressed},
         {.move = Move::LeftHold},
         released},
        {TouchControl::RightMove,
         {.move = Move::Right, .look = Look::Pressed},
         {.move = Move::RightHold},
         released},
        {TouchControl::CcwRotate, {.rotate = 1, .look = Look::Pressed}, {}, released},
        {TouchControl::CwRotate, {.rotate = -1, .look = Look::Pressed}, {}, released},
        {TouchControl::HardDrop, {.fullDrop = true, .look = Look::Pressed}, released, released},
        {TouchControl::SoftDrop,
         {.softDrop = true, .look = Look::Pressed},
         {.softDrop = true, .look = Look::Pressed},
         released},
        {TouchControl::Pause, {.pause = true, .look = Look::Pressed}, {}, released},
    };
    for (const Row& row : rows) {
        const std::string name(ControlObjectName(row.control));
        EXPECT_EQ(RespondToTouch(row.control, TouchPhase::Began), row.began) << name;
        // Canceled is answered like a held finger and not like a lifted one, so it gives no
        // released look for a move button.
        for (TouchPhase phase : {TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Canceled})
            EXPECT_EQ(RespondToTouch(row.control, phase), row.moving) << name << " phase " << int(phase);
        EXPECT_EQ(RespondToTouch(row.control, TouchPhase::Ended), row.ended) << name;
    }
}

// The second argument tells whether this is the press frame. Without it a move becomes a hold, and
// turns and hard drops do nothing, while soft drop and pause still act.
TEST(TouchTable, PointerActsOnThePressFrameOrEveryFrame) {
    EXPECT_EQ(RespondToPointer(TouchControl::LeftMove, false).move, Move::LeftHold);
    EXPECT_TRUE(RespondToPointer(TouchControl::HardDrop, true).fullDrop);
    EXPECT_FALSE(RespondToPointer(TouchControl::HardDrop, false).fullDrop);
    EXPECT_EQ(RespondToPointer(TouchControl::CwRotate, false).rotate, 0);
    EXPECT_TRUE(RespondToPointer(TouchControl::SoftDrop, false).softDrop);
    EXPECT_TRUE(RespondToPointer(TouchControl::Pause, false).pause);
}

TEST(TouchTable, ObjectNamesFindTheirControls) {
    for (TouchControl control : kTouchControls)
        EXPECT_EQ(ControlByObjectName(ControlObjectName(control)), control);
    EXPECT_EQ(ControlObjectName(TouchControl::SoftDrop), "softDropButton");
    // A name that belongs to no control gives an empty optional, not some default control.
    EXPECT_FALSE(ControlByObjectName("SwipeDot0").has_value());
}

// Writes each command down as a word in call order. A turn includes its direction, so -1 is
// recorded as rotate-1.
struct Recorder : PairCommands {
    std::vector<std::string> calls;
    void doLeft() override { calls.push_back("left"); }
    void doRight() override { calls.push_back("right"); }
    void doLeftHold() override { calls.push_back("leftHold"); }
    void doRightHold() override { calls.push_back("rightHold"); }
    void doRotate(int direction) override { calls.push_back("rotate" + std::to_string(direction)); }
    void doFullDrop() override { calls.push_back("drop"); }
    void softDropOn() override { calls.push_back("soft"); }
    void doPause() override { calls.push_back("pause"); }
};

TEST(TouchTable, MovesReachThePair) {
    Recorder recorder;
    ApplyMoves(RespondToTouch(TouchControl::CwRotate, TouchPhase::Began), recorder);
    ApplyMoves(RespondToTouch(TouchControl::RightMove, TouchPhase::Stationary), recorder);
    ApplyMoves(RespondToTouch(TouchControl::SoftDrop, TouchPhase::Moved), recorder);
    ApplyMoves(RespondToTouch(TouchControl::Pause, TouchPhase::Began), recorder);
    // Lifting off the hard drop changes just the look, so five responses leave four recorded
    // calls.
    ApplyMoves(RespondToTouch(TouchControl::HardDrop, TouchPhase::Ended), recorder);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"rotate-1", "rightHold", "soft", "pause"}));
}

} // namespace
} // namespace puzzle

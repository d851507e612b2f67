/*
 * Steps coroutine routines by hand, a frame at a time, and checks in which frame each kind of wait
 * lets them go on. The sample routines leave a trace in the shared `steps` list, or in a counter
 * or flag passed by reference, and the tests compare it after `frames(n)`. The first part of a
 * routine runs inside StartRoutine, so some of the trace is there before any frame. World and Time
 * are global, which is why the fixture resets both and clears the trace before each test.
 */
#include "engine/Behaviour.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
std::vector<std::string> steps;

Routine waitsSeconds(float seconds) {
    steps.push_back("before");
    co_await WaitSeconds{seconds};
    // The frame number in the trace shows which frame resumed the routine, not just that it went
    // on.
    steps.push_back("after@" + std::to_string(Time::frameCount()));
}

Routine child() {
    steps.push_back("child");
    co_await NextFrame{};
    steps.push_back("child done");
}

Routine parent() {
    co_await child();
    steps.push_back("parent continues");
}

Routine endOfFrame() {
    co_await EndOfFrame{};
    steps.push_back("end of frame " + std::to_string(Time::frameCount()));
}

// The coroutine holds only the reference, so the counter must live as long as frames are stepped.
// The first increment runs at the start, so after n frames the counter stands at n + 1.
Routine forever(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

class Holder : public Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Time::Reset();
        steps.clear();
    }
    void TearDown() override { World::Reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // A quarter second is exact in binary, so four frames add up to 1.0 without rounding.
            // The clock moves before the step, so waits are judged against the new time.
            Time::BeginFrame(0.25);
            World::Step();
        }
    }
};
} // namespace

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitAndResumesWhenTheGameTimeHasPassed) {
    StartRoutine(waitsSeconds(1.0f));
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
    frames(3);
    EXPECT_EQ(steps.size(), 1u) << "0.75 s is not yet 1 s";
    frames(1);
    EXPECT_EQ(steps.back(), "after@4");
}

TEST_F(RoutineTest, AZeroWaitStillWaitsOneFrame) {
    StartRoutine(waitsSeconds(0));
    EXPECT_EQ(steps.size(), 1u);
    frames(1);
    EXPECT_EQ(steps.back(), "after@1");
}

TEST_F(RoutineTest, GameTimeWaitsStopWithTheClockAndRealTimeWaitsDoNot) {
    Time::SetTimeScale(0);
    StartRoutine(waitsSeconds(0.5f));
    bool realDone = false;
    // The flag is a parameter, not a capture: the lambda object is gone after this statement,
    // while parameters live in the coroutine's own frame.
    StartRoutine([](bool& done) -> Routine {
        co_await WaitRealSeconds{0.5f};
        done = true;
    }(realDone));
    // Four frames are one real second, past the half second waited for, while game time stands at
    // 0.
    frames(4);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(steps.size(), 1u);
    Time::SetTimeScale(1);
    // Two frames at normal speed give exactly the 0.5 s of game time the first routine still
    // lacks.
    frames(2);
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineContinuesWhenItEnds) {
    StartRoutine(parent());
    EXPECT_EQ(steps, (std::vector<std::string>{"child"}));
    frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"child", "child done", "parent continues"}))
        << "the parent goes on in the frame its child ends";
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterTheSteps) {
    StartRoutine(endOfFrame());
    frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"end of frame 1"}));
}

TEST_F(RoutineTest, OwnedRoutinesStopWhenTheOwnerIsDestroyedOrDeactivatedAndOnStop) {
    int counter = 0, stopped = 0, deactivated = 0;
    GameObject* object = GameObject::Create("o");
    auto* holder = object->AddComponent<Holder>();
    holder->StartRoutine(forever(counter));
    RoutineId id = StartRoutine(forever(stopped));
    GameObject* other = GameObject::Create("other");
    other->AddComponent<Holder>()->StartRoutine(forever(deactivated));
    frames(2);
    // One count at the start and one for each of the two frames.
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(id.IsRunning());
    StopRoutine(id);
    EXPECT_FALSE(id.IsRunning());
    other->SetActive(false);
    GameObject::Destroy(object);
    frames(3);
    EXPECT_EQ(counter, 4) << "runs on in the frame of the destroy, then stops";
    EXPECT_EQ(stopped, 3);
    EXPECT_EQ(deactivated, 3);
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksItsConditionEachFrame) {
    bool open = false, passed = false;
    StartRoutine([](bool& gate, bool& through) -> Routine {
        co_await WaitUntil{[&gate] { return gate; }};
        through = true;
    }(open, passed));
    frames(3);
    EXPECT_FALSE(passed);
    open = true;
    frames(1);
    EXPECT_TRUE(passed);
}

// What a still window's loop may sleep for: until the first timed wait, not at all while a
// routine looks again every frame, as long as it likes with none waiting.
TEST_F(RoutineTest, SecondsUntilDueIsTheFirstTimedWaitOrNoneWhileOneWaitsAFrame) {
    EXPECT_GT(Scheduler::SecondsUntilDue(), 1e9) << "nothing waits";
    StartRoutine(waitsSeconds(2.0f));
    bool realDone = false;
    StartRoutine([](bool& done) -> Routine {
        co_await WaitRealSeconds{3.0f};
        done = true;
    }(realDone));
    EXPECT_DOUBLE_EQ(Scheduler::SecondsUntilDue(), 2.0);
    frames(2);
    EXPECT_DOUBLE_EQ(Scheduler::SecondsUntilDue(), 1.5);
    Time::SetTimeScale(0.5f);
    // At half speed the 1.5 game seconds left take 3 real seconds, so the 2.5 s left of the real
    // wait come first.
    EXPECT_DOUBLE_EQ(Scheduler::SecondsUntilDue(), 2.5) << "the real wait is first at half speed";
    Time::SetTimeScale(1);
    int counter = 0;
    StartRoutine(forever(counter));
    EXPECT_EQ(Scheduler::SecondsUntilDue(), 0);
}

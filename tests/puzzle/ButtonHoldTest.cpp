/*
 * Checks that ButtonHold runs its hold action in each frame while the button is pressed and its
 * stop action once after it is let go, including when the object is switched off and on. SetUp
 * builds a fresh world with one button whose two actions only count their calls. The tests send
 * touches through frame(), then compare the counts.
 */
#include "puzzle/ButtonHold.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UiButton.h"
#include "engine/UiFactory.h"
#include "engine/UiRect.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace puzzle {
namespace {

using T = engine::InputEvent::Type;

struct ButtonHoldTest : ::testing::Test {
    void SetUp() override {
        engine::World::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Device::SetScreenSize(1280, 720);
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas();
        engine::UiButton* button =
            engine::UiFactory::CreateButton("waterButton", canvas->transform(), "WATER");
        button->gameObject().GetComponent<engine::UiRect>()->sizeDelta = {200, 100};
        hold = button->gameObject().AddComponent<ButtonHold>();
        hold->UpdateHoldAction([this] { ++holds; });
        hold->UpdateStopAction([this] { ++stops; });
        // The button is given no position, so it is expected in the middle of the 1280 x 720
        // screen.
        centre = {640, 360};
    }
    void TearDown() override {
        // The actions capture this test object, so the world that holds them is emptied before the
        // object goes.
        engine::World::Reset();
        engine::Input::Reset();
    }
    void frame(std::vector<engine::InputEvent> events = {}) {
        // Clock and input are set before the world steps, so components see this frame's values.
        engine::Time::BeginFrame(1.0 / 60);
        engine::Input::BeginFrame(events);
        engine::World::Step();
    }

    ButtonHold* hold = nullptr;
    engine::Vec2 centre;
    int holds = 0, stops = 0;
};

TEST_F(ButtonHoldTest, HoldRunsEveryFrameAndStopRunsOnceOnRelease) {
    frame({engine::InputEvent::OfPointer(T::TouchDown, centre)});
    for (int i = 0; i < 9; ++i)
        frame();
    EXPECT_TRUE(hold->isHolding);
    // The touch frame counts too: 1 + 9 = 10.
    EXPECT_EQ(holds, 10);
    EXPECT_EQ(stops, 0);
    frame({engine::InputEvent::OfPointer(T::TouchUp, centre)});
    // Two further frames would show a repeated stop or a hold that goes on.
    frame();
    frame();
    EXPECT_EQ(holds, 10);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(hold->isHolding);
}

TEST_F(ButtonHoldTest, APressBesideTheButtonHoldsNothing) {
    frame({engine::InputEvent::OfPointer(T::TouchDown, {10, 10})});
    frame();
    EXPECT_EQ(holds, 0);
    EXPECT_FALSE(hold->buttonDown);
}

TEST_F(ButtonHoldTest, DisablingAndEnablingLetsGoOfTheButton) {
    frame({engine::InputEvent::OfPointer(T::TouchDown, centre)});
    hold->gameObject().SetActive(false);
    hold->gameObject().SetActive(true);
    // No touch-up was sent; switching the object off and on has to clear the press by itself.
    EXPECT_FALSE(hold->buttonDown);
    frame();
    EXPECT_EQ(stops, 1);
}

} // namespace
} // namespace puzzle

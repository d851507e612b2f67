#pragma once
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UiFactory.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <vector>

// A fresh world with one canvas on a 1280x720 screen, and frames driven by hand.
class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Device::SetScreenSize(1280, 720);
        canvas = engine::UiFactory::CreateCanvas();
        root = &canvas->transform();
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Input::Reset();
    }

    // One frame with these events (pointer positions in screen pixels from the lower left).
    void frame(std::vector<engine::InputEvent> events = {}) {
        engine::Time::BeginFrame(1.0 / 60);
        engine::Input::BeginFrame(events);
        engine::World::Step();
    }
    // Screen pixels of a canvas point (the canvas is 720 / 600 = 1.2 pixels per unit here).
    static engine::Vec2 px(float x, float y) { return {x * 1.2f, y * 1.2f}; }
    void touch(engine::InputEvent::Type type, engine::Vec2 canvasPoint, int finger = 0) {
        frame({engine::InputEvent::OfPointer(type, px(canvasPoint.x, canvasPoint.y), finger)});
    }
    void tap(engine::Vec2 canvasPoint, int finger = 0) {
        touch(engine::InputEvent::Type::TouchDown, canvasPoint, finger);
        touch(engine::InputEvent::Type::TouchUp, canvasPoint, finger);
    }

    engine::Canvas* canvas = nullptr;
    engine::Transform* root = nullptr;
};

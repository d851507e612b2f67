/*
 * Gives shell tests a clean engine and a way to run frames without a window. The engine's state is
 * static and outlives a test, so SetUp resets it; a test that needs another device changes it
 * afterwards.
 */
#pragma once
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>

// A fresh world per test: empty scene and store, a 1280x720 desktop with a network.
class GameWorld : public testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Store::OpenMemory();
        engine::Device::SetScreenSize(1280, 720);
        engine::Device::SetPlatform("STANDALONE_LINUX");
        engine::Device::SetModel("PC");
        engine::Device::SetInternetReachable(true);
    }
    void TearDown() override { engine::World::Reset(); }

    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            // Time and input are set first, so the world steps with this frame's values.
            engine::Time::BeginFrame(seconds);
            engine::Input::BeginFrame({});
            engine::World::Step();
        }
    }
};

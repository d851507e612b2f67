/*
 * Resets the engine's global state around a test and turns its frame loop by hand. Frames moves
 * time, input, HTTP and the world on by fixed steps of 1/60 s, and RunUntil repeats single frames
 * until a condition holds, so a test can wait for an answer that arrives over a real socket.
 */
#pragma once
#include "engine/Device.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "shell/MainManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// A fresh world per test: empty scene and store in memory, a desktop with a network, talking to
// the development server's address unless a test points it elsewhere.
class OnlineWorld : public testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Store::OpenMemory();
        engine::Http::SetOffline(false);
        engine::Device::SetScreenSize(1280, 720);
        engine::Device::SetPlatform("STANDALONE_LINUX");
        engine::Device::SetModel("PC");
        engine::Device::SetInternetReachable(true);
        shell::MainManager::isLocal = true;
        shell::MainManager::hostname = "127.0.0.1:3000";
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Http::Shutdown();
        shell::MainManager::isLocal = true;
        engine::Device::SetInternetReachable(true);
    }

    // The events reach the first frame only; later frames get an empty list, so one key press is
    // not fed in again. HTTP is polled before the world steps.
    static void Frames(int count, const std::vector<engine::InputEvent>& events = {}) {
        for (int i = 0; i < count; ++i) {
            engine::Time::BeginFrame(1.0 / 60.0);
            engine::Input::BeginFrame(i == 0 ? events : std::vector<engine::InputEvent>{});
            engine::Http::Poll();
            engine::World::Step();
        }
    }
    // The limit is real time, while game time moves 1/60 s a pass. A condition that already holds
    // returns true without running a frame.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

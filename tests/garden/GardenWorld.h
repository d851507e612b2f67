/*
 * Test fixture that brings up the start-up scene for an offline guest and moves it forward one
 * hand-made frame at a time. SetUp resets the engine's shared state, takes the device offline and
 * starts recording log lines; a test then acts, steps time with Frames or Seconds, and reads the
 * outcome from the store or from Logged. The engine state is static and outlives a test, so
 * TearDown puts the network switches back and resets the world and the clock.
 */
#pragma once
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "garden/GardenManager.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "shell/InitializerScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The real start-up scene with an offline guest on the start menu: the garden is built, nothing
// is planted, and every log line is kept.
class GardenWorld : public testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::DeviceClock::Reset();
        engine::Store::OpenMemory();
        engine::Device::SetScreenSize(1280, 720);
        engine::Device::SetPlatform("STANDALONE_LINUX");
        engine::Device::SetModel("PC");
        engine::Device::SetInternetReachable(false);
        engine::Http::SetOffline(true);
        // Registered before the scene is created, so lines logged during start-up are kept too.
        listener_ = engine::AddLogListener([this](const std::string& line) { log.push_back(line); });
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
        online::LoginManager::LoginAsOfflineGuest();
        menus::TitleScreen::tryStart();
        Frames(1);
    }
    void TearDown() override {
        // The listener captures this, so it has to go before the fixture is destroyed.
        engine::RemoveLogListener(listener_);
        engine::World::Reset();
        engine::Http::SetOffline(false);
        engine::Device::SetInternetReachable(true);
        engine::DeviceClock::Reset();
    }

    // Network answers are polled before the world steps, so the world meets them in the same
    // frame.
    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            engine::Time::BeginFrame(seconds);
            engine::Input::BeginFrame({});
            engine::Http::Poll();
            engine::World::Step();
        }
    }
    // Adding 0.5 rounds to the nearest frame: 0.33 seconds is 19.8 frames and runs 20.
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    int Logged(const std::string& prefix) const {
        int n = 0;
        // With start 0, rfind can match only at the beginning of the line, so this is a test for a
        // prefix.
        for (const std::string& line : log)
            n += line.rfind(prefix, 0) == 0;
        return n;
    }

    // A flower record as the server answers it.
    static engine::Json Record(const std::string& state, const std::string& data, int moisture = 40,
                               int wind = 0) {
        engine::Json r = engine::Json::Object();
        r.Set("flower_state", state)
            .Set("fruit_type", "CHERRY")
            .Set("flower_name", "Blossom")
            .Set("flower_data", engine::Json::Parse(data))
            .Set("dna", engine::Json::Parse(R"({"c_0":"#FF0000","c_1":"#0000FF","c_2":"#00FF00"})"))
            .Set("soil_moisture", moisture)
            .Set("wind_speed", wind)
            .Set("earth_level", 3)
            .Set("sunshine", 20);
        return r;
    }

    std::vector<std::string> log;

private:
    int listener_ = 0;
};

#pragma once
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "shell/InitializerScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// The whole game started as the runner starts it (offline, a fresh store file of its own), so the
// themes, the store and the pause and audio screens meet the real managers. Log lines are kept.
class ThemeWorld : public ::testing::Test {
public:
    static void Frames(int count, const std::vector<engine::InputEvent>& first = {}) {
        for (int i = 0; i < count; ++i)
            engine::Engine::StepFrame(i == 0 ? first : std::vector<engine::InputEvent>{}, 1.0 / 60.0);
    }
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        storePath = ::testing::TempDir() + "/themes-" + info->name() + "-" + std::to_string(getpid()) + ".db";
        std::filesystem::remove(storePath);
        engine::SetAssetDir(""); // found again: another test may have pointed it elsewhere
        engine::Resources::Clear();
        engine::Options options;
        options.headless = true;
        options.offline = true;
        options.store = storePath;
        options.seed = 1;
        options.platform = platform;
        engine::Engine::StartServices(options);
        listener = engine::AddLogListener([this](const std::string& line) { log.push_back(line); });
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
    }
    void TearDown() override {
        engine::RemoveLogListener(listener);
        engine::Engine::StopServices();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(storePath + suffix);
    }

    int CountLogged(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0) ++count;
        return count;
    }

    // The build the game believes it is (empty: this machine's); set before SetUp runs.
    std::string platform;
    std::string storePath;
    std::vector<std::string> log;
    int listener = 0;
};

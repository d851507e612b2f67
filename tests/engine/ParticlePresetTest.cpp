/*
 * Checks that JSON presets set up a ParticleSystem, that bad ones are refused with a useful
 * message, and that presets load by path from the asset folder. The fixture points the engine at a
 * temporary asset folder, and tests either pass parsed JSON straight to Apply or write a file and
 * call Instantiate. The asset folder and the preset cache are shared by the whole process, so the
 * fixture sets both up before a test and puts them back after it.
 */
#include "engine/ParticlePreset.h"
#include "EffectsFixture.h"
#include "engine/Assets.h"
#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::Json;
using engine::ParticlePreset;
using engine::ParticleSystem;

namespace {

class ParticlePresetTest : public effects_test::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        previous_ = engine::AssetDir();
        // The process id keeps test processes running side by side out of one another's folders.
        dir_ = std::filesystem::temp_directory_path() / ("elemora-presets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Particles");
        engine::SetAssetDir(dir_.string());
        // Presets cached by an earlier test could answer to the same path, so the cache is emptied
        // whenever the folder changes, here and in TearDown.
        ParticlePreset::ClearCache();
    }
    void TearDown() override {
        engine::SetAssetDir(previous_);
        ParticlePreset::ClearCache();
        std::filesystem::remove_all(dir_);
        EffectsTest::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded straight away.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "Particles" / (name + ".json")) << text;
    }
    std::filesystem::path dir_;
    std::string previous_;
};

TEST_F(ParticlePresetTest, SetsEveryMemberItNames) {
    ParticleSystem* s = engine::GameObject::Create("fx")->AddComponent<ParticleSystem>();
    std::string error;
    ASSERT_TRUE(ParticlePreset::Apply(*s, Json::Parse(R"({
        "duration": 1, "looping": false, "startLifetime": [0.5, 1], "startSpeed": 5,
        "startColor": [[1, 1, 0, 1], [1, 0.5, 0]], "gravityModifier": 3, "simulationSpace": "world",
        "rateOverTime": 0, "bursts": [[0, 30], [0.5, 5, 2, 0.1]],
        "shape": {"type": "sphere", "radius": 0.2},
        "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], "sizeOverLifetime": [[0, 1], [1, 0.2]]
    })"),
                                      &error))
        << error;
    EXPECT_FALSE(s->looping);
    EXPECT_FLOAT_EQ(s->startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(s->startLifetime.max, 1);
    // The second colour is given as three numbers; the missing alpha becomes 1.
    EXPECT_EQ(s->startColor.max, engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(s->simulationSpace, engine::SimulationSpace::World);
    ASSERT_EQ(s->bursts.size(), 2u);
    EXPECT_EQ(s->bursts[1].cycles, 2);
    EXPECT_EQ(s->shape.type, engine::ParticleShape::Sphere);
    EXPECT_TRUE(s->sizeOverLifetime.enabled);
    // Half way between the keys 1 and 0.2 lies 0.6; for the alpha below, half way between 1 and 0
    // lies 0.5.
    EXPECT_FLOAT_EQ(s->sizeOverLifetime.size.Evaluate(0.5f), 0.6f);
    EXPECT_FLOAT_EQ(s->colorOverLifetime.color.Evaluate(0.5f).a, 0.5f);
    Frames(1);
    // With a rate of 0, one frame brings just the first burst's 30; the second is due at 0.5 s.
    EXPECT_EQ(s->particleCount(), 30);
}

TEST_F(ParticlePresetTest, WrongKindsAreRefusedWithTheMembersName) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // In turn: a wrong type, an unknown value in a nested member (reported with its path), a burst
    // without a count, an unknown member, a preset that isn't an object, and a colour with too few
    // numbers.
    for (Case c : {Case{R"({"startSpeed": "fast"})", "startSpeed"},
                   Case{R"({"shape": {"type": "star"}})", "shape.type"},
                   Case{R"({"bursts": [[1]]})", "bursts"}, Case{R"({"sparkle": 1})", "sparkle"},
                   Case{R"([1, 2])", "preset"}, Case{R"({"startColor": [1, 0]})", "startColor"}}) {
        ParticleSystem* s = engine::GameObject::Create("fx")->AddComponent<ParticleSystem>();
        std::string error;
        EXPECT_FALSE(ParticlePreset::Apply(*s, Json::Parse(c.text), &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(ParticlePresetTest, InstantiatesFromTheAssetFolderAndFallsBackToADefault) {
    write("Starburst", R"({"looping": false, "duration": 0.5, "rateOverTime": 0, "bursts": [[0, 12]]})");
    ParticleSystem* burst = ParticlePreset::Instantiate("Particles/Starburst");
    EXPECT_EQ(burst->gameObject().name(), "Starburst");
    EXPECT_FALSE(burst->looping);
    Frames(1);
    EXPECT_EQ(burst->particleCount(), 12);

    write("Broken", "{looping: ");
    std::vector<std::string> lines;
    // The listener holds a reference to lines, so it must be removed before lines goes out of
    // scope. Each of the two failing loads logs one line, in the order of the calls.
    int listener = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    ParticleSystem* broken = ParticlePreset::Instantiate("Particles/Broken");
    ParticleSystem* missing = ParticlePreset::Instantiate("Particles/Missing");
    engine::RemoveLogListener(listener);
    EXPECT_TRUE(broken->looping) << "defaults";
    EXPECT_NE(missing, nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Particles/Broken"), std::string::npos);
    EXPECT_NE(lines[1].find("Particles/Missing"), std::string::npos);
}

} // namespace

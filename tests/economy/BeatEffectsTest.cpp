/*
 * Checks that the stick figure advances one animation frame for each half-beat the audio manager
 * counts, and that a game speed set there reaches the effects manager. The test builds one manager
 * object and an in-memory store, plays a silent track, and steps time, world and audio by hand.
 */
#include "economy/EffectsManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "themes/AudioManager.h"
#include "themes/Stickman.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

namespace economy {
namespace {

constexpr double kFrame = 1.0 / 60;

engine::AudioClipRef silentTrack(double seconds) {
    // Each frame takes two samples, so 40 seconds need 40 x SampleRate x 2 zeros.
    auto frames = static_cast<size_t>(std::llround(seconds * engine::AudioClip::SampleRate));
    return std::make_shared<const engine::AudioClip>("track", std::vector<int16_t>(frames * 2, 0));
}

TEST(BeatEffects, TheMusicsHalfBeatsStepTheStickFigureAndItsSpeedFollowsTheGame) {
    engine::World::Reset();
    engine::Store::OpenMemory();
    engine::Time::Reset();
    engine::Audio::Init(true);
    engine::GameObject::Create("Manager")->AddComponent<themes::AudioManager>();
    const themes::TempoSegment table[] = {{1, 120, 64}};
    themes::AudioManager::SetAudioTrack(silentTrack(40), std::span<const themes::TempoSegment>(table), 0);
    themes::AudioManager::RestartAudio();
    themes::AudioManager::SetGameOver(false);
    themes::AudioManager::PlayAudio();

    EffectsManager::createStickman();
    themes::Stickman* figure = EffectsManager::stickman();
    ASSERT_NE(figure, nullptr);
    figure->FillAnimation("WAVE");
    themes::AudioManager::SetGameSpeed(7);
    EXPECT_EQ(EffectsManager::gameSpeed, 7);

    const int ticksBefore = themes::AudioManager::HalfBeatTicks();
    // 150 frames of 1/60 s are 2.5 s of play.
    for (int f = 0; f < 150; ++f) {
        engine::Time::BeginFrame(kFrame);
        engine::World::Step();
        engine::Audio::Advance(kFrame);
    }
    const int ticks = themes::AudioManager::HalfBeatTicks() - ticksBefore;
    // Without a single tick the comparison below would also pass for a figure that stands still.
    ASSERT_GT(ticks, 0);
    ASSERT_LT(ticks, 16);
    EXPECT_EQ(figure->currentFrame, ticks);

    EffectsManager::StopEffects();
    engine::World::Reset();
    engine::Audio::Shutdown();
    engine::Store::Close();
}

} // namespace
} // namespace economy

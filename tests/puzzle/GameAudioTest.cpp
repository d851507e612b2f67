/*
 * Plays one game from the menu through two moves, a pause and a quit, and along the way reads the
 * static state of AudioManager: its flags, clips and sources. Each step builds on the one before,
 * so their order is part of the test.
 */
#include "PuzzleWorld.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/GameManager.h"
#include "themes/AudioManager.h"

#include <gtest/gtest.h>

namespace puzzle::testing {
namespace {

using themes::AudioManager;

// What a game does to the music and sounds, as a player hears it.
TEST(GameAudio, AGameStartsTheMusicAndItsMovesSound) {
    PuzzleWorld world;
    engine::Audio::Init(true);
    world.root->AddComponent<AudioManager>();
    AudioManager::PlayMenuAudio();

    GameManager::StartNewGameFromMenu();
    EXPECT_FALSE(AudioManager::isMenuAudio);
    EXPECT_EQ(AudioManager::sfxSources[0]->Clip(), AudioManager::blockClips["START_GAME"]);
    GameManager::StartNewGame();
    EXPECT_FALSE(AudioManager::isGameOver);
    ASSERT_TRUE(world.AwaitPair());
    EXPECT_TRUE(AudioManager::isPlaying) << "the music starts with the first pair";
    EXPECT_EQ(AudioManager::currentAudioSegment, 0);

    world.Press(engine::Key::LeftArrow);
    // START_GAME took source 0, so MOVE is expected in 1 and DROP in 2; another sounding step put
    // in between could shift these indices.
    EXPECT_EQ(AudioManager::sfxSources[1]->Clip(), AudioManager::blockClips["MOVE"]);
    world.Press(engine::Key::UpArrow);
    EXPECT_EQ(AudioManager::sfxSources[2]->Clip(), AudioManager::blockClips["DROP"]);
    EXPECT_EQ(AudioManager::dropCount, 1);

    GameManager::DoPause();
    EXPECT_TRUE(AudioManager::isPaused);
    EXPECT_FALSE(AudioManager::trackAudioSource->IsPlaying());
    // DoPause toggles: this second call resumes the track.
    GameManager::DoPause();
    EXPECT_FALSE(AudioManager::isPaused);
    EXPECT_TRUE(AudioManager::trackAudioSource->IsPlaying());

    GameManager::QuitActiveGame();
    EXPECT_TRUE(AudioManager::isMenuAudio);
    engine::World::Reset();
    engine::Audio::Shutdown();
}

} // namespace
} // namespace puzzle::testing

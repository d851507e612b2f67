/*
 * Tests the audio mixer through its sources and clips, mostly without a sound card. Tests move
 * playback themselves, either by mixing a number of frames or by advancing game time, and then
 * compare exact sample positions and output levels. Clips are built in memory with constant
 * levels, so a single output sample shows what is being heard. Init must come before sources are
 * made, and Shutdown ends each test, because the mixer is shared by the whole process.
 */
#include "engine/Audio.h"
#include "engine/Assets.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;

namespace {

// The literal counts below assume 48000 samples a second: 0.01 s is 480 and a quarter second is
// 12000.
constexpr int rate = AudioClip::SampleRate;

// A clip whose left channel holds `first` for the first half and `second` for the rest.
engine::AudioClipRef twoLevelClip(int64_t frames, float first, float second) {
    // Samples are interleaved stereo, two floats to a frame, so frame i has its left value at 2i
    // and its right at 2i + 1.
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        samples[2 * i] = i < frames / 2 ? first : second;
        samples[2 * i + 1] = 0;
    }
    return AudioClip::FromSamples("test", samples);
}

class AudioTest : public ::testing::Test {
protected:
    // True means no device is opened, so nothing but the test itself moves the playback position.
    void SetUp() override { Audio::Init(true); }
    void TearDown() override { Audio::Shutdown(); }

    // Mixes `frames` frames and returns the left channel.
    static std::vector<float> mixLeft(int frames) {
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        Audio::Mix(stereo.data(), frames);
        std::vector<float> left(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            left[i] = stereo[2 * i];
        return left;
    }
};

TEST_F(AudioTest, LoopingSourceWrapsAndKeepsPlaying) {
    struct Case {
        bool loop;
        int64_t expectedTime;
        bool expectedPlaying;
    };
    for (Case c : {Case{true, 500, true}, Case{false, 1000, false}}) {
        AudioSource* source = Audio::CreateSource();
        source->SetClip(twoLevelClip(1000, 0.5f, 0.5f));
        source->SetLoop(c.loop);
        source->Play();
        // 2500 frames run through a 1000-frame clip two and a half times: the looping source ends
        // at 500, the other one stops at 1000.
        mixLeft(2500);
        EXPECT_EQ(source->TimeSamples(), c.expectedTime) << "loop " << c.loop;
        EXPECT_EQ(source->IsPlaying(), c.expectedPlaying) << "loop " << c.loop;
        Audio::DestroySource(source);
    }
}

TEST_F(AudioTest, FinishedClipPlaysAgainFromTheStart) {
    AudioSource* source = Audio::CreateSource();
    source->SetClip(twoLevelClip(1000, 0.5f, 0.5f));
    source->Play();
    mixLeft(1200);
    // The position stays at the clip's end, 1000, and does not count the 200 frames mixed after
    // it.
    EXPECT_DOUBLE_EQ(source->Time(), 1000.0 / rate);
    source->Play();
    EXPECT_EQ(source->TimeSamples(), 0);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, SeekIsSampleExactAndPlaysFromThere) {
    AudioSource* source = Audio::CreateSource();
    // The level changes at exactly half a second, where the seek lands, so hearing -0.5 proves
    // that playback began in the second half.
    source->SetClip(twoLevelClip(rate, 0.25f, -0.5f));
    source->SetTime(0.5);
    EXPECT_EQ(source->TimeSamples(), rate / 2);
    source->Play();
    auto left = mixLeft(256);
    EXPECT_NEAR(left[200], -0.5f, 1e-3);
    EXPECT_EQ(source->TimeSamples(), rate / 2 + 256);

    source->SetTime(-3);
    EXPECT_EQ(source->TimeSamples(), 0);
    // The clip lasts one second, so 99 is cut back to its end, as -3 was raised to its start.
    source->SetTime(99);
    EXPECT_EQ(source->TimeSamples(), rate);
}

TEST_F(AudioTest, TimeFollowsGameTimeExactly) {
    AudioSource* source = Audio::CreateSource();
    source->SetClip(twoLevelClip(10 * rate, 0.1f, 0.1f));
    source->Play();
    for (int frame = 0; frame < 60; ++frame)
        Audio::Advance(1.0 / 60);
    // Each sixtieth of a second is 800 samples, and 60 x 800 = 48000.
    EXPECT_EQ(source->TimeSamples(), rate);
    EXPECT_DOUBLE_EQ(source->Time(), 1.0);
    // Frame times that are not whole samples carry their fractions over.
    for (int frame = 0; frame < 7; ++frame)
        Audio::Advance(1.0 / 7);
    // A seventh of a second is 6857.14 samples. Dropping the fraction each time would give 7 x
    // 6857 = 47999, one short of the full second.
    EXPECT_EQ(source->TimeSamples(), 2 * rate);
}

TEST_F(AudioTest, MuteSilencesButKeepsVolumeAndTime) {
    AudioSource* source = Audio::CreateSource();
    source->SetClip(twoLevelClip(rate, 0.8f, 0.8f));
    source->SetVolume(0.5f);
    source->Play();
    // 0.8 x 0.5 = 0.4. The last sample of the block is read, so the test leaves open how the level
    // behaves at the start of a block.
    EXPECT_NEAR(mixLeft(256)[255], 0.4f, 1e-3);

    source->SetMute(true);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->Mute());
    EXPECT_FLOAT_EQ(mixLeft(256)[255], 0.0f);
    // Both blocks of 256 count, the muted one too, so a source that is unmuted later is where it
    // would have been anyway.
    EXPECT_EQ(source->TimeSamples(), 512);
    EXPECT_TRUE(source->IsPlaying());

    source->SetMute(false);
    EXPECT_NEAR(mixLeft(256)[255], 0.4f, 1e-3);
}

TEST_F(AudioTest, VolumeIsClamped) {
    AudioSource* source = Audio::CreateSource();
    for (auto [given, kept] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}}) {
        source->SetVolume(given);
        EXPECT_FLOAT_EQ(source->Volume(), kept) << given;
    }
}

TEST_F(AudioTest, PauseHoldsTimeUntilUnPause) {
    AudioSource* source = Audio::CreateSource();
    source->SetClip(twoLevelClip(rate, 0.5f, 0.5f));
    source->Play();
    mixLeft(100);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // These 300 frames must leave no trace: the position stays at 100, and the 50 mixed after
    // UnPause bring it to 150.
    mixLeft(300);
    EXPECT_EQ(source->TimeSamples(), 100);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    mixLeft(50);
    EXPECT_EQ(source->TimeSamples(), 150);
    // Unlike Pause, Stop also goes back to the start.
    source->Stop();
    EXPECT_EQ(source->TimeSamples(), 0);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PauseAllFreezesEverySourceAndSilencesTheStream) {
    AudioSource* first = Audio::CreateSource();
    AudioSource* second = Audio::CreateSource();
    for (AudioSource* source : {first, second}) {
        source->SetClip(twoLevelClip(rate, 0.5f, 0.5f));
        source->Play();
    }
    Audio::PauseAll();
    // The mix still fills its buffer while all is paused, but with silence and without moving the
    // sources.
    auto left = mixLeft(200);
    EXPECT_FLOAT_EQ(left[199], 0.0f);
    EXPECT_EQ(first->TimeSamples(), 0);
    Audio::ResumeAll();
    // Both sources continue from 0 without another Play, and 0.01 s takes each to 480.
    Audio::Advance(0.01);
    EXPECT_EQ(first->TimeSamples(), 480);
    EXPECT_EQ(second->TimeSamples(), 480);
    EXPECT_TRUE(second->IsPlaying());
}

TEST_F(AudioTest, SourcesSum) {
    for (float level : {0.2f, 0.3f}) {
        AudioSource* source = Audio::CreateSource();
        source->SetClip(twoLevelClip(rate, level, level));
        source->Play();
    }
    // 0.2 + 0.3 = 0.5 comes through as a plain sum; only much louder mixes are bent.
    EXPECT_NEAR(mixLeft(128)[127], 0.5f, 1e-3);
}

TEST_F(AudioTest, MissingClipLogsItsPathOnceAndIsSilent) {
    std::vector<std::string> lines;
    int listener = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    auto clip = AudioClip::Load("Audio/NoSuchSound");
    // The second load gets the silent clip kept from the first, so the path is logged once and
    // both references are equal.
    auto again = AudioClip::Load("Audio/NoSuchSound");
    engine::RemoveLogListener(listener);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(engine::AssetPath("Audio/NoSuchSound", ".ogg")), std::string::npos);
    EXPECT_EQ(clip, again);
    EXPECT_EQ(clip->LengthSamples(), 0);

    AudioSource* source = Audio::CreateSource();
    source->SetClip(clip);
    // Looping is the hard case for an empty clip: there is nothing to go back to, so the source
    // must end rather than wrap without progress.
    source->SetLoop(true);
    source->Play();
    EXPECT_FLOAT_EQ(mixLeft(64)[63], 0.0f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
}

} // namespace

namespace {

// Windowed runs open a device; SDL's dummy driver stands in for a sound card here.
TEST(AudioDevice, OpensADeviceThatPullsTheStream) {
    // SDL reads the variable when its audio starts, so it is set before Init and removed right
    // after, to keep it from later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Init(false);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(Audio::HasDevice());
    AudioSource* source = Audio::CreateSource();
    source->SetClip(twoLevelClip(rate, 0.5f, 0.5f));
    source->SetLoop(true);
    source->Play();
    // The device pulls the stream at its own pace, so no sample position is checked; the calls
    // only have to work while it runs.
    Audio::PauseAll();
    Audio::ResumeAll();
    Audio::Shutdown();
    EXPECT_FALSE(Audio::HasDevice());
}

TEST(AudioDevice, WithoutADeviceTheMixerRunsOnGameTime) {
    std::vector<std::string> lines;
    int listener = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    // An unknown driver name makes opening the device fail even on a machine that has one.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::Init(false);
    unsetenv("SDL_AUDIODRIVER");
    engine::RemoveLogListener(listener);
    EXPECT_FALSE(Audio::HasDevice());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sounds are silent"), std::string::npos);

    AudioSource* source = Audio::CreateSource();
    source->SetClip(twoLevelClip(rate, 0.5f, 0.5f));
    source->Play();
    // With no device to pull the stream, game time alone moves the source: half a second is 24000
    // samples.
    Audio::Advance(0.5);
    EXPECT_EQ(source->TimeSamples(), rate / 2);
    Audio::Shutdown();
}

} // namespace

namespace {

TEST(AudioMix, LoudSumsBendTowardFullScaleInsteadOfClipping) {
    Audio::Init(true);
    for (int i = 0; i < 4; ++i) {
        AudioSource* source = Audio::CreateSource();
        // Four sources at 0.6 add up to 2.4. A hard limit would give exactly 1, so the result has
        // to lie below that but above 0.95.
        source->SetClip(twoLevelClip(rate, 0.6f, 0.6f));
        source->Play();
    }
    std::vector<float> stereo(2 * 256);
    Audio::Mix(stereo.data(), 256);
    EXPECT_LT(stereo[2 * 255], 1.0f);
    EXPECT_GT(stereo[2 * 255], 0.95f);
    Audio::Shutdown();
}

} // namespace

namespace {

class AudioRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Init(true);
        // The source is made after Init and must not be used once TearDown has shut the mixer
        // down.
        source = Audio::CreateSource();
        source->SetClip(twoLevelClip(rate, 0.5f, 0.5f));
    }
    void TearDown() override { Audio::Shutdown(); }
    // The output is thrown away; these tests look only at positions and loop counts.
    void mix(int frames) {
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        Audio::Mix(stereo.data(), frames);
    }
    AudioSource* source = nullptr;
};

TEST_F(AudioRegionTest, RegionRepeatsToTheSample) {
    source->SetLoopRegion(0.25, 0.5);
    source->SetTime(0.2);
    source->Play();
    mix(2400 + 12000 + 100); // to 0.25 s, one pass of the region, 100 frames more
    // From 9600, 2400 frames reach the region's start at 12000 and 12000 more its end at 24000.
    // There it jumps back to 12000, counts one loop and plays the last 100.
    EXPECT_EQ(source->TimeSamples(), 12000 + 100);
    EXPECT_EQ(source->LoopCount(), 1);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioRegionTest, ClearedRegionPlaysOnAndASourcePastItIgnoresIt) {
    source->SetLoopRegion(0.0, 0.25);
    source->Play();
    // This stops halfway through the 12000-frame region, so no loop has happened yet. Once the
    // region is cleared, the next 12000 frames pass its old end and reach 18000.
    mix(6000);
    source->ClearLoopRegion();
    mix(12000);
    EXPECT_EQ(source->TimeSamples(), 18000);
    EXPECT_EQ(source->LoopCount(), 0);

    source->SetLoopRegion(0.0, 0.25); // the source is past the end: it plays on
    mix(100);
    EXPECT_EQ(source->TimeSamples(), 18100);
}

TEST_F(AudioRegionTest, RegionEndIsCappedAtTheClipAndANewClipClearsIt) {
    // The end at 5 s lies beyond the one-second clip, so the jump happens at the clip's own end.
    source->SetLoopRegion(0.5, 5.0);
    source->SetTime(0.9);
    source->Play();
    // From 0.9 s, 4800 frames reach the end at 48000; the source goes back to 24000 and plays 10
    // more. It keeps playing although SetLoop was never called.
    mix(4800 + 10);
    EXPECT_EQ(source->TimeSamples(), rate / 2 + 10);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->LoopCount(), 1);

    source->SetClip(twoLevelClip(rate, 0.5f, 0.5f));
    EXPECT_EQ(source->LoopCount(), 0);
    source->SetTime(0.9);
    source->Play();
    // The same steps now run off the end and stop, which shows that the region went with the old
    // clip.
    mix(4800 + 10);
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace

namespace {

TEST(AudioClipFile, ACorruptFileIsLoggedAndSilent) {
    std::string dir = ::testing::TempDir() + "/corrupt-audio";
    std::filesystem::create_directories(dir + "/Audio");
    // The text starts with the four letters that open an Ogg page, so the file exists and begins
    // plausibly, but there is no stream to decode.
    std::ofstream(dir + "/Audio/Broken.ogg") << "OggS but not really a vorbis stream at all";
    engine::SetAssetDir(dir);
    std::vector<std::string> lines;
    int listener = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    auto clip = AudioClip::Load("Audio/Broken");
    engine::RemoveLogListener(listener);
    engine::SetAssetDir("");
    // The cache would otherwise keep the silent clip under its path for later tests. The clean-up
    // comes before the assertions because a failing ASSERT leaves the test at once.
    AudioClip::ClearCache();

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(dir + "/Audio/Broken.ogg"), std::string::npos);
    EXPECT_EQ(clip->LengthSamples(), 0);
}

} // namespace

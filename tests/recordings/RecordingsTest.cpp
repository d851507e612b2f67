/*
 * Checks the audio assets themselves and the code that streams them: track lengths against the
 * tempo tables, levels, loop seams, and decoding in any order or from a cut file. Samples are
 * 16-bit and interleaved in two channels, so channel c of frame f is at index 2 * f + c, while
 * positions and lengths are counted in frames. The tests that play sound call Audio::Init(true)
 * first and Audio::Shutdown() last, because Audio is reached through static calls rather than an
 * object the test owns.
 */
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "themes/TempoTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

using engine::AudioClip;
using namespace themes;

namespace {

constexpr int rate = AudioClip::SampleRate;

// Loads a clip and fails the test if anything is logged meanwhile, as a log line is taken to mean
// that the load failed. The check is an EXPECT, so the caller still gets the clip.
engine::AudioClipRef load(const std::string& resource) {
    std::vector<std::string> lines;
    int listener = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    auto clip = AudioClip::Load(resource);
    // The listener holds a reference to the local `lines`, so it must be gone before this function
    // returns.
    engine::RemoveLogListener(listener);
    EXPECT_TRUE(lines.empty()) << resource << " did not load";
    return clip;
}

// Largest absolute sample of both channels over the frames [from, to), as a fraction of full
// scale. A negative `to` means the end of the clip, and an empty range gives 0.
double peakOf(const AudioClip& clip, int64_t from = 0, int64_t to = -1) {
    auto samples = clip.Samples();
    if (to < 0) to = clip.LengthSamples();
    int peak = 0;
    for (int64_t i = 2 * from; i < 2 * to; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak / 32768.0;
}

// Root mean square over both channels, on the same scale as peakOf. The range must not be empty:
// `to` equal to `from` would divide by 0.
double rmsOf(const AudioClip& clip, int64_t from, int64_t to) {
    auto samples = clip.Samples();
    double sum = 0;
    for (int64_t i = 2 * from; i < 2 * to; ++i)
        sum += std::pow(samples[i] / 32768.0, 2);
    return std::sqrt(sum / static_cast<double>(2 * (to - from)));
}

struct Track {
    const char* resource;
    std::span<const TempoSegment> table;
};

const Track tracks[] = {
    {"AudioTracks/BlockGameTrack", defaultTempoTable},
    {"AudioTracks/Lanternfall", lanternfallTempoTable},
    {"AudioTracks/Hollowmere", hollowmereTempoTable},
};

TEST(Recordings, EachTrackHoldsItsTableSegmentsBackToBack) {
    for (const auto& track : tracks) {
        double finite = 0;
        bool endless = false;
        for (const auto& segment : track.table) {
            if (segment.beats >= endlessBeats) {
                endless = true;
            } else {
                finite += segment.Length();
            }
        }
        auto clip = load(track.resource);
        if (!endless) {
            // `finite` is in seconds and finite * rate need not be a whole number, so one frame of
            // difference is allowed.
            EXPECT_NEAR(static_cast<double>(clip->LengthSamples()), finite * rate, 1.0) << track.resource;
        } else {
            // The endless last segment is recorded as a stretch that the music starts again.
            EXPECT_GT(clip->Length(), finite + 5) << track.resource;
            EXPECT_LT(clip->Length(), finite + 60) << track.resource;
        }
    }
}

TEST(Recordings, NothingPeaksAboveMinusOneDecibel) {
    const char* all[] = {"Audio/HardDrop",
                         "Audio/BlockMove",
                         "Audio/Break1",
                         "Audio/Break2",
                         "Audio/VoidTechBonus",
                         "Audio/GemTwinkle",
                         "Audio/CoinTwinkle",
                         "Audio/ting",
                         "Audio/SpinnerWhoosh",
                         "Audio/VoidAbsorb",
                         "Audio/Wind",
                         "Audio/Splash",
                         "Audio/Flame",
                         "Audio/Earth",
                         "Audio/WaterStreamLoop",
                         "Audio/WindAmbient",
                         "AudioTracks/BlockGameTrack",
                         "AudioTracks/BlockGameTrack_Preview",
                         "AudioTracks/Lanternfall",
                         "AudioTracks/Lanternfall_Preview",
                         "AudioTracks/Hollowmere",
                         "AudioTracks/Hollowmere_Preview"};
    // 20 dB is a factor of ten in amplitude, so -1 dB is 10^(-1/20), about 0.891: a sample of
    // 29204 passes and 29205 does not.
    const double ceiling = std::pow(10.0, -1.0 / 20);
    for (const char* resource : all) {
        auto clip = load(resource);
        EXPECT_GT(clip->LengthSamples(), 0) << resource;
        double peak = peakOf(*clip);
        EXPECT_LT(peak, ceiling) << resource;
        EXPECT_GT(peak, 0.05) << resource << " is nearly silent";
    }
}

TEST(Recordings, WaterLoopJoinsWithoutAClick) {
    auto clip = load("Audio/WaterStreamLoop");
    auto samples = clip->Samples();
    int64_t frames = clip->LengthSamples();
    ASSERT_GT(frames, rate);
    int largestStep = 0;
    for (int64_t i = 1; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            largestStep =
                std::max(largestStep, std::abs(samples[2 * i + channel] - samples[2 * (i - 1) + channel]));
        }
    }
    for (int channel = 0; channel < 2; ++channel) {
        // When the loop wraps, frame 0 follows the last frame, so this is the step heard at the
        // join. If the largest inner step is 3000, the seam may be at most 1500.
        int seam = std::abs(samples[channel] - samples[2 * (frames - 1) + channel]);
        EXPECT_LE(seam, largestStep / 2) << "channel " << channel;
    }
}

TEST(Recordings, MenuTrackRepeatsSeamlesslyAfterTheJumpBack) {
    auto clip = load("Audio/WindAmbient");
    ASSERT_GT(clip->Length(), 14.75);
    auto samples = clip->Samples();
    // Jumping back 8 s from 14.75 s lands on the same sound: the stretch is one period.
    double difference = 0, level = 0;
    for (int64_t i = 0; i < rate / 10; ++i) {
        int64_t late = static_cast<int64_t>(14.7 * rate) + i, early = late - 8 * rate;
        difference += std::pow(samples[2 * late] - samples[2 * early], 2);
        level += std::pow(static_cast<double>(samples[2 * late]), 2);
    }
    // Both sums are energies, so 1% allows a difference of a tenth of the level in amplitude. The
    // strict comparison also fails on silence, where both are 0.
    EXPECT_LT(difference, level * 0.01);
}

TEST(Recordings, DefaultTrackGrowsLouderSegmentBySegment) {
    auto clip = load("AudioTracks/BlockGameTrack");
    double previous = 0;
    for (int segment = 0; segment < 9; ++segment) {
        // Segment 1 covers 32 s to 64 s, for example. `previous` starts at 0, so the first segment
        // must not be silent either.
        double rms = rmsOf(*clip, segment * 32 * rate, (segment + 1) * 32 * rate);
        EXPECT_GT(rms, previous) << "segment " << segment;
        previous = rms;
    }
}

} // namespace

namespace {

TEST(Recordings, ALongTrackIsPlayableTheMomentItLoads) {
    engine::Audio::Init(true);
    auto clip = AudioClip::Load("AudioTracks/Hollowmere");
    // Its full length is known at once; the samples stream from the file as it plays.
    EXPECT_NEAR(clip->Length(), 260.426, 0.001);
    auto* source = engine::Audio::CreateSource();
    source->SetClip(clip);
    source->SetTime(250);
    source->Play();
    engine::Audio::Advance(1.0);
    EXPECT_EQ(source->TimeSamples(), 251 * rate);
    // The full sample array is asked for before the decoded bytes are checked, so this call must
    // not count towards them.
    EXPECT_EQ(clip->Samples().size(), static_cast<size_t>(clip->LengthSamples()) * 2);
    // Only the blocks around where it played are decoded: far less than the 50 MB of the whole.
    EXPECT_GT(clip->DecodedBytes(), 0u);
    EXPECT_LT(clip->DecodedBytes(), 1024u * 1024u);
    engine::Audio::Shutdown();
}

} // namespace

namespace {

TEST(Recordings, ATruncatedFilePlaysWhatItHoldsAndNeverCrashes) {
    std::string source = engine::AssetPath("AudioTracks/BlockGameTrack_Preview", ".ogg");
    std::string dir = ::testing::TempDir() + "/truncated-audio";
    std::filesystem::create_directories(dir + "/Audio");
    {
        std::ifstream in(source, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1000u);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // half file is complete before it is loaded.
        std::ofstream(dir + "/Audio/Half.ogg", std::ios::binary).write(bytes.data(), bytes.size() / 2);
    }
    // The asset directory is global, so it is put back right after the load, before the checks.
    // `source` was resolved above while the real directory was still set.
    std::string previous = engine::AssetDir();
    engine::SetAssetDir(dir);
    // Called directly and not through load(), because a log line is allowed here.
    auto clip = AudioClip::Load("Audio/Half");
    engine::SetAssetDir(previous);
    // Either the decodable part plays or the file is refused as unreadable; both are silent past it.
    EXPECT_LT(clip->Length(), 16.0);
    EXPECT_EQ(clip->Samples().size(), static_cast<size_t>(clip->LengthSamples()) * 2);
}

} // namespace

namespace {

// A long track streams from its file a block at a time: whatever order it is read in (playing
// on, a jump back to a segment, a seek far ahead, the last frame), it gives the frames of the
// whole decode, and a loop region through the mixer joins to the sample.
TEST(Recordings, AStreamedTrackReadsTheSameFramesInAnyOrder) {
    auto clip = load("AudioTracks/Hollowmere");
    std::vector<int16_t> whole = clip->Samples();
    ASSERT_EQ(whole.size(), static_cast<size_t>(clip->LengthSamples()) * 2);
    const int64_t last = clip->LengthSamples() - 1;
    const int64_t positions[] = {0, 8191, 8192, 100000, 200 * rate, 10 * rate, 10 * rate + 5000, 3, last};
    for (int64_t position : positions) {
        int64_t count = 0;
        const int16_t* frames = clip->FramesAt(position, count);
        ASSERT_NE(frames, nullptr) << position;
        ASSERT_GE(count, 1) << position;
        ASSERT_LE(position + count, clip->LengthSamples()) << position;
        for (int64_t i = 0; i < count; ++i)
            ASSERT_EQ(frames[2 * i], whole[2 * (position + i)]) << position << "+" << i;
    }
    // Starts at a value other than 0 to show that FramesAt writes the count even when it returns
    // null.
    int64_t count = 5;
    EXPECT_EQ(clip->FramesAt(last + 1, count), nullptr);
    EXPECT_EQ(count, 0);

    engine::Audio::Init(true);
    auto* source = engine::Audio::CreateSource();
    source->SetClip(clip);
    const int64_t start = 30 * rate + 123, end = 31 * rate + 4567;
    source->SetTimeSamples(end - 1000);
    // The region is passed in seconds and must come back to the same frames; `start` and `end` lie
    // off whole seconds, so a rounding slip would shift the join.
    source->SetLoopRegion(static_cast<double>(start) / rate, static_cast<double>(end) / rate);
    source->Play();
    std::vector<float> mixed(2 * 4000);
    engine::Audio::Mix(mixed.data(), 4000);
    // Of the 4000 frames mixed, 1000 reach `end` and the other 3000 run on from `start`, which
    // makes one loop.
    EXPECT_EQ(source->LoopCount(), 1);
    EXPECT_EQ(source->TimeSamples(), start + 3000);
    // Past the gain's fade-in, and where the sum is below the soft limit, the output is the track.
    for (int64_t i = 200; i < 4000; ++i) {
        // `end` is exclusive: i = 999 is frame end - 1 and i = 1000 is `start`.
        int64_t at = i < 1000 ? end - 1000 + i : start + (i - 1000);
        float want = static_cast<float>(whole[2 * at]) / 32768.0f;
        if (std::abs(want) < 0.75f) {
            // One 16-bit step is about 3e-5, so 1e-6 does not accept even a neighbouring sample
            // value.
            ASSERT_NEAR(mixed[2 * i], want, 1e-6f) << i;
        }
    }
    engine::Audio::Shutdown();
}

} // namespace

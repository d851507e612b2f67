/*
 * Drives the audio manager with silent tracks in simulated time and checks which tempo segment
 * plays, when half-beat ticks fall, and how effects, volumes, mute and the water loop behave. The
 * fixture prepares the store, random seed, clock and mixer, then creates a manager; the tests
 * install clips, advance frames and read the manager's static state. Within a frame the behaviours
 * step first and the mixer moves afterwards, so a step sees the position reached by the previous
 * frame, and many expected numbers rest on that. The last two tests cover reading tempo tables
 * from JSON.
 */
#include "themes/AudioManager.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Audio;
using engine::AudioClip;
using namespace themes;

namespace {

constexpr double frameTime = 1.0 / 60;

// A silent recording of the given length: the rules only look at playback time.
engine::AudioClipRef silentTrack(const std::string& name, double seconds) {
    // Rounds to whole sample frames, so a length that is not exact in binary still gives the
    // nearest count instead of one frame too few.
    auto frames = static_cast<size_t>(std::llround(seconds * AudioClip::SampleRate));
    // Two samples per frame, left and right, hence the doubled size; all are zero.
    return std::make_shared<const AudioClip>(name, std::vector<int16_t>(frames * 2, 0));
}

// Shared setup for the tests that need a live manager. AudioManager is used through static
// members, so state is rebuilt around each test and the helpers can be static too.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No recordings: every clip is silent and empty, and the tests install their own tracks.
        engine::SetAssetDir(::testing::TempDir() + "/no-assets");
        // The store has to be open before the manager is created, because creation applies the
        // stored volumes and mute setting.
        engine::Store::OpenMemory();
        // A fixed seed makes the random choice between the two break sounds come out the same on
        // each run.
        engine::Random::Seed(7);
        engine::Time::Reset();
        // The lambda captures this fixture, so the listener must be removed in TearDown before the
        // fixture is destroyed.
        listener = engine::AddLogListener([this](const std::string& line) { log.push_back(line); });
        Audio::Init(true);
        engine::GameObject::Create("Manager")->AddComponent<AudioManager>();
        // Drops whatever was logged while the manager was being created, so a test that inspects
        // the log sees just its own messages.
        log.clear();
    }
    void TearDown() override {
        // Takes down the world first, while the mixer and the store that its components work with
        // are still there.
        engine::World::Reset();
        Audio::Shutdown();
        engine::RemoveLogListener(listener);
        engine::Store::Close();
        engine::SetAssetDir("");
    }

    // One frame as the main loop runs it: the behaviours' steps, then the mixer follows game time.
    static void frame() {
        // The clock moves before the step, and the mixer after it. After n frames the track stands
        // at n/60 s, but the last step saw (n - 1)/60 s.
        engine::Time::BeginFrame(frameTime);
        engine::World::Step();
        Audio::Advance(frameTime);
    }
    static void runFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            frame();
    }
    // Rounds to whole frames: run(31.9) is 1914 frames and run(0.2) is 12. Truncating could lose a
    // frame when the division lands just below a whole number.
    static void run(double seconds) { runFrames(static_cast<int>(std::llround(seconds / frameTime))); }

    // Starts a game on the given table, as the well does: restart, countdown over, music on.
    static void startGame(std::span<const TempoSegment> table, double recordedSeconds) {
        // The table says how the recording is cut into segments; recordedSeconds is the length of
        // the clip itself and may be shorter than the table's total.
        AudioManager::SetAudioTrack(silentTrack("track", recordedSeconds), table, 0);
        // RestartAudio leaves the track stopped at segment 0 and speed 1, so tests that need
        // another speed set it after startGame.
        AudioManager::RestartAudio();
        AudioManager::SetGameOver(false);
        AudioManager::PlayAudio();
    }

    // Lines received from the log listener since the last clear, in order.
    std::vector<std::string> log;
    int listener = 0;
};

TEST_F(AudioManagerTest, AtSpeedFiveTheMusicMovesToSegmentOneAndRepeatsItUntilSpeedSix) {
    // 288 s is nine segments of 32 s, the full length of the default table.
    startGame(defaultTempoTable, 288);
    AudioManager::SetGameSpeed(5);
    // Ends 0.1 s short of the 32 s boundary. The next 0.2 s crosses it, leaving the track at 1926
    // frames, or 32.1 s.
    run(31.9);
    EXPECT_EQ(AudioManager::currentAudioSegment, 0);
    run(0.2);
    EXPECT_EQ(AudioManager::currentAudioSegment, 1);
    EXPECT_NEAR(AudioManager::trackAudioSource->Time(), 32.1, 0.02);
    // Two more passes of segment 1, which spans 32 to 64 s: from 32.1 s the track comes round to
    // about 32.1 s again instead of reaching 96.1 s.
    run(64);
    EXPECT_EQ(AudioManager::currentAudioSegment, 1) << "segment 1 repeats until speed 6";
    EXPECT_GE(AudioManager::trackAudioSource->Time(), 32.0);
    EXPECT_LT(AudioManager::trackAudioSource->Time(), 64.0);
    AudioManager::SetGameSpeed(6);
    // A raised speed takes effect at the next boundary, so a full segment length is run to be sure
    // of meeting one.
    run(32);
    EXPECT_EQ(AudioManager::currentAudioSegment, 2);
}

// Spells out the frame loop instead of calling frame(), so that the position and the tick count
// can be compared around the step alone.
TEST_F(AudioManagerTest, SegmentChangesExactlyAtTheBoundaryAndTicksEveryHalfBeat) {
    startGame(defaultTempoTable, 288);
    AudioManager::SetGameSpeed(3);
    std::vector<int> tickFrames;
    int changeFrame = -1;
    // The upper bound is inclusive because the 256th tick falls on frame 15 * 256 = 3840, which is
    // the step that sees the end of the second segment.
    for (int f = 0; f <= 64 * 60; ++f) {
        int ticks = AudioManager::HalfBeatTicks();
        // Read before the step, since the step is what may move to another segment. This is the
        // position the decision was based on.
        double time = AudioManager::trackAudioSource->Time();
        engine::Time::BeginFrame(frameTime);
        engine::World::Step();
        if (AudioManager::HalfBeatTicks() != ticks) tickFrames.push_back(f);
        if (changeFrame < 0 && AudioManager::currentAudioSegment == 1) {
            changeFrame = f;
            EXPECT_DOUBLE_EQ(time, 32.0);
        }
        // Advancing here, after the checks, keeps frame f equal to a track time of f/60 s during
        // the step.
        Audio::Advance(frameTime);
    }
    // Step 1920 is the first to see 32.0 s. A change one frame early or late would fail here.
    EXPECT_EQ(changeFrame, 32 * 60);
    // A segment of 32 s at 120 bpm has 64 beats, so 128 half beats; two segments give 256. Each
    // half beat lasts 0.25 s, or 15 frames.
    ASSERT_EQ(tickFrames.size(), 256u);
    for (size_t i = 0; i < tickFrames.size(); ++i)
        EXPECT_EQ(tickFrames[i], 15 * static_cast<int>(i + 1)) << i;
}

// The boundary at 32 s falls inside a frame, since 32 / 0.07 is about 457.14. The part of the
// frame beyond it has to be carried into the next pass.
TEST_F(AudioManagerTest, ASegmentRepeatsOnTheSampleEvenWithLongFrames) {
    startGame(defaultTempoTable, 288);
    // 70 ms frames do not divide 32 s: the repeat must still land exactly, with no time lost.
    for (int f = 0; f < 1000; ++f) {
        engine::Time::BeginFrame(0.07);
        engine::World::Step();
        Audio::Advance(0.07);
    }
    EXPECT_EQ(AudioManager::currentAudioSegment, 0);
    // 1000 frames of 0.07 s make 70 s, which is two full passes of 32 s plus 6 s. The comparison
    // is in samples, so it allows no drift.
    EXPECT_EQ(AudioManager::trackAudioSource->TimeSamples(), 6 * AudioClip::SampleRate);
    // Ticks up to the last frame's step at 69.93 s: two segments of 128, then 23.
    EXPECT_EQ(AudioManager::HalfBeatTicks(), 2 * 128 + 23);
}

TEST_F(AudioManagerTest, TicksFollowTheTempoOfEachSegment) {
    // 90 bpm: a half beat is 1/3 s, 20 frames; 32 beats make 64 ticks per segment.
    startGame(lanternfallTempoTable, 225);
    // Rounds to 1279 frames, whose last step sees 1278/60 = 21.3 s. The 63rd tick was due at 21.0
    // s and the 64th is due at 21.333 s, so 63 have been counted.
    run(21.3333 - 0.01);
    EXPECT_EQ(AudioManager::HalfBeatTicks(), 63);
    run(0.1);
    EXPECT_EQ(AudioManager::HalfBeatTicks(), 64);
    // Speed is still 1, so segment 0 starts over after its 64th tick. The tick count runs on
    // across the repeat.
    EXPECT_EQ(AudioManager::currentAudioSegment, 0) << "segment 1 needs speed 5";
}

TEST_F(AudioManagerTest, ARepeatedMilestoneFollowsAtTheNextBoundaryWithoutWaiting) {
    // Each entry is speed, bpm, beats: 8 beats at 120 bpm last 4 s. Segments 1 and 2 share speed
    // 3, so reaching it opens both, yet they are still played one after the other.
    const TempoSegment table[] = {{0, 120, 8}, {3, 120, 8}, {3, 120, 8}, {6, 120, 8}};
    startGame(table, 16);
    AudioManager::SetGameSpeed(3);
    run(4.1);
    EXPECT_EQ(AudioManager::currentAudioSegment, 1);
    run(4.0);
    EXPECT_EQ(AudioManager::currentAudioSegment, 2);
    // From 8.1 s to 16.1 s segment 2 meets its own end twice, and stays because segment 3 asks for
    // speed 6.
    run(8.0);
    EXPECT_EQ(AudioManager::currentAudioSegment, 2);
}

TEST_F(AudioManagerTest, TheEndlessLastSegmentRepeatsForever) {
    const TempoSegment table[] = {{0, 120, 8}, {1, 120, endlessBeats}};
    // With no beat count to bound it, the last segment ends where the recording does, here from 4
    // s to 10 s.
    startGame(table, 4 + 6); // the endless segment's recording holds 6 s
    AudioManager::SetGameSpeed(1);
    run(4.1);
    EXPECT_EQ(AudioManager::currentAudioSegment, 1);
    for (int minute = 0; minute < 3; ++minute) {
        // Three runs of 20 s make 60 s, ten passes of the 6 s recording. Checking after each run
        // catches music that stops or falls back into segment 0.
        run(20);
        EXPECT_EQ(AudioManager::currentAudioSegment, 1);
        EXPECT_TRUE(AudioManager::trackAudioSource->IsPlaying());
        EXPECT_GE(AudioManager::trackAudioSource->Time(), 4.0);
    }
}

TEST_F(AudioManagerTest, AfterGameOverTheSegmentRepeatsWithoutTicks) {
    // Segment 1 needs speed 0 and would follow at the first boundary in a running game, so staying
    // in segment 0 must come from the game being over.
    const TempoSegment table[] = {{0, 120, 8}, {0, 120, 8}};
    startGame(table, 8);
    run(1);
    int ticks = AudioManager::HalfBeatTicks();
    AudioManager::SetGameOver(true);
    // Reaches 7 s of play in total. With the repeat at 4 s the position is about 3 s, inside
    // segment 0.
    run(6);
    EXPECT_EQ(AudioManager::HalfBeatTicks(), ticks);
    EXPECT_EQ(AudioManager::currentAudioSegment, 0);
    EXPECT_TRUE(AudioManager::trackAudioSource->IsPlaying());
    EXPECT_LT(AudioManager::trackAudioSource->Time(), 4.0);
}

TEST_F(AudioManagerTest, PauseHoldsTheMusicAndTheTicks) {
    startGame(defaultTempoTable, 64);
    run(1);
    AudioManager::SetPause(true);
    // Position and tick count are taken after the pause, so the later comparisons show that
    // neither moves while frames go on.
    double time = AudioManager::trackAudioSource->Time();
    int ticks = AudioManager::HalfBeatTicks();
    run(5);
    EXPECT_DOUBLE_EQ(AudioManager::trackAudioSource->Time(), time);
    EXPECT_EQ(AudioManager::HalfBeatTicks(), ticks);
    AudioManager::SetPause(false);
    run(1);
    EXPECT_NEAR(AudioManager::trackAudioSource->Time(), time + 1, 1e-9);
    // One second at 120 bpm holds four half beats. Three ticks were counted before the pause and
    // seven after the resumed second.
    EXPECT_EQ(AudioManager::HalfBeatTicks(), ticks + 4);
}

TEST_F(AudioManagerTest, TheMenuTrackJumpsBackEightSecondsAtFourteenSeventyFive) {
    // The clip is longer than 14.75 s, so the jump is made before its natural end.
    AudioManager::menuClip = silentTrack("menu", 16);
    AudioManager::PlayMenuAudio();
    EXPECT_TRUE(AudioManager::isMenuAudio);
    double highest = 0;
    for (int f = 0; f < 60 * 60; ++f) {
        frame();
        highest = std::max(highest, AudioManager::trackAudioSource->Time());
        // The first jump comes at 14.75 s. Past 15 s the position must therefore lie in the
        // repeated part, which starts at 14.75 - 8 = 6.75 s.
        if (f > 15 * 60) {
            EXPECT_GE(AudioManager::trackAudioSource->Time(), 6.75 - 1e-9);
        }
    }
    // The step notices the limit one frame after the mixer may have passed it, so an overshoot of
    // up to one frame is allowed.
    EXPECT_LT(highest, 14.75 + frameTime + 1e-9);
    // A second call while it runs does not restart it.
    double time = AudioManager::trackAudioSource->Time();
    AudioManager::PlayMenuAudio();
    EXPECT_DOUBLE_EQ(AudioManager::trackAudioSource->Time(), time);
}

TEST_F(AudioManagerTest, ApplyingTheDefaultTrackKeepsTheMenuTrackPlaying) {
    AudioManager::menuClip = silentTrack("menu", 16);
    AudioManager::PlayMenuAudio();
    run(1);
    // The new track is remembered in trackClip, but the source keeps playing the menu clip.
    // RestartAudio is what puts trackClip on the source.
    AudioManager::SetDefaultAudio();
    EXPECT_EQ(AudioManager::trackAudioSource->Clip(), AudioManager::menuClip);
    EXPECT_TRUE(AudioManager::trackAudioSource->IsPlaying());
    // The game still gets the default track when it starts.
    AudioManager::RestartAudio();
    EXPECT_EQ(AudioManager::trackAudioSource->Clip(), AudioManager::trackClip);
    EXPECT_EQ(AudioManager::trackClip->Name(), "AudioTracks/BlockGameTrack");
}

TEST_F(AudioManagerTest, ThePreviewPlaysInALoop) {
    AudioManager::PlayPreviewAudio(silentTrack("preview", 2));
    run(5);
    EXPECT_TRUE(AudioManager::isPreview);
    EXPECT_TRUE(AudioManager::trackAudioSource->IsPlaying());
    // 5 s of a 2 s clip is two passes and 1 s more.
    EXPECT_NEAR(AudioManager::trackAudioSource->Time(), 1.0, 0.02);
    AudioManager::StopAudio();
    // StopAudio clears the menu, preview and game flags together, whichever of them was set.
    EXPECT_FALSE(AudioManager::isPreview || AudioManager::isMenuAudio || AudioManager::isPlaying);
    EXPECT_FALSE(AudioManager::trackAudioSource->IsPlaying());
}

TEST_F(AudioManagerTest, RestartGoesBackToSegmentZeroAtSpeedOne) {
    startGame(defaultTempoTable, 288);
    // High enough for the first two speed changes, so at 64.1 s two boundaries have been passed.
    AudioManager::SetGameSpeed(20);
    run(64.1);
    EXPECT_EQ(AudioManager::currentAudioSegment, 2);
    AudioManager::RestartAudio();
    EXPECT_EQ(AudioManager::currentAudioSegment, 0);
    EXPECT_EQ(AudioManager::gameSpeed, 1);
    EXPECT_FALSE(AudioManager::trackAudioSource->IsPlaying());
    AudioManager::PlayAudio();
    // Starting from zero shows that the restart also rewound the source, which stood near 64.1 s.
    run(0.5);
    EXPECT_NEAR(AudioManager::trackAudioSource->Time(), 0.5, 1e-9);
}

TEST_F(AudioManagerTest, GeneralSoundsRotateOverFivePlayers) {
    AudioManager::blockClips["DROP"] = silentTrack("drop", 1);
    AudioManager::blockClips["COIN"] = silentTrack("coin", 1);
    for (int i = 0; i < 5; ++i)
        AudioManager::PlayBlockSound("DROP");
    // Five sounds on five players: none was reused while another was free, and the index has
    // wrapped to 0.
    for (auto* player : AudioManager::sfxSources)
        EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(AudioManager::currentSfxSource, 0);
    AudioManager::PlayBlockSound("COIN");
    EXPECT_EQ(AudioManager::sfxSources[0]->Clip(), AudioManager::blockClips["COIN"])
        << "the sixth cuts the oldest";
    EXPECT_EQ(AudioManager::sfxSources[1]->Clip(), AudioManager::blockClips["DROP"]);
    // currentSfxSource is the player the next sound will take, not the one used last.
    EXPECT_EQ(AudioManager::currentSfxSource, 1);
}

TEST_F(AudioManagerTest, BreakIsSometimesTheSecondBreak) {
    int first = 0, second = 0;
    for (int i = 0; i < 200; ++i) {
        AudioManager::PlayBlockSound("BREAK");
        // The player used last is one before the current index; adding 4 modulo 5 steps back
        // without going negative, so index 0 gives player 4.
        auto clip =
            AudioManager::sfxSources[static_cast<size_t>((AudioManager::currentSfxSource + 4) % 5)]->Clip();
        first += clip == AudioManager::blockClips["BREAK"];
        second += clip == AudioManager::blockClips["BREAK2"];
    }
    // A sum of exactly 200 also shows that the two clips are different objects, as a shared one
    // would be counted twice.
    EXPECT_EQ(first + second, 200);
    EXPECT_GT(first, 50);
    EXPECT_GT(second, 50);
}

TEST_F(AudioManagerTest, ElementSoundsPlayOnTheirOwnPlayersAndOthersAreLogged) {
    struct Case {
        const char* key;
        engine::AudioSource* player;
    };
    // Pairs each accepted key with the player that must sound. FLAME is the key for the fire
    // player, which is why FIRE below is rejected and logged.
    for (Case c :
         {Case{"WIND", AudioManager::airAudioSource}, Case{"FLAME", AudioManager::fireAudioSource},
          Case{"SPLASH", AudioManager::waterAudioSource}, Case{"EARTH", AudioManager::earthAudioSource},
          Case{"VOID", AudioManager::voidAudioSource}}) {
        AudioManager::blockClips[c.key] = silentTrack(c.key, 1);
        AudioManager::PlayElementBlockSound(c.key);
        EXPECT_TRUE(c.player->IsPlaying()) << c.key;
        EXPECT_EQ(c.player->Clip(), AudioManager::blockClips[c.key]) << c.key;
    }
    EXPECT_TRUE(log.empty());
    AudioManager::PlayElementBlockSound("FIRE");
    EXPECT_EQ(log, std::vector<std::string>{"ELEMENT SOUND ERROR: FIRE"});
}

TEST_F(AudioManagerTest, VolumesAreClampedStoredAndSplitBetweenSoundAndMusic) {
    struct Case {
        int given, stored;
    };
    for (Case c : {Case{15, 10}, Case{-3, 0}, Case{7, 7}}) {
        AudioManager::UpdateSoundVolume(c.given);
        // Music gets the complement of the sound volume, so the two differ in these cases and a
        // mix-up shows. For 15 the sound is stored as 10 and the music as 0.
        AudioManager::UpdateMusicVolume(10 - c.stored);
        EXPECT_EQ(engine::Store::GetInt("sound_volume"), c.stored);
        EXPECT_EQ(engine::Store::GetInt("music_volume"), 10 - c.stored);
        for (auto* player : AudioManager::Players()) {
            // Stored steps of 0 to 10 become player volumes of 0 to 1. The track source follows
            // the music setting and the remaining players follow the sound setting.
            float expected =
                player == AudioManager::trackAudioSource ? (10 - c.stored) / 10.0f : c.stored / 10.0f;
            EXPECT_FLOAT_EQ(player->Volume(), expected) << c.given;
        }
    }
}

TEST_F(AudioManagerTest, MuteKeepsTheVolumesAndUnmuteRestoresThem) {
    AudioManager::UpdateSoundVolume(6);
    AudioManager::UpdateMusicVolume(3);
    AudioManager::SetMute(true);
    EXPECT_EQ(engine::Store::GetInt("mute"), 1);
    for (auto* player : AudioManager::Players())
        EXPECT_TRUE(player->Mute());
    // Muting is a separate flag on the players. The stored and applied volumes stay as they were,
    // so unmuting has nothing to recompute.
    EXPECT_EQ(engine::Store::GetInt("sound_volume"), 6);
    EXPECT_FLOAT_EQ(AudioManager::sfxSources[2]->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(AudioManager::trackAudioSource->Volume(), 0.3f);
    AudioManager::SetMute(false);
    EXPECT_EQ(engine::Store::GetInt("mute"), 0);
    for (auto* player : AudioManager::Players())
        EXPECT_FALSE(player->Mute());
    EXPECT_FLOAT_EQ(AudioManager::waterLoopSource->Volume(), 0.6f);

    // Writing the store alone does not touch the players; InitializeAudioFromPrefs has to read it.
    engine::Store::SetInt("mute", 1);
    AudioManager::InitializeAudioFromPrefs();
    EXPECT_TRUE(AudioManager::reservedAudioSource->Mute());
}

TEST_F(AudioManagerTest, StoredSettingsApplyWhenTheManagerIsCreated) {
    engine::Store::SetInt("sound_volume", 4);
    engine::Store::SetInt("music_volume", 2);
    engine::Store::SetInt("mute", 1);
    // Removes the manager from SetUp but leaves the store open, so the new manager starts from the
    // values just written.
    engine::World::Reset();
    engine::GameObject::Create("Manager")->AddComponent<AudioManager>();
    EXPECT_FLOAT_EQ(AudioManager::earthAudioSource->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(AudioManager::trackAudioSource->Volume(), 0.2f);
    EXPECT_TRUE(AudioManager::trackAudioSource->Mute());
}

TEST_F(AudioManagerTest, WaterLoopFadesOutInOneSecond) {
    AudioManager::blockClips["WATER_STREAM"] = silentTrack("water", 4);
    AudioManager::waterLoopSource->SetClip(AudioManager::blockClips["WATER_STREAM"]);
    AudioManager::PlayWaterLoop(true);
    EXPECT_TRUE(AudioManager::waterLoopSource->IsPlaying());
    EXPECT_FLOAT_EQ(AudioManager::waterLoopSource->Volume(), 1.0f);
    // Longer than the 4 s clip, so it would have ended without looping.
    run(5);
    EXPECT_TRUE(AudioManager::waterLoopSource->IsPlaying()) << "the loop loops";

    AudioManager::PlayWaterLoop(false);
    run(0.5);
    // Halfway through the fade. The tolerance of 0.02 is a little more than one frame's share,
    // 1/60.
    EXPECT_NEAR(AudioManager::waterLoopSource->Volume(), 0.5f, 0.02f);
    EXPECT_TRUE(AudioManager::waterLoopIsFading);
    // Brings the fade to 1.05 s, just past its end, where the source stops and the flag is
    // cleared.
    run(0.55);
    EXPECT_FALSE(AudioManager::waterLoopSource->IsPlaying());
    EXPECT_FALSE(AudioManager::waterLoopIsFading);

    // Watering again during a fade keeps the water running at full volume.
    AudioManager::PlayWaterLoop(true);
    AudioManager::PlayWaterLoop(false);
    run(0.3);
    AudioManager::PlayWaterLoop(true);
    // Outlasts what was left of the interrupted fade, so a fade that had not been cancelled would
    // have stopped the water by now.
    run(2);
    EXPECT_TRUE(AudioManager::waterLoopSource->IsPlaying());
    EXPECT_FLOAT_EQ(AudioManager::waterLoopSource->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, WaterLoopFollowsTheSoundVolume) {
    AudioManager::waterLoopSource->SetClip(silentTrack("water", 4));
    AudioManager::UpdateSoundVolume(5);
    AudioManager::PlayWaterLoop(true);
    EXPECT_FLOAT_EQ(AudioManager::waterLoopSource->Volume(), 0.5f);
    AudioManager::PlayWaterLoop(false);
    run(0.5);
    // The fade scales the chosen volume: half of 0.5 is 0.25. It still takes one second, not half
    // of one.
    EXPECT_NEAR(AudioManager::waterLoopSource->Volume(), 0.25f, 0.02f);
    run(0.55);
    EXPECT_FALSE(AudioManager::waterLoopSource->IsPlaying());
}

} // namespace

namespace {

TEST(TempoTable, TheJsonTablesMatchTheTablesTheTracksAreRenderedFrom) {
    struct Case {
        std::string_view json;
        std::span<const TempoSegment> table;
    };
    for (Case c : {Case{defaultTempoTableJson, defaultTempoTable},
                   Case{lanternfallTempoTableJson, lanternfallTempoTable},
                   Case{hollowmereTempoTableJson, hollowmereTempoTable}}) {
        // Sizes are asserted equal before the entries are compared, because the loop indexes both
        // tables by the same i.
        auto read = AudioManager::ReadTempoTable(engine::Json::Parse(c.json));
        ASSERT_EQ(read.size(), c.table.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].speed, c.table[i].speed) << i;
            EXPECT_EQ(read[i].bpm, c.table[i].bpm) << i;
            EXPECT_EQ(read[i].beats, c.table[i].beats) << i;
        }
    }
    // Starts as the themes list them: segment 10 of the quickening tune at 189.553 s, the endless one at 240
    // s.
    double start = 0;
    // The start of a segment is the sum of the lengths before it, so segments 0 to 9 give the
    // start of segment 10.
    for (size_t i = 0; i < 10; ++i)
        start += lanternfallTempoTable[i].Length();
    EXPECT_NEAR(start, 189.553, 5e-4);
    start = 0;
    for (size_t i = 0; i < 12; ++i)
        start += hollowmereTempoTable[i].Length();
    EXPECT_NEAR(start, 240.0, 5e-4);
}

TEST_F(AudioManagerTest, AMalformedTableIsLoggedAndTheMusicKeepsItsTable) {
    // In turn: an object instead of an array, a bpm of zero, an empty table, and an entry without
    // beats. Unquoted keys are not the fault in the last one, as the good table below uses them
    // too.
    for (const char* text :
         {R"({"speed":0})", R"([{"speed":0,"bpm":0,"beats":32}])", "[]", "[{speed:1,bpm:90}]"}) {
        log.clear();
        AudioManager::SetAudioTrack(silentTrack("bad", 10), engine::Json::Parse(text), 0);
        // A refused table leaves one message and changes neither the segments nor the clip.
        EXPECT_EQ(log.size(), 1u) << text;
        // maxAudioSegment is the index of the last segment, so 8 stands for the nine default ones
        // and 1 for the two below.
        EXPECT_EQ(AudioManager::maxAudioSegment, 8) << text;
        EXPECT_EQ(AudioManager::trackClip->Name(), "AudioTracks/BlockGameTrack") << text;
    }
    AudioManager::SetAudioTrack(silentTrack("good", 10),
                                engine::Json::Parse("[{speed:0,bpm:90,beats:8},{speed:2,bpm:100,beats:4}]"),
                                0);
    EXPECT_EQ(AudioManager::maxAudioSegment, 1);
    // Segment 1 starts after 8 beats of 60/90 s, about 5.333 s.
    EXPECT_NEAR(AudioManager::clipSpans[1].start, 8 * 60.0 / 90, 1e-12);
    EXPECT_EQ(AudioManager::speedMilestones[1], 2);
}

} // namespace

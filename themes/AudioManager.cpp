/*
 * Plays the game's sounds and music through a fixed set of shared players, and derives the visual
 * beat from the music. Awake loads the clips, creates the players and applies the stored settings;
 * until then most calls return early. Music is a track cut into tempo segments: setAudioSegment
 * picks one, PlayAudio starts it, and Step, run each frame, ticks half beats and either repeats
 * the segment or moves on once the game speed allows. The flags isPlaying, isMenuAudio and
 * isPreview say who owns the music player, which all three modes share.
 */
#include "themes/AudioManager.h"

#include "economy/EffectsManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/Time.h"

#include <algorithm>

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;

namespace themes {

std::map<std::string, AudioClipRef, std::less<>> AudioManager::blockClips;
std::array<AudioSource*, AudioManager::numSfxSources> AudioManager::sfxSources{};
AudioSource* AudioManager::reservedAudioSource = nullptr;
AudioSource* AudioManager::trackAudioSource = nullptr;
AudioSource* AudioManager::airAudioSource = nullptr;
AudioSource* AudioManager::fireAudioSource = nullptr;
AudioSource* AudioManager::waterAudioSource = nullptr;
AudioSource* AudioManager::earthAudioSource = nullptr;
AudioSource* AudioManager::voidAudioSource = nullptr;
AudioSource* AudioManager::waterLoopSource = nullptr;
AudioClipRef AudioManager::trackClip;
AudioClipRef AudioManager::menuClip;
// These three lists run in parallel: one index gives a segment's span in the track, the game speed
// it needs, and its tempo. SetAudioTrack refills them together.
std::vector<AudioManager::ClipSpan> AudioManager::clipSpans;
std::vector<int> AudioManager::speedMilestones;
std::vector<double> AudioManager::bpms;
int AudioManager::maxAudioSegment = 0;
int AudioManager::currentAudioSegment = 0;
double AudioManager::startOfSegment = 0;
double AudioManager::clipLength = 0;
double AudioManager::beatLength = 0.5;
// Track time, in seconds, up to which half beats have been counted; it moves in half-beat steps
// and returns to the segment's start when a segment begins.
double AudioManager::lastBeat = 0;
int AudioManager::gameSpeed = 0;
bool AudioManager::isPlaying = false;
bool AudioManager::isGameOver = true;
bool AudioManager::isPreview = false;
bool AudioManager::isMenuAudio = false;
bool AudioManager::isPaused = false;
bool AudioManager::waterLoopIsFading = false;
int AudioManager::currentSfxSource = 0;
int AudioManager::dropCount = 0;
int AudioManager::halfBeatTicks = 0;
// The player's loop count as last seen by Step; a different count means that the segment has
// repeated since.
int64_t AudioManager::seenLoopCount = 0;
AudioManager* AudioManager::instance = nullptr;

namespace {

constexpr std::string_view defaultTrack = "AudioTracks/BlockGameTrack";
constexpr std::string_view menuTrack = "Audio/WindAmbient";
constexpr int maxVolume = 10;

const std::pair<const char*, const char*> soundTable[] = {
    {"DROP", "Audio/HardDrop"},
    {"ROTATE", "Audio/BlockMove"},
    {"MOVE", "Audio/BlockMove"},
    {"BREAK", "Audio/Break1"},
    {"BREAK2", "Audio/Break2"},
    {"TECH_BONUS", "Audio/VoidTechBonus"},
    {"GEM", "Audio/GemTwinkle"},
    {"COIN", "Audio/CoinTwinkle"},
    {"START_GAME", "Audio/ting"},
    {"BUTTON", "Audio/BlockMove"},
    {"WHOOSH", "Audio/SpinnerWhoosh"},
    {"VOID", "Audio/VoidAbsorb"},
    {"WIND", "Audio/Wind"},
    {"SPLASH", "Audio/Splash"},
    {"FLAME", "Audio/Flame"},
    {"EARTH", "Audio/Earth"},
    {"WATER_STREAM", "Audio/WaterStreamLoop"},
};

int clampVolume(int volume) {
    return std::clamp(volume, 0, maxVolume);
}

// The watering loop plays at the sound volume: "full" is the player's chosen level.
float soundLevel() {
    // A missing setting counts as 10, the full volume; a stored 7 gives 0.7.
    return static_cast<float>(clampVolume(engine::Store::GetInt("sound_volume", maxVolume))) / maxVolume;
}

} // namespace

void AudioManager::Awake() {
    // The old instance may be destroyed now or later. If its OnDestroy runs now, the players are
    // already gone and the next call finds only null pointers; if it runs later, it sees that
    // instance is no longer itself and leaves the new players alone.
    if (instance && instance != this) engine::GameObject::Destroy(instance);
    destroyPlayers();
    instance = this;
    blockClips.clear();
    for (const auto& [key, resource] : soundTable)
        blockClips[key] = AudioClip::Load(resource);

    // Needs blockClips filled: the players look up their first clips with operator[], which would
    // insert an empty clip for a key not yet loaded.
    makePlayers();
    menuClip = AudioClip::Load(menuTrack);
    currentAudioSegment = 0;
    gameSpeed = 0;
    isPlaying = false;
    isGameOver = true;
    isPreview = false;
    isMenuAudio = false;
    isPaused = false;
    waterLoopIsFading = false;
    currentSfxSource = 0;
    dropCount = 0;
    halfBeatTicks = 0;
    // The order matters. isMenuAudio must already be false or the track would not be put on the
    // player, and setAudioSegment returns without effect while there are no segments.
    SetDefaultAudio();
    setAudioSegment(0);

    // The stored settings apply from the start (without writing any), so a returning player hears
    // the levels they chose.
    int soundVolume = clampVolume(engine::Store::GetInt("sound_volume", maxVolume));
    int musicVolume = clampVolume(engine::Store::GetInt("music_volume", maxVolume));
    // This also sets the music player, which the line after the loop corrects to the music volume.
    for (auto* player : Players())
        player->SetVolume(static_cast<float>(soundVolume) / maxVolume);
    trackAudioSource->SetVolume(static_cast<float>(musicVolume) / maxVolume);
    bool muted = engine::Store::GetInt("mute", 0) == 1;
    for (auto* player : Players())
        player->SetMute(muted);
}

void AudioManager::Update() {
    Step(engine::Time::deltaTime());
}

void AudioManager::OnDestroy() {
    if (instance != this) return;
    destroyPlayers();
    instance = nullptr;
}

void AudioManager::makePlayers() {
    for (auto*& source : sfxSources)
        source = engine::Audio::CreateSource();
    reservedAudioSource = engine::Audio::CreateSource();
    trackAudioSource = engine::Audio::CreateSource();
    airAudioSource = engine::Audio::CreateSource();
    fireAudioSource = engine::Audio::CreateSource();
    waterAudioSource = engine::Audio::CreateSource();
    earthAudioSource = engine::Audio::CreateSource();
    voidAudioSource = engine::Audio::CreateSource();
    waterLoopSource = engine::Audio::CreateSource();

    for (auto* source : sfxSources)
        source->SetClip(blockClips["DROP"]);
    reservedAudioSource->SetClip(blockClips["GEM"]);
    airAudioSource->SetClip(blockClips["WIND"]);
    fireAudioSource->SetClip(blockClips["FLAME"]);
    waterAudioSource->SetClip(blockClips["SPLASH"]);
    earthAudioSource->SetClip(blockClips["EARTH"]);
    voidAudioSource->SetClip(blockClips["VOID"]);
    waterLoopSource->SetClip(blockClips["WATER_STREAM"]);
    waterLoopSource->SetLoop(true);
}

// Also runs before the first players exist, hence the null check. The pointers are reset
// afterwards because a null trackAudioSource tells the play functions that there is nothing to
// play on.
void AudioManager::destroyPlayers() {
    for (auto* player : Players()) {
        if (player) engine::Audio::DestroySource(player);
    }
    sfxSources.fill(nullptr);
    reservedAudioSource = trackAudioSource = nullptr;
    airAudioSource = fireAudioSource = waterAudioSource = earthAudioSource = voidAudioSource = nullptr;
    waterLoopSource = nullptr;
}

// Returns copies of the pointers, which are null before makePlayers. The sound effect players are
// listed one by one, so a change of numSfxSources has to be made here as well.
std::array<AudioSource*, 13> AudioManager::Players() {
    return {sfxSources[0],       sfxSources[1],    sfxSources[2],  sfxSources[3],   sfxSources[4],
            reservedAudioSource, trackAudioSource, airAudioSource, fireAudioSource, waterAudioSource,
            earthAudioSource,    voidAudioSource,  waterLoopSource};
}

// --- Sounds

void AudioManager::playOn(AudioSource* player, std::string_view soundKey) {
    auto found = blockClips.find(soundKey);
    // An unknown key leaves the player with whatever it has been playing.
    if (found == blockClips.end()) {
        engine::Log("unknown sound key: " + std::string(soundKey));
        return;
    }
    player->SetClip(found->second);
    player->Play();
}

// Sounds take the players in turn, so a new sound cuts off an older one only after the others have
// been used. About half of the breaks use the second recording.
void AudioManager::PlayBlockSound(std::string_view soundKey) {
    if (!trackAudioSource) return;
    if (soundKey == "BREAK" && engine::Random::Value() > 0.5) soundKey = "BREAK2";
    playOn(sfxSources[static_cast<size_t>(currentSfxSource)], soundKey);
    currentSfxSource = (currentSfxSource + 1) % numSfxSources;
}

void AudioManager::PlayReservedBlockSound(std::string_view soundKey) {
    if (!trackAudioSource) return;
    playOn(reservedAudioSource, soundKey);
}

void AudioManager::PlayElementBlockSound(std::string_view soundKey) {
    if (!trackAudioSource) return;
    // Each element has its own player: a second "WIND" replaces the first but leaves a "FLAME"
    // running. A key that is in the sound table but is no element, such as "GEM", is refused here.
    AudioSource* player = soundKey == "WIND"     ? airAudioSource
                          : soundKey == "FLAME"  ? fireAudioSource
                          : soundKey == "SPLASH" ? waterAudioSource
                          : soundKey == "EARTH"  ? earthAudioSource
                          : soundKey == "VOID"   ? voidAudioSource
                                                 : nullptr;
    if (!player) {
        engine::Log("ELEMENT SOUND ERROR: " + std::string(soundKey));
        return;
    }
    playOn(player, soundKey);
}

// Starting takes effect at once, while stopping only raises a flag that stepWaterFade acts on in
// later frames. A loop that is still playing isn't restarted, just brought back to its level.
void AudioManager::PlayWaterLoop(bool shouldStart) {
    if (!waterLoopSource) return;
    if (shouldStart) {
        if (!waterLoopSource->IsPlaying()) waterLoopSource->Play();
        waterLoopSource->SetVolume(soundLevel());
        waterLoopIsFading = false;
    } else {
        waterLoopIsFading = true;
    }
}

// Runs once per frame while the loop fades: from full to silent in one second, then it stops.
// Starting the loop again during the fade cancels it and the loop plays on.
void AudioManager::stepWaterFade(double frameTime) {
    if (!waterLoopIsFading) return;
    float volume = waterLoopSource->Volume();
    if (volume > 0) {
        // The step scales with the sound level, so the fade takes one second at any setting: at
        // 0.7 and 60 frames a second each frame takes off about 0.0117.
        waterLoopSource->SetVolume(volume - static_cast<float>(frameTime) * soundLevel());
        if (waterLoopSource->Volume() > 0) return;
    }
    waterLoopIsFading = false;
    waterLoopSource->Stop();
}

// --- Volume and mute

void AudioManager::UpdateSoundVolume(int newVolume) {
    int volume = clampVolume(newVolume);
    engine::Store::SetInt("sound_volume", volume);
    int stored = clampVolume(engine::Store::GetInt("sound_volume", volume));
    for (auto* player : Players()) {
        // The music player is left out because it follows its own setting. A request for 12 is cut
        // to 10 and arrives here as 1.0.
        if (player && player != trackAudioSource) player->SetVolume(static_cast<float>(stored) / maxVolume);
    }
}

void AudioManager::UpdateMusicVolume(int newVolume) {
    int volume = clampVolume(newVolume);
    engine::Store::SetInt("music_volume", volume);
    if (trackAudioSource) trackAudioSource->SetVolume(static_cast<float>(volume) / maxVolume);
}

// The choice is stored even when there are no players yet; Awake reads it when it creates them.
void AudioManager::SetMute(bool shouldMute) {
    engine::Store::SetInt("mute", shouldMute ? 1 : 0);
    for (auto* player : Players()) {
        if (player) player->SetMute(shouldMute);
    }
}

void AudioManager::InitializeAudioFromPrefs() {
    SetMute(engine::Store::GetInt("mute", 0) == 1);
}

// --- Music

// Like any track, the default one waits while the menu track runs: putting it on the player then
// would silence the menu with its flag still set, and the next PlayMenuAudio would not restart it.
void AudioManager::SetDefaultAudio() {
    SetAudioTrack(AudioClip::Load(defaultTrack), defaultTempoTable, 0);
}

void AudioManager::SetAudioTrack(AudioClipRef track, std::span<const TempoSegment> table, int) {
    // An empty table would make maxAudioSegment -1 and leave no segment to play, so the old track
    // and table stay in force.
    if (table.empty()) {
        engine::Log("empty tempo track table for " + (track ? track->Name() : std::string("a track")) +
                    "; the music keeps its table");
        return;
    }
    trackClip = std::move(track);
    // While the menu track runs, the new clip is only remembered; StopAudio puts it on the player
    // later.
    if (trackAudioSource && !isMenuAudio) trackAudioSource->SetClip(trackClip);
    clipSpans.clear();
    speedMilestones.clear();
    bpms.clear();
    // Each segment starts where the one before it ends: lengths of 10 and 20 seconds give starts
    // of 0 and 10. The current segment's figures don't change here; that takes a call of
    // setAudioSegment, which RestartAudio makes.
    double start = 0;
    for (const auto& segment : table) {
        clipSpans.push_back({start, segment.Length()});
        speedMilestones.push_back(segment.speed);
        bpms.push_back(segment.bpm);
        start += segment.Length();
    }
    maxAudioSegment = static_cast<int>(table.size()) - 1;
}

std::vector<TempoSegment> AudioManager::ReadTempoTable(const engine::Json& table) {
    std::vector<TempoSegment> segments;
    if (!table.IsArray()) return segments;
    for (size_t i = 0; i < table.Size(); ++i) {
        engine::Json entry = table[i];
        TempoSegment segment{entry["speed"].AsInt(), entry["bpm"].AsNumber(), entry["beats"].AsNumber()};
        // One bad entry rejects the whole table, since dropping it would shift the start of each
        // segment after it. Written as !(x > 0), the test also catches NaN.
        if (!(segment.bpm > 0) || !(segment.beats > 0)) return {};
        segments.push_back(segment);
    }
    return segments;
}

void AudioManager::SetAudioTrack(AudioClipRef track, const engine::Json& table, int setPreviewSegment) {
    std::vector<TempoSegment> segments = ReadTempoTable(table);
    // Covers a value that is no array, an empty array and a bad entry alike, since ReadTempoTable
    // returns an empty list for each.
    if (segments.empty()) {
        engine::Log("malformed tempo track table for " + (track ? track->Name() : std::string("a track")) +
                    ": " + table.AsString() + "; the music keeps its table");
        return;
    }
    SetAudioTrack(std::move(track), segments, setPreviewSegment);
}

void AudioManager::PlayMenuAudio() {
    if (!trackAudioSource) return;
    // The menu track is already on, so a repeated call must not start it over.
    if (!isPlaying && !isPreview && isMenuAudio) return;
    isPlaying = false;
    isPreview = false;
    isMenuAudio = true;
    trackAudioSource->SetClip(menuClip);
    trackAudioSource->SetTime(0);
    trackAudioSource->SetLoop(true);
    // the jump back from 14.75 s to 6.75 s, made by the mixer to the sample
    trackAudioSource->SetLoopRegion(menuLoopEnd - menuLoopJump, menuLoopEnd);
    trackAudioSource->Play();
}

void AudioManager::PlayPreviewAudio(AudioClipRef preview) {
    if (!trackAudioSource) return;
    // The preview takes the place of the game track in trackClip, so StopAudio leaves the preview
    // on the player until SetAudioTrack sets another track. The tempo table is untouched.
    trackClip = std::move(preview);
    trackAudioSource->SetClip(trackClip);
    trackAudioSource->SetTime(0);
    // Looping in the mixer joins the preview to itself without the one-frame gap of a restart.
    trackAudioSource->SetLoop(true);
    trackAudioSource->Play();
    isPlaying = false;
    isMenuAudio = false;
    isPreview = true;
}

// Rewinds without playing: the music begins with the next PlayAudio, from the first segment.
void AudioManager::RestartAudio() {
    isPlaying = false;
    setAudioSegment(0);
    StopAudio();
    gameSpeed = 1;
}

void AudioManager::PlayAudio() {
    if (!trackAudioSource) return;
    if (isMenuAudio) {
        trackAudioSource->SetClip(trackClip);
        return;
    }
    isPreview = false;
    isPlaying = true;
    lastBeat = startOfSegment;
    if (trackAudioSource->Clip() != trackClip) trackAudioSource->SetClip(trackClip);
    // The player's own loop would go back to the start of the whole track; repeats of a segment
    // come from the region that holdSegment sets.
    trackAudioSource->SetLoop(false);
    trackAudioSource->SetTime(startOfSegment);
    holdSegment();
    // Taken just before playing, so loops made earlier, by the menu track for instance, aren't
    // mistaken for a repeat of this segment.
    seenLoopCount = trackAudioSource->LoopCount();
    trackAudioSource->Play();
}

// Ends all three modes at once and puts trackClip back on the player in place of the menu track.
void AudioManager::StopAudio() {
    if (!trackAudioSource) return;
    trackAudioSource->Stop();
    isPlaying = false;
    isPreview = false;
    isMenuAudio = false;
    trackAudioSource->SetClip(trackClip);
}

// The music doesn't jump: Step sees the new speed in its next frame, and a faster segment begins
// when the current one has ended.
void AudioManager::SetGameSpeed(int newGameSpeed) {
    gameSpeed = newGameSpeed;
    economy::EffectsManager::SetGameSpeed(newGameSpeed);
}

void AudioManager::SetPause(bool setIsPaused) {
    isPaused = setIsPaused;
    if (!trackAudioSource) return;
    if (setIsPaused) {
        trackAudioSource->Pause();
    } else {
        trackAudioSource->UnPause();
    }
}

void AudioManager::SetGameOver(bool gameOver) {
    isGameOver = gameOver;
}

void AudioManager::RecordDrop() {
    ++dropCount;
}

void AudioManager::setAudioSegment(int n) {
    if (clipSpans.empty()) return;
    // Asking for more than the last segment gives the last one. The call changes figures only;
    // moving the player is left to PlayAudio.
    n = std::clamp(n, 0, maxAudioSegment);
    currentAudioSegment = n;
    startOfSegment = clipSpans[static_cast<size_t>(n)].start;
    clipLength = clipSpans[static_cast<size_t>(n)].length;
    // Seconds per beat: 120 beats a minute give 0.5, hence a half beat every 0.25 seconds.
    beatLength = 60.0 / bpms[static_cast<size_t>(n)];
    lastBeat = startOfSegment;
}

void AudioManager::halfBeatTick() {
    ++halfBeatTicks;
    economy::EffectsManager::NextFrame();
}

// --- The per-frame step

void AudioManager::Step(double frameTime) {
    if (!trackAudioSource) return;
    // Comes before the check for pause, so the water loop also fades out while the music is paused
    // or a menu is open.
    stepWaterFade(frameTime);
    if (!isPlaying || isPaused) {
        // Catches a playhead found at or beyond the end of the loop region: 14.80 s goes back to
        // 6.80 s, which keeps the overshoot.
        if (isMenuAudio && trackAudioSource->Time() >= menuLoopEnd) {
            trackAudioSource->SetTime(trackAudioSource->Time() - menuLoopJump);
        }
        if (isPreview && !trackAudioSource->IsPlaying()) {
            trackAudioSource->SetTime(0);
            trackAudioSource->Play();
        }
        return;
    }
    double time = trackAudioSource->Time();
    // The mixer repeats the segment at its exact end (see holdSegment); it is then already
    // playing the segment's start again.
    int64_t loops = trackAudioSource->LoopCount();
    bool wrapped = loops != seenLoopCount;
    seenLoopCount = loops;
    // After a repeat the playhead is near the start again, which would lose the last half beat.
    // With a segment from 0 to 8, ticks every 0.25 and the last one at 7.75, a playhead at 0.01
    // still counts as 8 and gives the tick due there.
    double reached = wrapped ? startOfSegment + clipLength : time;
    if (!isGameOver && reached >= lastBeat + beatLength / 2) {
        // Moves on by exactly half a beat and not to the current time, so late frames don't add up
        // to a drift. One frame gives at most one tick; a backlog is worked off in the frames that
        // follow.
        lastBeat += beatLength / 2;
        halfBeatTick();
    }
    // A recording that ran out also ends the segment.
    bool segmentEnded = wrapped || time - startOfSegment >= clipLength || !trackAudioSource->IsPlaying();
    if (!segmentEnded) {
        // Repeated each frame so that a change of speed or of game over lifts or restores the
        // region before the segment ends.
        holdSegment();
        return;
    }
    dropCount = 0;
    bool advance = nextSegmentAllowed();
    // From here on startOfSegment and clipLength describe the new segment, and the checks below
    // compare the old playhead with it.
    if (advance) setAudioSegment(currentAudioSegment + 1);
    // The mixer has already gone back to the start by itself, so only the beat count has to
    // follow; a seek here would be heard as a jump.
    if (wrapped && !advance) {
        lastBeat = startOfSegment;
        holdSegment();
    } else if (advance && time >= startOfSegment && time < startOfSegment + clipLength &&
               trackAudioSource->IsPlaying()) {
        // The segments lie back to back: the music has flowed on into the new one by itself.
        lastBeat = startOfSegment;
        holdSegment();
    } else {
        // The playhead is not where it should be: the recording has stopped, or the mixer repeated
        // the old segment although the next one is now allowed. PlayAudio seeks to the start of
        // the chosen segment.
        PlayAudio();
    }
}

// The bounds check must come before the lookup. After the last segment there is no next one, so it
// repeats for as long as the game lasts, as does any segment once the game is over. Segments are
// taken one at a time: with milestones 0, 3 and 6, a speed of 6 in the first still leads to the
// second.
bool AudioManager::nextSegmentAllowed() {
    int next = currentAudioSegment + 1;
    return !isGameOver && next <= maxAudioSegment && gameSpeed >= speedMilestones[static_cast<size_t>(next)];
}

// While the current segment is to repeat, the mixer holds it as a loop region, so the repeat
// lands on the sample whatever the frame rate; once the next segment is allowed the region is
// lifted and the music plays on into it.
void AudioManager::holdSegment() {
    if (nextSegmentAllowed()) {
        trackAudioSource->ClearLoopRegion();
    } else {
        trackAudioSource->SetLoopRegion(startOfSegment, startOfSegment + clipLength);
    }
}

} // namespace themes

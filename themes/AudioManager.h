#pragma once
#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "themes/TempoTable.h"

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace themes {

// The game's short sounds, addressed by upper-case keys, and its music: the game track cut into
// segments by a tempo table (each repeating until the game speed reaches the next milestone), the
// looping menu track, the theme preview, and the garden's watering loop. Every player sits at the
// listener, so the mixer plays them without position.
class AudioManager : public engine::Behaviour {
public:
    static constexpr int numSfxSources = 5;
    static constexpr double menuLoopEnd = 14.75; // the menu track jumps back ...
    static constexpr double menuLoopJump = 8.0;  // ... this far when it gets there

    // Attached to the root object at start-up. Attaching loads the sounds, makes the thirteen
    // players and installs the default track, resetting all state.
    static AudioManager* instance;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The per-frame step: menu loop, preview restart, half-beat ticks, segment changes, water fade.
    static void Step(double frameTime);

    // Sounds
    static void PlayBlockSound(std::string_view soundKey);
    static void PlayReservedBlockSound(std::string_view soundKey);
    static void PlayElementBlockSound(std::string_view soundKey);
    static void PlayWaterLoop(bool shouldStart);

    // Volume and mute
    static void UpdateSoundVolume(int newVolume);
    static void UpdateMusicVolume(int newVolume);
    static void SetMute(bool shouldMute);
    static void InitializeAudioFromPrefs();

    // Music
    static void SetDefaultAudio();
    static void SetAudioTrack(engine::AudioClipRef track, std::span<const TempoSegment> table,
                              int setPreviewSegment);
    // The same from a parsed tempo track table; a table that is not an array of segments with a
    // positive "bpm" and "beats" is logged and the music keeps its current track and table.
    static void SetAudioTrack(engine::AudioClipRef track, const engine::Json& table, int setPreviewSegment);
    // Reads a tempo track table; empty when it is malformed.
    static std::vector<TempoSegment> ReadTempoTable(const engine::Json& table);
    static void PlayMenuAudio();
    static void PlayPreviewAudio(engine::AudioClipRef preview);
    static void RestartAudio();
    static void PlayAudio();
    static void StopAudio();
    static void SetGameSpeed(int newGameSpeed);
    static void SetPause(bool setIsPaused);
    static void SetGameOver(bool gameOver);
    static void RecordDrop();

    // Half-beat ticks since the manager was attached (the beat-synchronised effects advance once
    // per tick).
    static int HalfBeatTicks() { return halfBeatTicks; }
    // Every player, in the order: five general, reserved, music, air, fire, water, earth, void, water loop.
    static std::array<engine::AudioSource*, 13> Players();

    // State (static, as other managers read and set some of it directly).
    static std::map<std::string, engine::AudioClipRef, std::less<>> blockClips;
    static std::array<engine::AudioSource*, numSfxSources> sfxSources;
    static engine::AudioSource* reservedAudioSource;
    static engine::AudioSource* trackAudioSource;
    static engine::AudioSource* airAudioSource;
    static engine::AudioSource* fireAudioSource;
    static engine::AudioSource* waterAudioSource;
    static engine::AudioSource* earthAudioSource;
    static engine::AudioSource* voidAudioSource;
    static engine::AudioSource* waterLoopSource;

    struct ClipSpan {
        double start;
        double length;
    };
    static engine::AudioClipRef trackClip;
    static engine::AudioClipRef menuClip;
    static std::vector<ClipSpan> clipSpans;
    static std::vector<int> speedMilestones;
    static std::vector<double> bpms;
    static int maxAudioSegment;
    static int currentAudioSegment;
    static double startOfSegment;
    static double clipLength;
    static double beatLength;
    static double lastBeat;
    static int gameSpeed;
    static bool isPlaying;
    static bool isGameOver;
    static bool isPreview;
    static bool isMenuAudio;
    static bool isPaused;
    static bool waterLoopIsFading;
    static int currentSfxSource;
    static int dropCount;

private:
    static void makePlayers();
    static void destroyPlayers();
    static void setAudioSegment(int n);
    static void halfBeatTick();
    static bool nextSegmentAllowed();
    static void holdSegment();
    static void stepWaterFade(double frameTime);
    static void playOn(engine::AudioSource* player, std::string_view soundKey);

    static int halfBeatTicks;
    static int64_t seenLoopCount;
};

} // namespace themes

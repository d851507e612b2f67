#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sound: stereo frames at the mixer's rate, shared by every source that plays it. A recording is
// read from its file when first played, not when loaded: a short one (a sound) is decoded whole
// and kept, as 16-bit PCM, the precision the recordings have; a long one (music) streams, a few
// short blocks around where it plays kept decoded, so a five-minute track costs a quarter of a
// megabyte instead of 55.
class AudioClip {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;

    // Loads a resource such as "Audio/HardDrop" from the asset folder (an .ogg file), once; later
    // calls return the cached clip. Its length is known at once. A missing or unreadable file logs
    // one line naming the path and yields a silent clip of length zero.
    static std::shared_ptr<const AudioClip> Load(std::string_view resource);
    // A clip made in code from interleaved stereo samples in [-1, 1] (not cached).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::span<const float> stereo);
    // Forgets cached clips; clips still held by a source stay alive until released.
    static void ClearCache();
    // Bytes of decoded sound the cached clips hold (for measurements).
    static size_t CachedBytes();

    AudioClip(std::string name, std::vector<int16_t> stereo);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int64_t LengthSamples() const { return frames_; }
    double Length() const { return static_cast<double>(LengthSamples()) / SampleRate; }
    // Interleaved left/right frames from `position` on, decoding them first if need be: `count`
    // frames can be read there (at least one). Null with a count of 0 past the end, or where a
    // damaged file has nothing: silence. The pointer holds until the next call on this clip; one
    // thread at a time (the mixer's) reads a clip this way.
    const int16_t* FramesAt(int64_t position, int64_t& count) const;
    // A copy of the whole clip, decoded (tests and tools; a long clip takes a while).
    std::vector<int16_t> Samples() const;
    // Bytes of decoded sound this clip holds now.
    size_t DecodedBytes() const;

private:
    friend struct AudioClipFile;
    struct Stream;
    AudioClip(std::string name, int64_t frames, std::unique_ptr<Stream> stream);

    std::string name_;
    int64_t frames_ = 0;
    mutable std::vector<int16_t> samples_; // a short clip, once decoded (or one made in code)
    std::unique_ptr<Stream> stream_;       // a clip still read from its file
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// A player of one clip at a time. Created and owned by Audio; the pointer stays valid until
// Audio::DestroySource or Audio::Shutdown. Every call is safe while the device mixes.
class AudioSource {
public:
    // Stops the source and rewinds it; the new clip plays from its start. Clears the loop region.
    void SetClip(AudioClipRef clip);
    AudioClipRef Clip() const;

    void SetLoop(bool loop);
    bool Loop() const;
    // Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const;
    // Silences the source without changing its volume; it keeps playing (and its time runs).
    void SetMute(bool mute);
    bool Mute() const;

    // Plays from the current time; a source that has run to the end of its clip starts over.
    void Play();
    // Stops and rewinds to 0 s.
    void Stop();
    // Holds the current time until UnPause.
    void Pause();
    void UnPause();
    // True while playing (not stopped, not paused, not past the end of a clip that does not loop).
    bool IsPlaying() const;

    // Playback time in seconds, exact to the sample. A clip that ran to its end without looping
    // reads its length until it is played again or the time is set.
    double Time() const;
    // Clamped to 0..clip length.
    void SetTime(double seconds);
    int64_t TimeSamples() const;
    void SetTimeSamples(int64_t samples);

    // A stretch that repeats: a source playing before `end` jumps back to `start` the moment it
    // gets there, to the sample, whatever the frame rate (the end is capped at the clip's length).
    // Taken before the whole-clip loop. A source at or past `end` plays on.
    void SetLoopRegion(double start, double end);
    void ClearLoopRegion();
    // How often the source has jumped back (loop region or whole-clip loop) since its clip was set.
    int64_t LoopCount() const;

private:
    friend class Audio;
    enum class State { Stopped, Playing, Paused };

    AudioClipRef clip_;
    int64_t position_ = 0;
    int64_t regionStart_ = 0, regionEnd_ = 0; // empty when regionEnd_ <= regionStart_
    int64_t loopCount_ = 0;
    float volume_ = 1;
    float appliedGain_ = 0; // gain at the end of the last mix, ramped toward the target
    bool loop_ = false;
    bool mute_ = false;
    State state_ = State::Stopped;
};

// The mixer: every source is summed into one stereo stream at 48 kHz. With a device, the device's
// callback pulls the stream; headless (or without a usable device) the game advances the mixer with
// its own clock, so playback times follow game time exactly.
class Audio {
public:
    // Headless opens no device. Otherwise opens the default output device; if that fails, one line
    // is logged and the mixer runs as if headless. Sources and clips may exist before Init.
    static void Init(bool headless);
    // Mixes that many seconds of audio (fractions of a sample carry over to the next call).
    // Call it every frame with the frame time; it does nothing while a device drives the mixer.
    static void Advance(double seconds);
    // Closes the device and destroys every source; cached clips are released.
    static void Shutdown();

    // True when a device pulls the stream (Advance is then a no-op).
    static bool HasDevice();

    static AudioSource* CreateSource();
    static void DestroySource(AudioSource* source);

    // Application pause: the stream falls silent and no source's time runs until ResumeAll.
    static void PauseAll();
    static void ResumeAll();
    static bool IsPausedAll();

    // Mixes `frames` stereo frames into out (interleaved, overwritten) and advances every source.
    // This is what the device callback and Advance run; benchmarks and tests call it directly.
    static void Mix(float* out, int frames);
};

} // namespace engine

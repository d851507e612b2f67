#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound: stereo frames at the mixer's rate, shared by every source that plays it.
// Samples are kept as 16-bit PCM, the precision the recordings have, at half the memory of floats:
// a five-minute track is 55 MB instead of 110 MB.
class AudioClip {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;

    // Loads a resource such as "Audio/HardDrop" from the asset folder (an .ogg file), once; later
    // calls return the cached clip. A missing or unreadable file logs one line naming the path and
    // yields a silent clip of length zero. A long recording (music) is ready at once with its full
    // length and decodes on a background thread from its start on: see ReadySamples.
    static std::shared_ptr<const AudioClip> Load(std::string_view resource);
    // A clip made in code from interleaved stereo samples in [-1, 1] (not cached).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::span<const float> stereo);
    // Forgets cached clips; clips still held by a source stay alive until released.
    static void ClearCache();
    // Bytes of sound the cached clips hold in memory (for measurements).
    static size_t CachedBytes();

    AudioClip(std::string name, std::vector<int16_t> stereo);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int64_t LengthSamples() const { return frames_; }
    double Length() const { return static_cast<double>(LengthSamples()) / SampleRate; }
    // Frames from the start that are decoded. A source playing past them is silent there while
    // its time runs on as usual, so playback times never depend on decoding speed.
    int64_t ReadySamples() const { return ready_.load(std::memory_order_acquire); }
    // Interleaved left/right frames of the whole clip; waits until it is fully decoded.
    std::span<const int16_t> Samples() const;
    // The frames decoded so far, without waiting.
    std::span<const int16_t> ReadyPcm() const {
        return {data_, static_cast<size_t>(ReadySamples()) * Channels};
    }

private:
    friend struct AudioClipDecoder;
    struct Streaming {};
    // A clip of `frames` frames of silence that a decoder fills in.
    AudioClip(Streaming, std::string name, int64_t frames);
    void markReady(int64_t frames);

    std::string name_;
    std::vector<int16_t> samples_;        // a clip decoded at once
    std::unique_ptr<int16_t[]> streamed_; // a clip decoding in the background: its pages are
                                          // touched only as the decoder reaches them
    const int16_t* data_ = nullptr;
    int64_t frames_ = 0;
    std::atomic<int64_t> ready_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable decodedAll_;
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

#include "engine/Audio.h"
#include "engine/Log.h"

#include "engine/platform/AudioDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

constexpr float pcmScale = 1.0f / 32768.0f;
// Gain changes (volume, mute, start) ramp over this many frames so they never click.
constexpr int gainRampFrames = 64;
// Above this level the sum is bent smoothly toward full scale instead of clipping hard, for the
// moments when loud sounds pile up on the music.
constexpr float softClipKnee = 0.8f;

float softClip(float value) {
    float magnitude = std::abs(value);
    if (magnitude <= softClipKnee) return value;
    constexpr float room = 1.0f - softClipKnee;
    return std::copysign(softClipKnee + room * std::tanh((magnitude - softClipKnee) / room), value);
}

struct Mixer {
    // A process that exits without Audio::Shutdown (the display went away, say) must stop the
    // device thread before the sources it mixes are freed.
    ~Mixer() { platform::CloseAudioDevice(); }

    std::mutex mutex;
    std::vector<std::unique_ptr<AudioSource>> sources;
    bool device = false;
    bool pausedAll = false;
    double pendingFrames = 0; // fractions of a frame not yet mixed by Advance
};

Mixer& mixer() {
    static Mixer instance;
    return instance;
}

void deviceCallback(float* out, int frames) {
    Audio::Mix(out, frames);
}

} // namespace

// --- AudioSource: every accessor takes the mixer's lock, since the device thread reads the same state.

void AudioSource::SetClip(AudioClipRef clip) {
    std::lock_guard lock(mixer().mutex);
    clip_ = std::move(clip);
    position_ = 0;
    regionStart_ = regionEnd_ = 0;
    loopCount_ = 0;
    state_ = State::Stopped;
}

AudioClipRef AudioSource::Clip() const {
    std::lock_guard lock(mixer().mutex);
    return clip_;
}

void AudioSource::SetLoop(bool loop) {
    std::lock_guard lock(mixer().mutex);
    loop_ = loop;
}

bool AudioSource::Loop() const {
    std::lock_guard lock(mixer().mutex);
    return loop_;
}

void AudioSource::SetVolume(float volume) {
    std::lock_guard lock(mixer().mutex);
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::Volume() const {
    std::lock_guard lock(mixer().mutex);
    return volume_;
}

void AudioSource::SetMute(bool mute) {
    std::lock_guard lock(mixer().mutex);
    mute_ = mute;
}

bool AudioSource::Mute() const {
    std::lock_guard lock(mixer().mutex);
    return mute_;
}

void AudioSource::Play() {
    std::lock_guard lock(mixer().mutex);
    int64_t length = clip_ ? clip_->LengthSamples() : 0;
    if (position_ >= length) position_ = 0;
    if (state_ != State::Playing) appliedGain_ = 0;
    state_ = State::Playing;
}

void AudioSource::Stop() {
    std::lock_guard lock(mixer().mutex);
    state_ = State::Stopped;
    position_ = 0;
}

void AudioSource::Pause() {
    std::lock_guard lock(mixer().mutex);
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    std::lock_guard lock(mixer().mutex);
    if (state_ == State::Paused) {
        state_ = State::Playing;
        appliedGain_ = 0;
    }
}

bool AudioSource::IsPlaying() const {
    std::lock_guard lock(mixer().mutex);
    return state_ == State::Playing;
}

double AudioSource::Time() const {
    return static_cast<double>(TimeSamples()) / AudioClip::SampleRate;
}

void AudioSource::SetTime(double seconds) {
    if (std::isnan(seconds)) seconds = 0;
    SetTimeSamples(std::llround(std::clamp(seconds, 0.0, 1e9) * AudioClip::SampleRate));
}

int64_t AudioSource::TimeSamples() const {
    std::lock_guard lock(mixer().mutex);
    return position_;
}

void AudioSource::SetTimeSamples(int64_t samples) {
    std::lock_guard lock(mixer().mutex);
    int64_t length = clip_ ? clip_->LengthSamples() : 0;
    position_ = std::clamp<int64_t>(samples, 0, length);
}

void AudioSource::SetLoopRegion(double start, double end) {
    auto toSamples = [](double seconds) {
        return std::isnan(seconds) ? int64_t{0}
                                   : std::llround(std::clamp(seconds, 0.0, 1e9) * AudioClip::SampleRate);
    };
    std::lock_guard lock(mixer().mutex);
    int64_t length = clip_ ? clip_->LengthSamples() : 0;
    regionStart_ = std::min<int64_t>(toSamples(start), length);
    regionEnd_ = std::min<int64_t>(toSamples(end), length);
}

void AudioSource::ClearLoopRegion() {
    std::lock_guard lock(mixer().mutex);
    regionStart_ = regionEnd_ = 0;
}

int64_t AudioSource::LoopCount() const {
    std::lock_guard lock(mixer().mutex);
    return loopCount_;
}

// --- Audio

void Audio::Init(bool headless) {
    auto& m = mixer();
    m.pendingFrames = 0;
    if (headless || m.device) return;
    std::string error;
    // About 11 ms a pull: short enough for the beat, long enough for slow machines.
    if (!platform::OpenAudioDevice(AudioClip::SampleRate, AudioClip::Channels, 512, deviceCallback, error)) {
        Log("audio: " + error + "; sounds are silent");
        return;
    }
    m.device = true;
    platform::PauseAudioDevice(m.pausedAll);
}

void Audio::Advance(double seconds) {
    auto& m = mixer();
    if (m.device || !(seconds > 0)) return;
    m.pendingFrames += seconds * AudioClip::SampleRate;
    // A frame time such as 1/60 s is 800 frames up to rounding error: do not lose one to it.
    auto frames = static_cast<int64_t>(std::floor(m.pendingFrames + 1e-6));
    m.pendingFrames = std::max(0.0, m.pendingFrames - static_cast<double>(frames));
    static std::array<float, 2048 * AudioClip::Channels> scratch;
    while (frames > 0) {
        int chunk = static_cast<int>(std::min<int64_t>(frames, 2048));
        Mix(scratch.data(), chunk);
        frames -= chunk;
    }
}

void Audio::Shutdown() {
    auto& m = mixer();
    if (m.device) {
        platform::CloseAudioDevice();
        m.device = false;
    }
    std::lock_guard lock(m.mutex);
    m.sources.clear();
    m.pausedAll = false;
    m.pendingFrames = 0;
    AudioClip::ClearCache();
}

bool Audio::HasDevice() {
    return mixer().device;
}

AudioSource* Audio::CreateSource() {
    auto& m = mixer();
    std::lock_guard lock(m.mutex);
    m.sources.push_back(std::make_unique<AudioSource>());
    return m.sources.back().get();
}

void Audio::DestroySource(AudioSource* source) {
    auto& m = mixer();
    std::unique_ptr<AudioSource> doomed; // released after the lock, off the device thread's path
    std::lock_guard lock(m.mutex);
    auto found = std::find_if(m.sources.begin(), m.sources.end(),
                              [source](const auto& owned) { return owned.get() == source; });
    if (found == m.sources.end()) return;
    doomed = std::move(*found);
    m.sources.erase(found);
}

void Audio::PauseAll() {
    auto& m = mixer();
    {
        std::lock_guard lock(m.mutex);
        m.pausedAll = true;
    }
    if (m.device) platform::PauseAudioDevice(true);
}

void Audio::ResumeAll() {
    auto& m = mixer();
    {
        std::lock_guard lock(m.mutex);
        m.pausedAll = false;
    }
    if (m.device) platform::PauseAudioDevice(false);
}

bool Audio::IsPausedAll() {
    std::lock_guard lock(mixer().mutex);
    return mixer().pausedAll;
}

// Runs on the device thread: no logging, only the lock the main thread holds briefly; nothing is
// allocated but what a recording needs when first decoded.
void Audio::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
    auto& m = mixer();
    std::lock_guard lock(m.mutex);
    if (m.pausedAll) return;
    for (auto& owned : m.sources) {
        AudioSource& source = *owned;
        if (source.state_ != AudioSource::State::Playing) continue;
        int64_t length = source.clip_ ? source.clip_->LengthSamples() : 0;
        if (length == 0) {
            source.state_ = AudioSource::State::Stopped;
            continue;
        }
        const AudioClip& clip = *source.clip_;
        float target = source.mute_ ? 0.0f : source.volume_;
        float gain = source.appliedGain_;
        float step = (target - gain) / gainRampFrames;
        int done = 0;
        while (done < frames) {
            bool inRegion = source.regionEnd_ > source.regionStart_ && source.position_ < source.regionEnd_;
            int64_t limit = inRegion ? source.regionEnd_ : length;
            auto run = static_cast<int>(std::min<int64_t>(frames - done, limit - source.position_));
            // A streamed clip gives its frames a block at a time; a damaged stretch gives none and
            // is silent while the time runs on.
            int64_t available = 0;
            const int16_t* in = clip.FramesAt(source.position_, available);
            if (in) run = static_cast<int>(std::min<int64_t>(run, available));
            float* to = out + 2 * done;
            int audible = in ? run : 0;
            int i = 0;
            for (; i < audible && gain != target; ++i) {
                gain = (std::abs(target - gain) <= std::abs(step)) ? target : gain + step;
                to[2 * i] += static_cast<float>(in[2 * i]) * pcmScale * gain;
                to[2 * i + 1] += static_cast<float>(in[2 * i + 1]) * pcmScale * gain;
            }
            if (gain != 0.0f) {
                float scaled = gain * pcmScale;
                for (; i < audible; ++i) {
                    to[2 * i] += static_cast<float>(in[2 * i]) * scaled;
                    to[2 * i + 1] += static_cast<float>(in[2 * i + 1]) * scaled;
                }
            }
            done += run;
            source.position_ += run;
            if (source.position_ < limit) continue;
            if (inRegion) {
                source.position_ = source.regionStart_;
                ++source.loopCount_;
            } else if (source.loop_) {
                source.position_ = 0;
                ++source.loopCount_;
            } else {
                source.state_ = AudioSource::State::Stopped;
                break;
            }
        }
        source.appliedGain_ = gain;
    }
    for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(frames) * 2; ++i)
        out[i] = softClip(out[i]);
}

} // namespace engine

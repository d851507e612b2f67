#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Log.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct ClipCache {
    std::mutex mutex;
    std::map<std::string, AudioClipRef, std::less<>> clips;
};

ClipCache& cache() {
    static ClipCache instance;
    return instance;
}

int16_t toPcm(float sample) {
    float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lrint(clamped * 32767.0f));
}

class VorbisFile {
public:
    explicit VorbisFile(const std::string& path) { open_ = ov_fopen(path.c_str(), &file_) == 0; }
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    bool IsOpen() const { return open_; }
    OggVorbis_File* Get() { return &file_; }

private:
    OggVorbis_File file_{};
    bool open_ = false;
};

// Decodes frames from the file's current position into out, which holds `count` frames; calls
// progress(frames done) after each block. Returns the frames decoded.
template <typename Progress>
int64_t decodeStereo(OggVorbis_File* file, int64_t count, int16_t* out, Progress progress) {
    int64_t done = 0;
    int section = 0;
    int holes = 0;
    while (done < count) {
        float** channels = nullptr;
        long want = static_cast<long>(std::min<int64_t>(count - done, 4096));
        long got = ov_read_float(file, &channels, want, &section);
        if (got < 0) {
            if (++holes > 64) break; // damaged beyond repair: the rest stays silent
            continue;                // a damaged packet: vorbisfile skips it
        }
        if (got == 0) break;
        for (long i = 0; i < got; ++i) {
            out[2 * (done + i)] = toPcm(channels[0][i]);
            out[2 * (done + i) + 1] = toPcm(channels[1][i]);
        }
        done += got;
        progress(done);
    }
    return done;
}

// Reads any channel count and rate into stereo 48 kHz; mono is duplicated, other rates are
// resampled linearly. Our own recordings are all stereo 48 kHz and take the fast path.
bool decodeGeneric(OggVorbis_File* file, std::vector<int16_t>& out) {
    vorbis_info* info = ov_info(file, -1);
    if (!info || info->channels < 1) return false;
    std::vector<float> left, right;
    int section = 0;
    for (;;) {
        float** channels = nullptr;
        long got = ov_read_float(file, &channels, 4096, &section);
        if (got < 0) continue;
        if (got == 0) break;
        int count = ov_info(file, section)->channels;
        for (long i = 0; i < got; ++i) {
            left.push_back(channels[0][i]);
            right.push_back(channels[count > 1 ? 1 : 0][i]);
        }
    }
    if (left.empty()) return true;
    double step = static_cast<double>(info->rate) / AudioClip::SampleRate;
    auto frames = static_cast<int64_t>(std::floor(static_cast<double>(left.size()) / step));
    out.resize(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        double at = static_cast<double>(i) * step;
        auto index = static_cast<size_t>(at);
        size_t next = std::min(index + 1, left.size() - 1);
        auto t = static_cast<float>(at - static_cast<double>(index));
        out[2 * i] = toPcm(left[index] + (left[next] - left[index]) * t);
        out[2 * i + 1] = toPcm(right[index] + (right[next] - right[index]) * t);
    }
    return true;
}

// Recordings longer than this decode in the background; shorter ones (every short sound) at once.
constexpr int64_t backgroundFrames = 10 * AudioClip::SampleRate;

} // namespace

// Fills a streaming clip from its file on a thread of its own, from the start on.
struct AudioClipDecoder {
    static AudioClipRef Load(const std::string& resource, const std::string& path, bool& ok) {
        ok = false;
        auto file = std::make_unique<VorbisFile>(path);
        if (!file->IsOpen()) return nullptr;
        vorbis_info* info = ov_info(file->Get(), -1);
        int64_t total = ov_pcm_total(file->Get(), -1);
        bool simple = info && info->channels == 2 && info->rate == AudioClip::SampleRate &&
                      ov_streams(file->Get()) == 1 && total >= 0;
        ok = true;
        if (!simple) {
            std::vector<int16_t> samples;
            ok = decodeGeneric(file->Get(), samples);
            return std::make_shared<const AudioClip>(resource, std::move(samples));
        }
        if (total <= backgroundFrames) {
            std::vector<int16_t> samples(static_cast<size_t>(total) * 2, 0);
            decodeStereo(file->Get(), total, samples.data(), [](int64_t) {});
            return std::make_shared<const AudioClip>(resource, std::move(samples));
        }
        auto clip = std::shared_ptr<AudioClip>(new AudioClip(AudioClip::Streaming{}, resource, total));
        // The thread owns the file and shares the clip, so either may outlive the cache.
        std::thread([clip, file = std::move(file), total] {
            constexpr int64_t publishEvery = AudioClip::SampleRate / 4;
            int64_t published = 0;
            int16_t* out = clip->streamed_.get();
            int64_t done = decodeStereo(file->Get(), total, out, [&](int64_t decoded) {
                if (decoded - published < publishEvery) return;
                clip->ready_.store(decoded, std::memory_order_release);
                published = decoded;
            });
            std::fill(out + 2 * done, out + 2 * total, int16_t{0}); // what a damaged file lacks is silence
            clip->markReady(total);
        }).detach();
        return clip;
    }
};

AudioClip::AudioClip(std::string name, std::vector<int16_t> stereo)
    : name_(std::move(name)), samples_(std::move(stereo)) {
    if (samples_.size() % Channels != 0) samples_.pop_back();
    frames_ = static_cast<int64_t>(samples_.size() / Channels);
    data_ = samples_.data();
    ready_.store(frames_, std::memory_order_release);
}

AudioClip::AudioClip(Streaming, std::string name, int64_t frames)
    : name_(std::move(name)), streamed_(new int16_t[static_cast<size_t>(frames) * Channels]),
      frames_(frames) {
    data_ = streamed_.get();
}

void AudioClip::markReady(int64_t frames) {
    {
        std::lock_guard lock(mutex_);
        ready_.store(frames, std::memory_order_release);
    }
    decodedAll_.notify_all();
}

std::span<const int16_t> AudioClip::Samples() const {
    if (ReadySamples() < frames_) {
        std::unique_lock lock(mutex_);
        decodedAll_.wait(lock, [this] { return ReadySamples() >= frames_; });
    }
    return {data_, static_cast<size_t>(frames_) * Channels};
}

AudioClipRef AudioClip::Load(std::string_view resource) {
    auto& all = cache();
    {
        std::lock_guard lock(all.mutex);
        if (auto found = all.clips.find(resource); found != all.clips.end()) return found->second;
    }
    std::string path = AssetPath(resource, ".ogg");
    bool ok = false;
    AudioClipRef clip = AudioClipDecoder::Load(std::string(resource), path, ok);
    if (!ok || !clip) {
        Log("audio clip not found or unreadable: " + path + " (playing silence instead)");
        clip = std::make_shared<const AudioClip>(std::string(resource), std::vector<int16_t>{});
    }
    std::lock_guard lock(all.mutex);
    return all.clips.emplace(std::string(resource), std::move(clip)).first->second;
}

AudioClipRef AudioClip::FromSamples(std::string name, std::span<const float> stereo) {
    std::vector<int16_t> samples(stereo.size());
    std::transform(stereo.begin(), stereo.end(), samples.begin(), toPcm);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

size_t AudioClip::CachedBytes() {
    auto& all = cache();
    std::lock_guard lock(all.mutex);
    size_t bytes = 0;
    for (const auto& [name, clip] : all.clips)
        bytes += static_cast<size_t>(clip->frames_) * Channels * sizeof(int16_t);
    return bytes;
}

void AudioClip::ClearCache() {
    auto& all = cache();
    std::lock_guard lock(all.mutex);
    all.clips.clear();
}

} // namespace engine

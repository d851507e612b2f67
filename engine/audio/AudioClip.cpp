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

// Decodes frames [first, first + count) of a stereo 48 kHz file into out, which holds count frames.
bool decodeRange(const std::string& path, int64_t first, int64_t count, int16_t* out) {
    VorbisFile file(path);
    if (!file.IsOpen()) return false;
    if (first > 0 && ov_pcm_seek(file.Get(), first) != 0) return false;
    int64_t done = 0;
    int section = 0;
    while (done < count) {
        float** channels = nullptr;
        long want = static_cast<long>(std::min<int64_t>(count - done, 4096));
        long got = ov_read_float(file.Get(), &channels, want, &section);
        if (got < 0) continue; // a damaged packet: vorbisfile skips it
        if (got == 0) break;
        for (long i = 0; i < got; ++i) {
            out[2 * (done + i)] = toPcm(channels[0][i]);
            out[2 * (done + i) + 1] = toPcm(channels[1][i]);
        }
        done += got;
    }
    return done == count;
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

// Long tracks decode in parallel: each thread opens the file, seeks (sample-exact) to its share and
// decodes it, so a five-minute track loads in a fraction of a second.
bool decodeFile(const std::string& path, std::vector<int16_t>& out) {
    VorbisFile file(path);
    if (!file.IsOpen()) return false;
    vorbis_info* info = ov_info(file.Get(), -1);
    int64_t total = ov_pcm_total(file.Get(), -1);
    bool simple = info && info->channels == 2 && info->rate == AudioClip::SampleRate &&
                  ov_streams(file.Get()) == 1 && total >= 0;
    if (!simple) return decodeGeneric(file.Get(), out);

    out.assign(static_cast<size_t>(total) * 2, 0);
    constexpr int64_t framesPerThread = 30 * AudioClip::SampleRate;
    int64_t parts = std::clamp<int64_t>(total / framesPerThread, 1,
                                        std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    if (parts == 1) return decodeRange(path, 0, total, out.data());
    std::vector<std::thread> threads;
    std::vector<char> ok(static_cast<size_t>(parts), 0);
    for (int64_t p = 0; p < parts; ++p) {
        int64_t first = total * p / parts;
        int64_t last = total * (p + 1) / parts;
        threads.emplace_back([&, p, first, last] {
            ok[static_cast<size_t>(p)] = decodeRange(path, first, last - first, out.data() + 2 * first);
        });
    }
    for (auto& thread : threads)
        thread.join();
    return std::all_of(ok.begin(), ok.end(), [](char good) { return good != 0; });
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> stereo)
    : name_(std::move(name)), samples_(std::move(stereo)) {
    if (samples_.size() % Channels != 0) samples_.pop_back();
}

AudioClipRef AudioClip::Load(std::string_view resource) {
    auto& all = cache();
    {
        std::lock_guard lock(all.mutex);
        if (auto found = all.clips.find(resource); found != all.clips.end()) return found->second;
    }
    std::string path = AssetPath(resource, ".ogg");
    std::vector<int16_t> samples;
    if (!decodeFile(path, samples)) {
        Log("audio clip not found or unreadable: " + path + " (playing silence instead)");
        samples.clear();
    }
    auto clip = std::make_shared<const AudioClip>(std::string(resource), std::move(samples));
    std::lock_guard lock(all.mutex);
    return all.clips.emplace(std::string(resource), std::move(clip)).first->second;
}

AudioClipRef AudioClip::FromSamples(std::string name, std::span<const float> stereo) {
    std::vector<int16_t> samples(stereo.size());
    std::transform(stereo.begin(), stereo.end(), samples.begin(), toPcm);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

void AudioClip::ClearCache() {
    auto& all = cache();
    std::lock_guard lock(all.mutex);
    all.clips.clear();
}

} // namespace engine

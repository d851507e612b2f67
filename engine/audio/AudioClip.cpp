#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Log.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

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

// Recordings longer than this stream from their file; shorter ones (every sound) decode whole.
constexpr int64_t streamedFrames = 10 * AudioClip::SampleRate;
// A streamed clip keeps this many blocks of this many frames decoded (about 1.4 s, 256 KB).
constexpr int64_t blockFrames = 8192;
constexpr int blockSlots = 8;

} // namespace

struct AudioClip::Stream {
    std::string path;
    std::mutex mutex;
    std::unique_ptr<VorbisFile> file; // open while the clip still reads from it
    bool whole = false;               // a short clip: decoded in one go on first use
    int64_t decoderAt = -1;           // the frame the file reads next; -1 when unknown
    struct Slot {
        int64_t block = -1;
        uint64_t lastUse = 0;
        int64_t frames = 0;
        std::unique_ptr<int16_t[]> pcm;
    };
    std::array<Slot, blockSlots> slots;
    uint64_t uses = 0;
    size_t decodedBytes = 0;

    // The frames of `block`, decoded into the slot used longest ago unless one holds them.
    Slot& blockAt(int64_t block, int64_t totalFrames) {
        Slot* oldest = &slots[0];
        for (Slot& slot : slots) {
            if (slot.block == block) {
                slot.lastUse = ++uses;
                return slot;
            }
            if (slot.lastUse < oldest->lastUse) oldest = &slot;
        }
        Slot& slot = *oldest;
        if (!slot.pcm) {
            slot.pcm.reset(new int16_t[blockFrames * AudioClip::Channels]);
            decodedBytes += blockFrames * AudioClip::Channels * sizeof(int16_t);
        }
        int64_t start = block * blockFrames, want = std::min(blockFrames, totalFrames - start);
        int64_t done = 0;
        // Playing on needs no seek; a jump back (a loop, a new segment) seeks to the exact frame.
        if (decoderAt == start || ov_pcm_seek(file->Get(), start) == 0)
            done = decodeStereo(file->Get(), want, slot.pcm.get(), [](int64_t) {});
        // What a damaged file lacks is silence.
        std::fill(slot.pcm.get() + 2 * done, slot.pcm.get() + 2 * want, int16_t{0});
        decoderAt = done == want ? start + want : -1;
        slot.block = block;
        slot.frames = want;
        slot.lastUse = ++uses;
        return slot;
    }
};

// Opens a recording and learns its length; the samples are read when first played.
struct AudioClipFile {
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
        auto stream = std::make_unique<AudioClip::Stream>();
        stream->path = path;
        stream->whole = total <= streamedFrames;
        stream->decoderAt = 0;
        stream->file = std::move(file);
        return std::shared_ptr<const AudioClip>(new AudioClip(resource, total, std::move(stream)));
    }
};

AudioClip::AudioClip(std::string name, std::vector<int16_t> stereo)
    : name_(std::move(name)), samples_(std::move(stereo)) {
    if (samples_.size() % Channels != 0) samples_.pop_back();
    frames_ = static_cast<int64_t>(samples_.size() / Channels);
}

AudioClip::AudioClip(std::string name, int64_t frames, std::unique_ptr<Stream> stream)
    : name_(std::move(name)), frames_(frames), stream_(std::move(stream)) {}

AudioClip::~AudioClip() = default;

const int16_t* AudioClip::FramesAt(int64_t position, int64_t& count) const {
    count = 0;
    if (position < 0 || position >= frames_) return nullptr;
    if (stream_) {
        std::lock_guard lock(stream_->mutex);
        if (!stream_->whole) {
            Stream::Slot& slot = stream_->blockAt(position / blockFrames, frames_);
            int64_t offset = position - slot.block * blockFrames;
            count = slot.frames - offset;
            return slot.pcm.get() + 2 * offset;
        }
        if (stream_->file) {
            samples_.assign(static_cast<size_t>(frames_) * Channels, 0);
            decodeStereo(stream_->file->Get(), frames_, samples_.data(), [](int64_t) {});
            stream_->file.reset(); // decoded: the file and its decoder are not needed again
        }
    }
    count = frames_ - position;
    return samples_.data() + 2 * position;
}

std::vector<int16_t> AudioClip::Samples() const {
    if (!stream_ || stream_->whole) {
        int64_t count = 0;
        FramesAt(0, count);
        return samples_;
    }
    std::vector<int16_t> all(static_cast<size_t>(frames_) * Channels, 0);
    VorbisFile file(stream_->path);
    if (file.IsOpen()) decodeStereo(file.Get(), frames_, all.data(), [](int64_t) {});
    return all;
}

size_t AudioClip::DecodedBytes() const {
    if (!stream_) return samples_.capacity() * sizeof(int16_t);
    std::lock_guard lock(stream_->mutex);
    return stream_->whole ? samples_.capacity() * sizeof(int16_t) : stream_->decodedBytes;
}

AudioClipRef AudioClip::Load(std::string_view resource) {
    auto& all = cache();
    {
        std::lock_guard lock(all.mutex);
        if (auto found = all.clips.find(resource); found != all.clips.end()) return found->second;
    }
    std::string path = AssetPath(resource, ".ogg");
    bool ok = false;
    AudioClipRef clip = AudioClipFile::Load(std::string(resource), path, ok);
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
        bytes += clip->DecodedBytes();
    return bytes;
}

void AudioClip::ClearCache() {
    auto& all = cache();
    std::lock_guard lock(all.mutex);
    all.clips.clear();
}

} // namespace engine

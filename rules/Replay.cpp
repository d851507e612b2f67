/*
 * Packs the frames of a game into short text and reads them back. ReplayWriter gathers the moves
 * of one frame at a time, folds a frame equal to the one before into a repeat count, and turns its
 * bytes into base64 in Finish. ReadReplay undoes these steps in the same order and gives nothing
 * at the first byte that does not fit, so writer and reader must change together. ReplayDigest
 * works on the decoded frames, which keeps it independent of how repeats were grouped.
 */
#include "rules/Replay.h"

#include <array>
#include <bit>
#include <cstring>

namespace rules {

namespace {

constexpr std::uint8_t kVersion = 1;
// The top bit tells a repeat token from a frame token; the seven bits below hold the copies minus
// one, so 0xFF means 128 copies.
constexpr std::uint8_t kRepeat = 0x80;
constexpr int kMostRepeats = 128;
// In a frame token bit 6 is the pause and the low six bits are the move count: a paused frame with
// 3 moves is 0x43.
constexpr std::uint8_t kPausedBit = 0x40;
constexpr std::size_t kMostMoves = 0x3F;
// The writer cuts a longer type to this length, while the reader refuses one.
constexpr std::size_t kLongestGameType = 32;

// Low byte first whatever the machine's own byte order; U32 reads it back the same way.
void putU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Reads forward through bytes it does not own, which must outlive it. A read that runs short
// returns false, and the caller is expected to give up then, as U32 may already have used some
// bytes.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool Byte(std::uint8_t& out) {
        if (at_ >= bytes_.size()) return false;
        out = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool U32(std::uint32_t& out) {
        out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            out |= static_cast<std::uint32_t>(b) << shift;
        }
        return true;
    }
    bool Text(std::size_t length, std::string& out) {
        // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + length could.
        if (bytes_.size() - at_ < length) return false;
        out.assign(bytes_.substr(at_, length));
        at_ += length;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

// Writes the header in the order in which ReadReplay takes it apart; the type's length goes before
// its characters because nothing marks their end.
ReplayWriter::ReplayWriter(const ReplaySettings& settings) {
    bytes_.push_back(static_cast<char>(kVersion));
    putU32(bytes_, settings.seed);
    bytes_.push_back(static_cast<char>(settings.difficulty));
    const std::string_view type = std::string_view(settings.gameType).substr(0, kLongestGameType);
    bytes_.push_back(static_cast<char>(type.size()));
    bytes_.append(type);
    putU32(bytes_, std::bit_cast<std::uint32_t>(settings.frameSeconds));
}

void ReplayWriter::BeginFrame(bool paused) {
    if (open_) EndFrame();
    current_.paused = paused;
    current_.moves.clear();
    open_ = true;
}

void ReplayWriter::EndFrame() {
    if (!open_) return;
    open_ = false;
    ++frames_;
    // A frame with more moves than a token holds is cut: no control makes that many in a frame.
    if (current_.moves.size() > kMostMoves) current_.moves.resize(kMostMoves);
    // The first frame is always written out: previous_ starts as an empty, unpaused frame, and a
    // match with it would give a repeat token with no frame before it, which ReadReplay refuses.
    if (frames_ > 1 && current_ == previous_) {
        // 300 equal frames become one frame token, two full repeats of 128 (0xFF each) and, at the
        // next flush, 43 more as 0xAA.
        if (++repeats_ == kMostRepeats) flushRepeats();
        return;
    }
    // Waiting repeats belong to the previous frame, so they must be written before the new one.
    flushRepeats();
    writeFrame(current_);
    // The swap avoids copying the moves; what lands in current_ is stale until BeginFrame clears
    // it.
    std::swap(previous_, current_);
}

void ReplayWriter::flushRepeats() {
    if (repeats_ == 0) return;
    bytes_.push_back(static_cast<char>(kRepeat | (repeats_ - 1)));
    repeats_ = 0;
}

void ReplayWriter::writeFrame(const ReplayFrame& frame) {
    bytes_.push_back(static_cast<char>((frame.paused ? kPausedBit : 0) | frame.moves.size()));
    // The earlier move takes the low half of the byte: moves 0, 5, 8 give 0x50, 0x08. An odd last
    // move leaves the high half zero.
    for (std::size_t k = 0; k < frame.moves.size(); k += 2) {
        std::uint8_t pair = static_cast<std::uint8_t>(frame.moves[k]);
        if (k + 1 < frame.moves.size()) pair |= static_cast<std::uint8_t>(frame.moves[k + 1]) << 4;
        bytes_.push_back(static_cast<char>(pair));
    }
}

std::string ReplayWriter::Finish() {
    // Closing the frame can add one more repeat, so it comes before the flush.
    EndFrame();
    flushRepeats();
    return Base64Encode(bytes_);
}

std::optional<Replay> ReadReplay(std::string_view text) {
    const std::optional<std::string> bytes = Base64Decode(text);
    if (!bytes) return std::nullopt;
    ByteReader in(*bytes);
    Replay replay;
    std::uint8_t version = 0, difficulty = 0, typeLength = 0;
    std::uint32_t frameBits = 0;
    if (!in.Byte(version) || version != kVersion || !in.U32(replay.settings.seed) || !in.Byte(difficulty) ||
        !in.Byte(typeLength) || typeLength > kLongestGameType ||
        !in.Text(typeLength, replay.settings.gameType) || !in.U32(frameBits))
        return std::nullopt;
    replay.settings.difficulty = difficulty;
    // The bits may form a NaN, which fails both comparisons; the negated test below therefore
    // refuses it too.
    replay.settings.frameSeconds = std::bit_cast<float>(frameBits);
    // Only a frame length a game can run at: between a thousandth and a tenth of a second.
    if (!(replay.settings.frameSeconds >= 0.001f && replay.settings.frameSeconds <= 0.1f))
        return std::nullopt;
    std::uint8_t token = 0;
    while (in.Byte(token)) {
        if (token & kRepeat) {
            if (replay.frames.empty()) return std::nullopt;
            // Copied by value, since push_back may move the vector's storage. The copies share one
            // span of moves, so repeats add nothing to replay.moves.
            const Replay::Frame last = replay.frames.back();
            const int copies = (token & 0x7F) + 1;
            for (int k = 0; k < copies; ++k)
                replay.frames.push_back(last);
        } else {
            Replay::Frame frame;
            frame.paused = (token & kPausedBit) != 0;
            // An index rather than a pointer, so it stays valid as moves grows.
            frame.first = static_cast<std::uint32_t>(replay.moves.size());
            frame.count = token & kMostMoves;
            for (std::uint32_t k = 0; k < frame.count; k += 2) {
                std::uint8_t pair = 0;
                if (!in.Byte(pair)) return std::nullopt;
                const int low = pair & 0x0F, high = pair >> 4;
                // The high half is checked only when it holds a move; in the last byte of an odd
                // count it is ignored.
                if (low >= kPairMoveCount || (k + 1 < frame.count && high >= kPairMoveCount))
                    return std::nullopt;
                replay.moves.push_back(static_cast<PairMove>(low));
                if (k + 1 < frame.count) replay.moves.push_back(static_cast<PairMove>(high));
            }
            replay.frames.push_back(frame);
        }
        // Checked after each token, because one byte can add 128 frames: a small text could
        // otherwise grow into a huge list.
        if (static_cast<long long>(replay.frames.size()) > kMaxReplayFrames) return std::nullopt;
    }
    return replay;
}

std::string WriteReplay(const Replay& replay) {
    ReplayWriter writer(replay.settings);
    for (const Replay::Frame& frame : replay.frames) {
        writer.BeginFrame(frame.paused);
        for (std::uint32_t k = 0; k < frame.count; ++k)
            writer.Move(replay.moves[frame.first + k]);
        writer.EndFrame();
    }
    return writer.Finish();
}

std::uint64_t ReplayDigest(const Replay& replay) {
    std::uint64_t hash = 14695981039346656037ULL;
    // Mixes in the FNV-1a manner, xor and then multiply, with each value fed as eight bytes from
    // the low end so the result does not depend on byte order.
    auto mix = [&hash](std::uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            hash ^= (value >> shift) & 0xFF;
            hash *= 1099511628211ULL;
        }
    };
    mix(replay.settings.seed);
    mix(static_cast<std::uint64_t>(replay.settings.difficulty));
    for (char c : replay.settings.gameType)
        mix(static_cast<std::uint8_t>(c));
    mix(std::bit_cast<std::uint32_t>(replay.settings.frameSeconds));
    for (const Replay::Frame& frame : replay.frames) {
        // The count goes in ahead of the moves, so shifting a move to the next frame changes what
        // is hashed. A paused frame with 3 moves gives 7.
        mix(static_cast<std::uint64_t>(frame.count) << 1 | (frame.paused ? 1 : 0));
        for (std::uint32_t k = 0; k < frame.count; ++k)
            mix(static_cast<std::uint64_t>(replay.moves[frame.first + k]));
    }
    return hash;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t k = 0;
    for (; k + 2 < bytes.size(); k += 3) {
        // Each char passes through an unsigned byte first; a negative one would otherwise spread
        // its sign over the other bits.
        const std::uint32_t v = static_cast<std::uint8_t>(bytes[k]) << 16 |
                                static_cast<std::uint8_t>(bytes[k + 1]) << 8 |
                                static_cast<std::uint8_t>(bytes[k + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kAlphabet[(v >> shift) & 0x3F]);
    }
    const std::size_t left = bytes.size() - k;
    // One byte left gives two digits and two '=', two bytes give three digits and one '='. The
    // single byte "M" becomes "TQ==".
    if (left > 0) {
        std::uint32_t v = static_cast<std::uint8_t>(bytes[k]) << 16;
        if (left == 2) v |= static_cast<std::uint8_t>(bytes[k + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 0x3F]);
        out.push_back(kAlphabet[(v >> 12) & 0x3F]);
        out.push_back(left == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value;
    value.fill(-1);
    for (int k = 0; k < 64; ++k)
        value[static_cast<std::uint8_t>(kAlphabet[k])] = k;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t k = 0; k < text.size(); k += 4) {
        const bool last = k + 4 == text.size();
        // Padding counts only in the last group; an '=' anywhere else has no digit value and fails
        // the lookup below.
        const int pad = last ? (text[k + 3] == '=') + (text[k + 2] == '=') : 0;
        // Refuses a group such as "AB=C", where a digit follows the padding.
        if (pad == 1 && text[k + 2] == '=') return std::nullopt;
        std::uint32_t v = 0;
        for (int j = 0; j < 4 - pad; ++j) {
            const int digit = value[static_cast<std::uint8_t>(text[k + static_cast<std::size_t>(j)])];
            if (digit < 0) return std::nullopt;
            v |= static_cast<std::uint32_t>(digit) << (18 - 6 * j);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

} // namespace rules

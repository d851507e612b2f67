#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// What the pair control did in a frame, after the control schemes: a key, a touch, the mouse and
// a gamepad all come down to these.
enum class PairMove : std::uint8_t {
    Left,
    Right,
    LeftHold,
    RightHold,
    RotateCCW,
    RotateCW,
    SoftDropOn,
    SoftDropOff,
    HardDrop,
    Pause, // the pause was switched from the controls in the middle of the frame
};
inline constexpr int kPairMoveCount = 10;

// How a game was set up: the element draw's seed, the difficulty, the game type and the length of
// a frame (its float's bits are kept, so the replay steps exactly as the game did).
struct ReplaySettings {
    std::uint32_t seed = 0;
    int difficulty = 2;
    std::string gameType = "STANDARD";
    float frameSeconds = 1.0f / 60.0f;
};

// One frame of a replay: whether the game was paused as it began, and the moves in their order.
struct ReplayFrame {
    bool paused = false;
    std::vector<PairMove> moves;
    bool operator==(const ReplayFrame&) const = default;
};

// Writes a game's frames as they are played. The bytes: a version, the settings, then one token
// per frame (paused flag and move count, the moves two to a byte) or one token repeating the
// previous frame up to 128 times; a frame of nothing costs a byte per 128 frames.
class ReplayWriter {
public:
    explicit ReplayWriter(const ReplaySettings& settings);
    void Move(PairMove move) { current_.moves.push_back(move); }
    // The frame that is being played began paused.
    void BeginFrame(bool paused);
    void EndFrame();
    // The replay as text (base64 of its bytes), closing an open frame.
    std::string Finish();
    long long Frames() const { return frames_; }

private:
    void flushRepeats();
    void writeFrame(const ReplayFrame& frame);

    std::string bytes_;
    ReplayFrame current_;
    ReplayFrame previous_;
    bool open_ = false;
    int repeats_ = 0;
    long long frames_ = 0;
};

// A replay read back: its settings and every frame, each a span of the moves in `moves`. Empty
// when the text is not a replay.
struct Replay {
    struct Frame {
        bool paused = false;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    ReplaySettings settings;
    std::vector<PairMove> moves;
    std::vector<Frame> frames;
};
std::optional<Replay> ReadReplay(std::string_view text);

// A replay written back as text, as the game would have written it.
std::string WriteReplay(const Replay& replay);

// A digest of a replay's seed, settings and frames: two replays of the same game give the same
// digest however their bytes were written.
std::uint64_t ReplayDigest(const Replay& replay);

// The longest replay read: a day of frames at 60 a second.
inline constexpr long long kMaxReplayFrames = 24LL * 3600 * 60;

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace rules

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::canvas {

// Marks drawn on the character before them (accents, Hebrew points, Arabic vowels) and
// characters that draw nothing (joiners, variation selectors): neither moves the pen.
bool IsCombiningMark(uint32_t codepoint);
bool IsInvisibleFormat(uint32_t codepoint);

// Hebrew, Arabic and the other scripts written from right to left.
bool IsRightToLeft(uint32_t codepoint);

// The order in which one line's characters are drawn from left to right: a small form of the
// bidirectional algorithm without explicit embeddings. The line runs right to left when the
// text it belongs to starts (at its first strong character) right to left; neutrals between two runs of one
// direction take it, others the line's; numbers keep their digits left to right; a mark stays after its base.
struct VisualLine {
    std::vector<size_t> order;     // logical indices in drawing order
    std::vector<bool> rightToLeft; // per logical index: drawn within a right-to-left run
    bool lineRightToLeft = false;
};
enum class Direction { Auto, LeftToRight, RightToLeft };
VisualLine VisualOrder(const std::vector<uint32_t>& codepoints, Direction direction = Direction::Auto);
// The direction of the first strong character (left to right when there is none).
Direction FirstStrongDirection(const std::vector<uint32_t>& codepoints);

// The mirrored bracket a right-to-left run draws, or the code point itself.
uint32_t Mirrored(uint32_t codepoint);

} // namespace engine::canvas

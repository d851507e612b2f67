/*
 * Turns one line of code points, held in reading order, into the order in which they are drawn
 * from left to right. Each code point is first put in a class by range tests. VisualOrder then
 * settles marks, digits and neutrals from what stands around them, in that order, gives every code
 * point a level and reverses the runs level by level. The functions keep nothing between calls, so
 * they can be called in any order.
 */
#include "engine/canvas/Bidi.h"

#include <algorithm>

namespace engine::canvas {
namespace {

enum class Kind { Left, Right, Number, Neutral, Mark };

// Both ends belong to the range, so in(c, 0x05C1, 0x05C2) covers two code points.
bool in(uint32_t c, uint32_t first, uint32_t last) {
    return c >= first && c <= last;
}

// Below 0x80 everything but the letters is neutral, digits included, so kindOf has to look for
// digits before it asks here.
bool isNeutral(uint32_t c) {
    if (c < 0x80) return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return in(c, 0x80, 0xBF) || c == 0xD7 || c == 0xF7 || in(c, 0x2000, 0x2BFF) || in(c, 0x3000, 0x303F) ||
           in(c, 0xFE30, 0xFE4F) || in(c, 0xFF00, 0xFF20) || in(c, 0x1F000, 0x1FAFF);
}

// The order of the tests decides where ranges overlap. 0x064B and 0x0660 both lie in the
// right-to-left range, but the first must come out as a mark and the second as a number, so those
// tests come first.
Kind kindOf(uint32_t c) {
    if (IsCombiningMark(c) || IsInvisibleFormat(c)) return Kind::Mark;
    if (in(c, '0', '9') || in(c, 0x0660, 0x0669) || in(c, 0x06F0, 0x06F9)) return Kind::Number;
    if (IsRightToLeft(c)) return Kind::Right;
    if (isNeutral(c)) return Kind::Neutral;
    return Kind::Left;
}
} // namespace

bool IsCombiningMark(uint32_t c) {
    return in(c, 0x0300, 0x036F) || in(c, 0x0483, 0x0489) || in(c, 0x0591, 0x05BD) || c == 0x05BF ||
           in(c, 0x05C1, 0x05C2) || in(c, 0x05C4, 0x05C5) || c == 0x05C7 || in(c, 0x0610, 0x061A) ||
           in(c, 0x064B, 0x065F) || c == 0x0670 || in(c, 0x06D6, 0x06DC) || in(c, 0x06DF, 0x06E4) ||
           in(c, 0x06E7, 0x06E8) || in(c, 0x06EA, 0x06ED) || in(c, 0x0900, 0x0903) || in(c, 0x093A, 0x094F) ||
           in(c, 0x0E31, 0x0E31) || in(c, 0x0E34, 0x0E3A) || in(c, 0x0E47, 0x0E4E) || in(c, 0x1AB0, 0x1AFF) ||
           in(c, 0x1DC0, 0x1DFF) || in(c, 0x20D0, 0x20FF) || in(c, 0xFE20, 0xFE2F);
}

bool IsInvisibleFormat(uint32_t c) {
    return in(c, 0x200B, 0x200F) || in(c, 0x202A, 0x202E) || in(c, 0x2060, 0x2064) || in(c, 0xFE00, 0xFE0F) ||
           c == 0xFEFF || in(c, 0xE0100, 0xE01EF) || in(c, 0x1F3FB, 0x1F3FF);
}

bool IsRightToLeft(uint32_t c) {
    return in(c, 0x0590, 0x08FF) || in(c, 0xFB1D, 0xFDFF) || in(c, 0xFE70, 0xFEFF) ||
           in(c, 0x10800, 0x10FFF) || in(c, 0x1E800, 0x1EFFF) || c == 0x200F;
}

// The pairs are symmetric: mirroring a bracket twice gives it back.
uint32_t Mirrored(uint32_t c) {
    switch (c) {
    case '(':
        return ')';
    case ')':
        return '(';
    case '[':
        return ']';
    case ']':
        return '[';
    case '{':
        return '}';
    case '}':
        return '{';
    case '<':
        return '>';
    case '>':
        return '<';
    case 0xAB:
        return 0xBB;
    case 0xBB:
        return 0xAB;
    default:
        return c;
    }
}

VisualLine VisualOrder(const std::vector<uint32_t>& text, Direction direction) {
    size_t n = text.size();
    VisualLine line;
    line.order.resize(n);
    line.rightToLeft.assign(n, false);
    std::vector<Kind> kinds(n);
    bool anyRight = false;
    for (size_t i = 0; i < n; ++i) {
        kinds[i] = kindOf(text[i]);
        anyRight = anyRight || kinds[i] == Kind::Right;
    }
    // Starts as the identity, so the early return below already hands back a full order.
    for (size_t i = 0; i < n; ++i)
        line.order[i] = i;
    // Digits, neutrals and marks are passed over here, so "12 " followed by Hebrew still makes a
    // right-to-left line. With no strong character at all the line stays left to right.
    if (direction == Direction::Auto)
        for (Kind k : kinds)
            if (k == Kind::Left || k == Kind::Right) {
                line.lineRightToLeft = k == Kind::Right;
                break;
            }
    if (direction == Direction::RightToLeft) line.lineRightToLeft = true;
    if (!anyRight && !line.lineRightToLeft) return line; // the common case: nothing to reorder
    int base = line.lineRightToLeft ? 1 : 0;
    // A mark takes the kind of its base.
    for (size_t i = 0; i < n; ++i)
        if (kinds[i] == Kind::Mark) kinds[i] = i ? kinds[i - 1] : Kind::Neutral;
    // Digits after left-to-right text (or at the start of a left-to-right line) count as it.
    Kind lastStrong = base ? Kind::Right : Kind::Left;
    // Neutrals do not reset lastStrong: in "abc, 12" the digits still count as left to right.
    // Digits after right-to-left text stay Number and get a level of their own below.
    for (Kind& k : kinds) {
        if (k == Kind::Left || k == Kind::Right) lastStrong = k;
        if (k == Kind::Number && lastStrong == Kind::Left) k = Kind::Left;
    }
    // Neutrals between two runs of one direction take it (numbers count as right to left here),
    // the others take the line's.
    auto strongRight = [&](Kind k) { return k == Kind::Right || k == Kind::Number; };
    // Handles one whole stretch of neutrals per pass. What stands before it is already resolved,
    // and the edges of the line count as the line's own direction. In a left-to-right line a space
    // between two Hebrew words becomes Right, one between a Hebrew and a Latin word becomes Left.
    for (size_t i = 0; i < n;) {
        if (kinds[i] != Kind::Neutral) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && kinds[end] == Kind::Neutral)
            ++end;
        bool before = i == 0 ? base == 1 : strongRight(kinds[i - 1]);
        bool after = end == n ? base == 1 : strongRight(kinds[end]);
        Kind resolved =
            before == after ? (before ? Kind::Right : Kind::Left) : (base ? Kind::Right : Kind::Left);
        // Spaces at the end of a line go with the line.
        for (size_t j = i; j < end; ++j)
            kinds[j] = end == n && text[j] == ' ' ? (base ? Kind::Right : Kind::Left) : resolved;
        i = end;
    }
    // Odd levels run right to left, even ones left to right. A number in a left-to-right line gets
    // 2 rather than 0, so it moves along with the right-to-left text around it while its digits
    // keep their order.
    std::vector<int> levels(n);
    for (size_t i = 0; i < n; ++i) {
        Kind k = kinds[i];
        if (base == 0)
            levels[i] = k == Kind::Right ? 1 : k == Kind::Number ? 2 : 0;
        else
            levels[i] = k == Kind::Right ? 1 : 2;
        line.rightToLeft[i] = levels[i] % 2 == 1;
    }
    // Reverse every run at or above each level, from the highest down; clusters (a base and its
    // marks) move as one so a mark still follows its base.
    std::vector<size_t> starts; // cluster starts
    // The text is tested again because kinds no longer holds a Mark at this point. Index 0 starts
    // a cluster even when it is a mark, since there is nothing before it to join.
    for (size_t i = 0; i < n; ++i)
        if (i == 0 || !(IsCombiningMark(text[i]) || IsInvisibleFormat(text[i]))) starts.push_back(i);
    std::vector<size_t> clusters(starts.size());
    for (size_t c = 0; c < clusters.size(); ++c)
        clusters[c] = c;
    int highest = *std::max_element(levels.begin(), levels.end());
    // Two Hebrew letters and two digits in a right-to-left line have levels 1 1 2 2. Level 2 turns
    // clusters 0 1 2 3 into 0 1 3 2, and level 1 turns that into 2 3 1 0: the number comes first
    // from the left, with its digits in order.
    for (int level = highest; level >= 1; --level)
        for (size_t c = 0; c < clusters.size();) {
            if (levels[starts[clusters[c]]] < level) {
                ++c;
                continue;
            }
            size_t end = c;
            while (end < clusters.size() && levels[starts[clusters[end]]] >= level)
                ++end;
            std::reverse(clusters.begin() + static_cast<long>(c), clusters.begin() + static_cast<long>(end));
            c = end;
        }
    size_t at = 0;
    // A cluster ends where the next one in reading order starts, not where the next one drawn
    // starts, so starts is read at c + 1.
    for (size_t c : clusters) {
        size_t end = c + 1 < starts.size() ? starts[c + 1] : n;
        for (size_t i = starts[c]; i < end; ++i)
            line.order[at++] = i;
    }
    return line;
}

// Uses the same classes as the Auto case of VisualOrder, so digits do not decide. A caller with
// several lines can ask once for the whole text and pass the answer to each line.
Direction FirstStrongDirection(const std::vector<uint32_t>& codepoints) {
    for (uint32_t c : codepoints) {
        Kind k = kindOf(c);
        if (k == Kind::Left) return Direction::LeftToRight;
        if (k == Kind::Right) return Direction::RightToLeft;
    }
    return Direction::LeftToRight;
}

} // namespace engine::canvas

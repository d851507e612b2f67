#include "engine/canvas/Bidi.h"
#include "engine/canvas/Utf8.h"

#include <gtest/gtest.h>

using namespace engine::canvas;

namespace {

std::string drawn(const std::string& text) {
    std::vector<uint32_t> codepoints;
    for (size_t i = 0; i < text.size();)
        codepoints.push_back(NextCodepoint(text, i));
    VisualLine line = VisualOrder(codepoints);
    std::string out;
    for (size_t i : line.order)
        AppendUtf8(out, codepoints[i]);
    return out;
}

TEST(CanvasBidi, LinesAreDrawnInVisualOrder) {
    struct Case {
        const char* text;
        const char* drawn;
    } cases[] = {
        {"Rose 12", "Rose 12"},
        {"\u05E9\u05DC\u05D5\u05DD", "\u05DD\u05D5\u05DC\u05E9"}, // שלום
        {"\u05D0\u05D1 12", "12 \u05D1\u05D0"},                   // digits stay LTR
        {"Hi \u05D0\u05D1 there", "Hi \u05D1\u05D0 there"},       // RTL inside LTR
        {"\u05D0\u05D1 abc \u05D2", "\u05D2 abc \u05D1\u05D0"},   // LTR inside RTL
        {"\u0633\u0644\u0627\u0645", "\u0645\u0627\u0644\u0633"}, // Arabic
        {"\u05D0\u05B8\u05D1", "\u05D1\u05D0\u05B8"},             // a point stays after its base
        {"12 \u05D0", "\u05D0 12"}, // the first letter, not the digits, sets the direction
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawn(c.text), c.drawn) << c.text;
}

TEST(CanvasBidi, DirectionAndMarks) {
    EXPECT_TRUE(IsRightToLeft(0x05D0));
    EXPECT_TRUE(IsRightToLeft(0x0627));
    EXPECT_FALSE(IsRightToLeft('a'));
    EXPECT_TRUE(IsCombiningMark(0x0301));
    EXPECT_TRUE(IsCombiningMark(0x05B8));
    EXPECT_FALSE(IsCombiningMark('e'));
    EXPECT_TRUE(IsInvisibleFormat(0xFE0F));
    VisualLine line = VisualOrder({0x05D0, ' ', 'a'});
    EXPECT_TRUE(line.lineRightToLeft);
    EXPECT_TRUE(line.rightToLeft[0]);
    EXPECT_FALSE(line.rightToLeft[2]);
    EXPECT_EQ(Mirrored('('), static_cast<uint32_t>(')'));
    // A line of a text that starts left to right keeps that direction though it starts with digits.
    VisualLine ranked = VisualOrder({'2', '.', ' ', 0x05D0, 0x05D1}, Direction::LeftToRight);
    EXPECT_EQ(ranked.order, (std::vector<size_t>{0, 1, 2, 4, 3}));
    EXPECT_EQ(FirstStrongDirection({'1', ' ', 0x05D0, 'a'}), Direction::RightToLeft);
    EXPECT_EQ(FirstStrongDirection({'1', '.'}), Direction::LeftToRight);
    // A text that starts right to left runs its Latin lines right to left too.
    VisualLine latin = VisualOrder({'a', 'b', '!'}, Direction::RightToLeft);
    EXPECT_EQ(latin.order, (std::vector<size_t>{2, 0, 1}));
}

} // namespace

/*
 * Checks the rich text parser by feeding it marked-up strings and comparing the styled runs it
 * returns. A base run supplies the style that tags change and end tags bring back. Some tests
 * compare whole run lists, others only the joined text, when what matters is whether a tag was
 * consumed or shown. The last test sends names through EscapeRichText first and parses the result
 * inside other markup, so the two functions are tested as a pair.
 */
#include "engine/RichText.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::ParseRichText;
using engine::TextRun;

namespace {

TextRun base() {
    TextRun run;
    run.size = 30;
    run.color = Color::White();
    return run;
}

TextRun styled(std::string text, float size, Color color, bool bold, bool italic) {
    TextRun run;
    run.text = std::move(text);
    run.size = size;
    run.color = color;
    run.bold = bold;
    run.italic = italic;
    return run;
}

// Joins the runs and drops their styles, so a test can check which characters are shown without
// depending on where the parser splits them.
std::string plain(const std::vector<TextRun>& runs) {
    std::string all;
    for (const auto& run : runs)
        all += run.text;
    return all;
}

const Color white = Color::White();
const Color red{1, 0, 0, 1};

TEST(CanvasRichText, TagsStyleTheirRunsAndEndTagsRestore) {
    auto runs = ParseRichText("a<b>b</b>c<i>i</i><size=36>S</size><color=#F00>r</color>", base());
    std::vector<TextRun> expected = {
        styled("a", 30, white, false, false), styled("b", 30, white, true, false),
        styled("c", 30, white, false, false), styled("i", 30, white, false, true),
        styled("S", 36, white, false, false), styled("r", 30, red, false, false)};
    EXPECT_EQ(runs, expected);
}

TEST(CanvasRichText, NestedTagsCombineAndUnwindInOrder) {
    // </color> takes away only the green, so z keeps size 20. </size> then brings w back to the
    // base 30.
    auto runs = ParseRichText("<size=20><color=#00ff00>x<b>y</b></color>z</size>w", base());
    Color green{0, 1, 0, 1};
    std::vector<TextRun> expected = {
        styled("x", 20, green, false, false), styled("y", 20, green, true, false),
        styled("z", 20, white, false, false), styled("w", 30, white, false, false)};
    EXPECT_EQ(runs, expected);
}

// Three or four digits are short forms in which each digit is doubled, so the last 8 of #f008
// becomes 0x88, an alpha of 136/255. Other lengths, non-hex digits and a missing # are refused.
TEST(CanvasRichText, ColourForms) {
    struct Case {
        const char* text;
        bool valid;
        Color color;
    } cases[] = {
        {"#F00", true, {1, 0, 0, 1}},
        {"#f008", true, {1, 0, 0, 0x88 / 255.0f}},
        {"#7e4100", true, {0x7e / 255.0f, 0x41 / 255.0f, 0, 1}},
        {"#0FFF8F80", true, {0x0f / 255.0f, 1, 0x8f / 255.0f, 0x80 / 255.0f}},
        {"#12", false, {}},
        {"#12345", false, {}},
        {"#GGG", false, {}},
        {"F00", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Color parsed;
        EXPECT_EQ(engine::ParseHtmlColor(c.text, parsed), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(parsed.Packed(), c.color.Packed()) << c.text;
        }
    }
}

TEST(CanvasRichText, BadTagsAreShownLiterally) {
    const char* literal[] = {
        "a <foo>b</foo>",     // unknown tag
        "<size=abc>x</size>", // bad size: both tags literal, since the end tag closes nothing
        "<color=#12>x</color>",
        "x</b>",           // closes nothing
        "1 < 2 and 3 > 2", // not a tag at all
        "<b=1>x",          // b takes no value
        "<>",
        "<size=>x",
    };
    for (const char* text : literal) {
        auto runs = ParseRichText(text, base());
        EXPECT_EQ(plain(runs), text) << text;
        for (const auto& run : runs) {
            // None of these strings may turn bold, not even <b=1>, which names a real tag.
            EXPECT_FALSE(run.bold) << text;
        }
    }
}

TEST(CanvasRichText, MismatchedEndTagIsLiteralAndTagsLeftOpenRunToTheEnd) {
    // </b> arrives while <i> is the innermost open tag, so it closes neither: it stays as text,
    // and y is still both bold and italic.
    auto runs = ParseRichText("<b><i>x</b>y", base());
    EXPECT_EQ(plain(runs), "x</b>y");
    for (const auto& run : runs) {
        EXPECT_TRUE(run.bold);
        EXPECT_TRUE(run.italic);
    }
}

TEST(CanvasRichText, EmptyAndPlainTexts) {
    EXPECT_TRUE(ParseRichText("", base()).empty());
    // Tags with nothing between them leave no empty run behind.
    auto runs = ParseRichText("<b></b>", base());
    EXPECT_TRUE(runs.empty());
    runs = ParseRichText("Score: 1,000", base());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Score: 1,000");
}

// Names players chose, put into the game's own rich texts: each must read exactly as written,
// in the style around it, and the text after it keeps its own tags.
TEST(CanvasRichText, EscapedPlayerTextIsLiteralInsideMarkup) {
    const char* names[] = {
        "<size=200>Big",
        "<b>bold</b>",
        "</b>",
        "<color=#F00>red",
        "a<noparse>b",
        "x</noparse><size=9>y",
        "</noparse></noparse>",
        "<<>>",
        "plain",
        "",
        "<noparse>",
        "<",
    };
    for (const char* name : names) {
        // If <size=200>Big leaked out as markup, its size would reach the text that follows. The
        // closing size tag here checks that markup after the name still works.
        std::string text = "Discard <b>" + engine::EscapeRichText(name) + "</b>?<size=10>!</size>";
        auto runs = ParseRichText(text, base());
        ASSERT_EQ(plain(runs), std::string("Discard ") + name + "?!") << name;
        for (const auto& run : runs) {
            EXPECT_EQ(run.color, Color::White()) << name;
            // The tail is found by its text, which works because the size tag puts the exclamation
            // mark in a run of its own.
            bool tail = run.text == "!";
            EXPECT_EQ(run.size, tail ? 10 : 30) << name;
        }
        // Only the last character is checked, so this holds whether or not the plain text around
        // an empty name is joined into one run.
        EXPECT_TRUE(runs.size() >= 2 && runs[runs.size() - 2].text.back() == '?') << name;
    }
}

} // namespace

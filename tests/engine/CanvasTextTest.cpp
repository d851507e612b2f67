/*
 * Checks how a UiText turns a string into lines and where those lines land. Each test puts a text
 * in a box of known position and size, then asks for its lines, bounds or preferred size. Those
 * queries bring the layout up to date themselves, so no frames are run here. Several tests change
 * a field or the string on the same object and query again, which also shows that the change is
 * picked up.
 */
#include "CanvasFixture.h"
#include "engine/RichText.h"
#include "engine/UiText.h"

using namespace engine;

namespace {

class CanvasTextTest : public CanvasFixture {
protected:
    // Anchor and pivot are at the lower left, so the box starts at (100, 100) and size is its full
    // extent in canvas units. Each call adds another object under the root.
    UiText* text(const std::string& content, Vec2 size, TextAlignment alignment = TextAlignment::UpperLeft) {
        UiText* t = UiFactory::CreateText("text", *root, content, 30);
        UiRect* rect = t->rect();
        rect->SetAnchor({0, 0});
        rect->pivot = {0, 0};
        rect->anchoredPosition = {100, 100};
        rect->sizeDelta = size;
        t->alignment = alignment;
        return t;
    }
};

TEST_F(CanvasTextTest, PlayersNamesDrawAsWrittenInAnyScript) {
    struct Case {
        const char* text;
        const char* drawn; // left to right
    } cases[] = {
        {"Rose", "Rose"},
        {"\u05E9\u05DC\u05D5\u05DD", "\u05DD\u05D5\u05DC\u05E9"},
        {"Hi \u05D0\u05D1!", "Hi \u05D1\u05D0!"},
        {"(\u05D0)", "(\u05D0)"}, // mirrored brackets read the same
    };
    for (const Case& c : cases) {
        UiText* t = text(c.text, {600, 100});
        // lineText keeps the order in which the text was written, while lineDrawnText gives it
        // left to right as drawn. In the mixed case only the two Hebrew letters swap; the Latin
        // part and the exclamation mark stay put.
        EXPECT_EQ(t->lineText(0), c.text);
        EXPECT_EQ(t->lineDrawnText(0), c.drawn) << c.text;
        GameObject::Destroy(&t->gameObject());
        World::FlushDestroyed();
    }
    // Emoji and symbols the game font lacks come from the fallback font; an unassigned code
    // point has neither.
    for (uint32_t cp : {0x1F600u, 0x1F338u, 0x2764u, 0x05D0u, 0x0627u, 0x61u})
        EXPECT_TRUE(UiText::CanDraw(UiText::DefaultFont, cp)) << cp;
    EXPECT_FALSE(UiText::CanDraw(UiText::DefaultFont, 0x10FFFDu));
    // A drawn emoji is as wide as the fallback's glyph, not the missing-glyph box.
    UiText* emoji = text("\U0001F600", {600, 100});
    UiText* box = text("\U0010FFFD", {600, 100});
    EXPECT_GT(emoji->preferredWidth(), 0);
    EXPECT_NE(emoji->preferredWidth(), box->preferredWidth());
    // A combining mark takes no room of its own.
    UiText* plainE = text("e", {600, 100});
    UiText* accented = text("e\u0301\u0323", {600, 100});
    EXPECT_FLOAT_EQ(plainE->preferredWidth(), accented->preferredWidth());
    // Markup in a name stays text.
    UiText* name = text("Discard " + EscapeRichText("<size=200>Big") + "?", {600, 100});
    EXPECT_EQ(name->lineText(0), "Discard <size=200>Big?");
    UiText* same = text("Discard xsize=200>Big?", {600, 100});
    // With the tag in force the line would be over six times as tall (200 against 30), so equal
    // heights show that it was taken as plain characters.
    EXPECT_NEAR(name->preferredHeight(), same->preferredHeight(), 0.5f);
}

TEST_F(CanvasTextTest, WrapsAtSpacesAndBreaksLongWords) {
    UiText* t = text("alpha beta gamma delta", {120, 300});
    ASSERT_GE(t->lineCount(), 2);
    // The space at a wrap is dropped, so a line without spaces holds one word with nothing
    // trailing.
    for (int i = 0; i < t->lineCount(); ++i)
        EXPECT_EQ(t->lineText(i).find(' '), std::string::npos) << t->lineText(i);
    EXPECT_EQ(t->lineText(0), "alpha");
    EXPECT_LE(t->textRect().w, 120.5f);

    t->SetText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_GE(t->lineCount(), 2);
    EXPECT_LE(t->textRect().w, 120.5f);
    std::string joined;
    for (int i = 0; i < t->lineCount(); ++i)
        joined += t->lineText(i);
    // A word wider than the box is split between characters, with none lost and no hyphen added.
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");

    t->SetText("one\ntwo\n\nthree");
    EXPECT_EQ(t->lineCount(), 4);
    EXPECT_EQ(t->lineText(2), "");

    // Overflow turns wrapping off, so the same four words stay on one line wider than the box, and
    // the preferred width matches the drawn one.
    t->horizontalOverflow = HorizontalOverflow::Overflow;
    t->SetText("alpha beta gamma delta");
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_GT(t->textRect().w, 120);
    EXPECT_NEAR(t->preferredWidth(), t->textRect().w, 1);
}

TEST_F(CanvasTextTest, NineAlignmentsPlaceTheTextInItsBox) {
    const CanvasRect box{100, 100, 400, 200};
    // The cast relies on the enum running row by row from the upper left. For example, 5 gives
    // column 2 and row 1: right edge at 500, centred vertically. Y grows upwards, so row 0 has the
    // highest position.
    for (int a = 0; a < 9; ++a) {
        UiText* t = text("Hi", {400, 200}, static_cast<TextAlignment>(a));
        CanvasRect r = t->textRect();
        int column = a % 3, row = a / 3;
        float expectedX = column == 0 ? box.x : column == 1 ? box.x + (box.w - r.w) / 2 : box.x + box.w - r.w;
        float expectedY = row == 0 ? box.y + box.h - r.h : row == 1 ? box.y + (box.h - r.h) / 2 : box.y;
        EXPECT_NEAR(r.x, expectedX, 0.5f) << a;
        EXPECT_NEAR(r.y, expectedY, 0.5f) << a;
        GameObject::Destroy(&t->gameObject());
        World::FlushDestroyed();
    }
}

TEST_F(CanvasTextTest, TruncateDropsLinesThatDoNotFitAndOverflowKeepsThem) {
    UiText* t = text("1\n2\n3\n4\n5\n6", {200, 80});
    t->verticalOverflow = VerticalOverflow::Truncate;
    int truncated = t->lineCount();
    EXPECT_GE(truncated, 1);
    EXPECT_LT(truncated, 6);
    EXPECT_LE(t->textRect().h, 80.5f);
    // The dropped lines come back, so truncation limits what is laid out and leaves the string
    // alone.
    t->verticalOverflow = VerticalOverflow::Overflow;
    EXPECT_EQ(t->lineCount(), 6);
    CanvasRect r = t->textRect();
    EXPECT_GT(r.h, 80);
    // Upper alignment: the text hangs from the box's top and runs out below it.
    EXPECT_NEAR(r.y + r.h, 180, 0.5f);
    EXPECT_LT(r.y, 100);
}

TEST_F(CanvasTextTest, SizeTagsMakeTallerLines) {
    UiText* t = text("small", {400, 300});
    float plainHeight = t->textRect().h;
    t->SetText("<size=60>big</size>");
    // The size doubles from 30 to 60. The factor 1.6 leaves room for line heights that don't scale
    // exactly.
    EXPECT_GT(t->textRect().h, plainHeight * 1.6f);
    EXPECT_EQ(t->lineText(0), "big");
    // Switching the flag is enough: the next query shows the tags as text without another SetText.
    t->richText = false;
    EXPECT_EQ(t->lineText(0), "<size=60>big</size>");
}

TEST_F(CanvasTextTest, AnUnchangedTextIsLaidOutOnce) {
    UiText* t = text("<b>Score</b> 1,000", {300, 60});
    t->lineCount();
    // The count is shared by all texts, so it is read after the first query has forced this text's
    // own layout. Later checks compare against that baseline.
    long layouts = UiText::LayoutCount();
    for (int i = 0; i < 5; ++i) {
        t->SetText("<b>Score</b> 1,000");
        t->lineCount();
    }
    EXPECT_EQ(UiText::LayoutCount(), layouts);
    t->SetText("<b>Score</b> 2,000");
    t->lineCount();
    EXPECT_EQ(UiText::LayoutCount(), layouts + 1);
    // A colour change needs new pixels; an alpha change does not.
    t->color = {1, 1, 1, 0.5f};
    t->lineCount();
    EXPECT_EQ(UiText::LayoutCount(), layouts + 1);
    t->color = {1, 0, 0, 1};
    t->lineCount();
    // Two more than the baseline: one for the new string and one for red.
    EXPECT_EQ(UiText::LayoutCount(), layouts + 2);
}

} // namespace

// The first newline ends the line that holds A; the other two end empty lines while the tag is
// open, so only those two change height.
TEST_F(CanvasTextTest, EmptyLinesTakeTheSizeInEffectWhereTheyEnd) {
    UiText* t = text("A\n\n\nB", {400, 600});
    const float baseHeight = t->preferredHeight();
    t->SetText("A<size=10>\n\n\n</size>B");
    const float smallHeight = t->preferredHeight();
    // Two empty lines at a third of the size: about two thirds of two base lines shorter.
    EXPECT_LT(smallHeight, baseHeight - baseHeight / 4 * 2 * 0.5f);
    t->SetText("A<size=60>\n\n\n</size>B");
    EXPECT_GT(t->preferredHeight(), baseHeight);
}

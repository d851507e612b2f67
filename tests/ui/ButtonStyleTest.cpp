/*
 * Checks the pure functions behind button looks and layout, with no engine world: a style name
 * gives sprite and colours, a side and slot give a menu icon's place, and an image code gives the
 * label's new box. Each call depends on its arguments alone, so the tests need no set-up and no
 * order.
 */
#include "ui/ButtonStyle.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(ButtonStyle, TableOfStyles) {
    const Rgba white{1, 1, 1, 1}, black{0, 0, 0, 1}, clear{0, 0, 0, 0};
    // One row per style name. The last row shows that matching is case-sensitive: "rounded" is not
    // "ROUNDED" and falls back to the values of DEFAULT. Streaming the style name into each check
    // tells which row failed.
    struct Row {
        const char* style;
        std::string_view sprite;
        Rgba background, outline;
    } rows[] = {
        {"PLAY_BUTTON", "Sprites/play_icon", white, clear},
        {"BACK_BUTTON", "Sprites/back_arrow", white, clear},
        {"ICON", "", white, clear},
        {"SQUARE", "Sprites/button_square", black, clear},
        {"ROUNDED", "Sprites/circle_70", white, clear},
        {"BLANK", "", clear, clear},
        {"CIRCLE_LARGE", "Sprites/circle", black, white},
        {"DEFAULT", "Sprites/circle_70", {0.25f, 0.25f, 0.25f, 0.5f}, clear},
        {"rounded", "Sprites/circle_70", {0.25f, 0.25f, 0.25f, 0.5f}, clear},
    };
    for (const Row& row : rows) {
        const ButtonStyle s = ButtonStyleFor(row.style);
        EXPECT_EQ(s.sprite, row.sprite) << row.style;
        EXPECT_EQ(s.background, row.background) << row.style;
        EXPECT_EQ(s.outline, row.outline) << row.style;
        EXPECT_EQ(s.isBackButton, std::string_view(row.style) == "BACK_BUTTON") << row.style;
    }
}

TEST(MenuIcon, RightSideSlotTwo) {
    const MenuIconPlacement p = MenuIconPlacementFor("RIGHT", 2);
    EXPECT_EQ(p.anchor, "LR");
    // The x is measured from the anchored corner, so it is negative on the right and positive on
    // the left.
    EXPECT_EQ(p.position, (Vec2{-25, 265}));
    const MenuIconPlacement left = MenuIconPlacementFor("LEFT", 0);
    EXPECT_EQ(left.anchor, "LL");
    EXPECT_EQ(left.position, (Vec2{25, 45}));
}

TEST(LabelLayout, MiddleLeftImageLeavesTheRightPartToTheLabel) {
    const LabelLayout l = LabelLayoutForImage("ML", 20, 0, 60);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.alignment, LabelAlignment::MiddleLeft);
    EXPECT_FLOAT_EQ(l.widthChange, -100);
    // a 300-wide label centred on the button now starts 100 units from the left edge
    const float buttonLeft = -150;
    // The label's centre moves by 50 and its width drops to 200, so its left edge is 50 - 100 +
    // 150 = 100 from the button's edge.
    const float left = l.centreOffset.x - (300 + l.widthChange) / 2 - buttonLeft;
    EXPECT_FLOAT_EQ(left, 100);
}

TEST(LabelLayout, OtherCodes) {
    // An image raised by 30 pushes the label down by the same 30.
    EXPECT_EQ(LabelLayoutForImage("UC", 0, 30, 60).centreOffset, (Vec2{0, -30}));
    EXPECT_EQ(LabelLayoutForImage("UC", 0, 30, 60).alignment, LabelAlignment::LowerCenter);
    EXPECT_EQ(LabelLayoutForImage("CENTER", 0, 12, 60).centreOffset, (Vec2{0, -12}));
    // The mirror of "ML": the offset is negative, yet the width still shrinks by 20 + 60 + 20, and
    // the label's centre moves 50 to the left.
    const LabelLayout mr = LabelLayoutForImage("MR", -20, 0, 60);
    EXPECT_EQ(mr.alignment, LabelAlignment::MiddleRight);
    EXPECT_FLOAT_EQ(mr.widthChange, -100);
    EXPECT_FLOAT_EQ(mr.centreOffset.x, -50);
    // A corner code has no label layout. Callers have to look at valid before using the other
    // fields.
    EXPECT_FALSE(LabelLayoutForImage("LL", 0, 0, 60).valid);
}

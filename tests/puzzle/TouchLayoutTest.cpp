/*
 * Pins down the numbers of the touch control layouts, the looks of the controls and the choice of
 * a layout from a stored scheme name. The layout tests build a whole layout from an aspect ratio,
 * pick single placements out of it by control and compare position, scale, rotation and shape. The
 * look tests derive a set of colours from one font colour, then ask for the look of a control by
 * layout kind and pressed state. The tests share only constants and one lookup helper, so their
 * order does not matter.
 */
#include "puzzle/ControlLayout.h"
#include "puzzle/ControlLooks.h"

#include <gtest/gtest.h>

namespace puzzle {
namespace {

constexpr float kWide = 16.0f / 9.0f;
constexpr float kFourThree = 4.0f / 3.0f;

// The reference points into the layout passed in, so the tests keep the layout in a local variable
// for as long as they read placements from it.
const ControlPlacement& of(const ControlLayout& layout, TouchControl control) {
    return layout[IndexOf(control)];
}

TEST(TouchLayout, BalancedOnSixteenByNineHasScaleOneAndAHalf) {
    ControlLayout layout = BalancedLayout(kWide);
    const ControlPlacement& left = of(layout, TouchControl::LeftMove);
    const ControlPlacement& right = of(layout, TouchControl::RightMove);
    // The two move controls stand symmetrically about x = 2.5: (-7.083 + 12.083) / 2 = 2.5. The
    // expected values are rounded decimals, hence the wider tolerance on x.
    EXPECT_NEAR(left.position.x, -7.083f, 0.01f);
    EXPECT_NEAR(left.position.y, 2.5f, 0.001f);
    EXPECT_NEAR(right.position.x, 12.083f, 0.01f);
    EXPECT_FLOAT_EQ(left.scale.x, -1.5f); // mirrored
    EXPECT_FLOAT_EQ(right.scale.x, 1.5f);
    EXPECT_FLOAT_EQ(of(layout, TouchControl::CwRotate).scale.x, -1.5f);
    EXPECT_NEAR(of(layout, TouchControl::CcwRotate).position.y, 7.5f, 0.001f);
    EXPECT_FLOAT_EQ(of(layout, TouchControl::SoftDrop).scale.x, 12);
    EXPECT_EQ(of(layout, TouchControl::SoftDrop).shape, TouchShape::Box);
    EXPECT_TRUE(of(layout, TouchControl::HardDrop).drawnTransparent);
}

TEST(TouchLayout, BalancedOnFourByThreeHasScaleOne) {
    ControlLayout layout = BalancedLayout(kFourThree);
    // Positions are expected relative to the view's edge, so this checks the distance from the
    // screen's side. Compared with the wide layout, the height of 5 against 7.5 and the drop width
    // of 8 against 12 show the same factor of 1.5 as the scale.
    const float L = ViewLeftEdge(kFourThree);
    EXPECT_NEAR(of(layout, TouchControl::LeftMove).scale.y, 1, 1e-5f);
    EXPECT_NEAR(of(layout, TouchControl::LeftMove).position.x, L + 3, 1e-4f);
    EXPECT_NEAR(of(layout, TouchControl::CcwRotate).position.y, 5, 1e-4f);
    EXPECT_NEAR(of(layout, TouchControl::HardDrop).scale.x, 8, 1e-4f);
}

TEST(TouchLayout, ClassicOnFourByThreeShrinksToTwoThirds) {
    ControlLayout layout = ClassicLayout(kFourThree);
    const float L = ViewLeftEdge(kFourThree), R = ViewRightEdge(kFourThree);
    const ControlPlacement& left = of(layout, TouchControl::LeftMove);
    const ControlPlacement& cw = of(layout, TouchControl::CwRotate);
    EXPECT_NEAR(left.scale.y, 2.0f / 3, 1e-5f);
    // The distances from the edges shrink along with the sprites: 1.333 is 2 * 2/3 and 1.667 is
    // 2.5 * 2/3.
    EXPECT_NEAR(left.position.x, L + 1.333f, 0.001f);
    EXPECT_NEAR(cw.position.x, R - 1.667f, 0.001f);
    EXPECT_NEAR(cw.position.y, 5.333f, 0.001f);
    EXPECT_EQ(cw.shape, TouchShape::Circle);
    EXPECT_FLOAT_EQ(cw.radius, 1.75f);
    EXPECT_FLOAT_EQ(of(layout, TouchControl::SoftDrop).rotation, -90);
    EXPECT_FLOAT_EQ(of(layout, TouchControl::HardDrop).rotation, 90);
    EXPECT_EQ(of(layout, TouchControl::HardDrop).shape, TouchShape::ArrowPolygon);
}

TEST(TouchLayout, ClassicOnSixteenByNineHasScaleOne) {
    ControlLayout layout = ClassicLayout(kWide);
    const float L = ViewLeftEdge(kWide), R = ViewRightEdge(kWide);
    EXPECT_NEAR(of(layout, TouchControl::RightMove).position.x, L + 6, 1e-4f);
    EXPECT_NEAR(of(layout, TouchControl::CcwRotate).position.x, R - 5.5f, 1e-4f);
    EXPECT_NEAR(of(layout, TouchControl::SoftDrop).position.y, 4, 1e-4f);
}

TEST(TouchLayout, CmykSharesOneRotateDiscBetweenTheTwoRotateControls) {
    for (float r : {kWide, kFourThree}) {
        ControlLayout layout = CmykLayout(r);
        // b is the scale for the ratio. At 16:9 the bracket is 0, so b = 1 and d = 6; at 4:3 it is
        // 16 - 12 = 4, so b = 2/3 and d is about 7.33. A narrower view thus gets a smaller disc
        // that sits higher.
        const float b = 1 - (16 - 9 * r) / 12;
        // Halfway between the view's left edge and x = -0.5; the rotate disc is expected halfway
        // between x = 5.5 and the right edge in the same way.
        const float a = (ViewLeftEdge(r) - 0.5f) / 2;
        const float d = 10 - 4 * b;
        const ControlPlacement& ccw = of(layout, TouchControl::CcwRotate);
        const ControlPlacement& cw = of(layout, TouchControl::CwRotate);
        EXPECT_NEAR(ccw.position.x, (ViewRightEdge(r) - 5.5f) / 2 + 5.5f, 1e-4f);
        EXPECT_EQ(ccw.position.x, cw.position.x);
        // Compared without a tolerance, unlike the positions checked with EXPECT_NEAR: the layout
        // has to round to exactly the float computed for d above.
        EXPECT_EQ(ccw.position.y, d);
        EXPECT_FLOAT_EQ(ccw.rotation - cw.rotation, 180);
        // The move disc is centred on (a, d), and its parts are offset from there by 2.1 scaled
        // units, left for LeftMove and up for HardDrop.
        EXPECT_NEAR(of(layout, TouchControl::LeftMove).position.x, a - 2.1f * b, 1e-4f);
        EXPECT_NEAR(of(layout, TouchControl::HardDrop).position.y, d + 2.1f * b, 1e-4f);
        EXPECT_TRUE(of(layout, TouchControl::SoftDrop).spriteSheet);
        EXPECT_EQ(of(layout, TouchControl::SoftDrop).shape, TouchShape::MovePolygon);
        EXPECT_EQ(cw.shape, TouchShape::RotatePolygon);
    }
}

TEST(TouchLayout, ModernMovesAndRotationsHaveNoSpriteAndNoArea) {
    ControlLayout layout = ModernLayout(kWide);
    for (TouchControl control :
         {TouchControl::LeftMove, TouchControl::RightMove, TouchControl::CcwRotate, TouchControl::CwRotate}) {
        EXPECT_TRUE(of(layout, control).sprite.empty());
        EXPECT_EQ(of(layout, control).shape, TouchShape::None);
    }
    EXPECT_FLOAT_EQ(of(layout, TouchControl::SoftDrop).scale.x, 8);
    EXPECT_FLOAT_EQ(of(layout, TouchControl::HardDrop).position.y, 4);
}

TEST(TouchLayout, PauseStandsAtTheUpperRight) {
    ControlPlacement pause = PausePlacement(kWide);
    EXPECT_NEAR(pause.position.x, 7.5f * kWide + 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(pause.position.y, 13);
    EXPECT_FLOAT_EQ(pause.scale.x, 2);
    EXPECT_EQ(pause.sprite, "Sprites/pause_icon");
}

TEST(TouchLayout, PolygonCornersAreTheFiveOfEachShape) {
    EXPECT_EQ(ShapeCorners(TouchShape::ArrowPolygon).size(), 5u);
    // The order of the corners counts as well as their number, since single corners are checked by
    // index. A box is no polygon and yields an empty list.
    EXPECT_EQ(ShapeCorners(TouchShape::MovePolygon)[2], engine::Vec2(4.5f, 1.5f));
    EXPECT_EQ(ShapeCorners(TouchShape::RotatePolygon)[3], engine::Vec2(-3, 3));
    EXPECT_TRUE(ShapeCorners(TouchShape::Box).empty());
}

TEST(ControlLooks, DropAreasNeverShowOutsideClassic) {
    ControlColors colors = ControlColors::FromFontColor({1, 1, 1, 1});
    for (ControlLayoutKind kind : {ControlLayoutKind::Balanced, ControlLayoutKind::Modern})
        for (bool pressed : {true, false}) {
            // Only the alpha is zero. In the Balanced layout the soft drop still has its Box
            // shape, so an unseen control keeps its area.
            EXPECT_EQ(LookOf(TouchControl::SoftDrop, kind, pressed, colors).color.a, 0);
            EXPECT_EQ(LookOf(TouchControl::HardDrop, kind, pressed, colors).color.a, 0);
        }
    EXPECT_EQ(LookOf(TouchControl::SoftDrop, ControlLayoutKind::Classic, true, colors).color.a, 1);
    EXPECT_EQ(LookOf(TouchControl::SoftDrop, ControlLayoutKind::Classic, false, colors).color.a, 0.5f);
}

TEST(ControlLooks, ShadesFollowTheFontColour) {
    // Black at full alpha: a pressed control takes the font colour as it is, a released one the
    // same colour at half alpha.
    ControlColors colors = ControlColors::FromFontColor({0, 0, 0, 1});
    ControlLook pressed = LookOf(TouchControl::LeftMove, ControlLayoutKind::Balanced, true, colors);
    EXPECT_EQ(pressed.color, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(pressed.sheetFrame, -1);
    EXPECT_EQ(LookOf(TouchControl::Pause, ControlLayoutKind::Balanced, true, colors).color.a, 0);
    EXPECT_EQ(LookOf(TouchControl::Pause, ControlLayoutKind::Modern, false, colors).color,
              engine::Color(0, 0, 0, 0.5f));
}

TEST(ControlLooks, CmykSwapsSpritesInWhite) {
    // The font colour is black on purpose, so a white result proves that this layout does not tint
    // its sprites with it.
    ControlColors colors = ControlColors::FromFontColor({0, 0, 0, 1});
    ControlLook pressed = LookOf(TouchControl::CwRotate, ControlLayoutKind::Cmyk, true, colors);
    ControlLook released = LookOf(TouchControl::HardDrop, ControlLayoutKind::Cmyk, false, colors);
    EXPECT_EQ(pressed.color, engine::Color::White());
    EXPECT_EQ(pressed.sheetFrame, 1);
    EXPECT_EQ(released.sheetFrame, 0);
    EXPECT_EQ(LookOf(TouchControl::Pause, ControlLayoutKind::Cmyk, false, colors).sheetFrame, -1);
}

TEST(ControlScheme, StoredValuesChooseTheirLayout) {
    struct Case {
        std::string_view stored;
        int skin;
        std::string_view scheme;
        ControlLayoutKind layout;
        bool known;
    };
    // Names match exactly, case included; anything else falls back to BALANCED with known false.
    // Cmyk is no stored name of its own: it is reached through CLASSIC with skin 1, while MODERN
    // ignores that skin.
    const Case cases[] = {
        {"BALANCED", 0, "BALANCED", ControlLayoutKind::Balanced, true},
        {"CLASSIC", 0, "CLASSIC", ControlLayoutKind::Classic, true},
        {"CLASSIC", 1, "CLASSIC", ControlLayoutKind::Cmyk, true},
        {"MODERN", 1, "MODERN", ControlLayoutKind::Modern, true},
        {"", 0, "BALANCED", ControlLayoutKind::Balanced, false},
        {"classic", 1, "BALANCED", ControlLayoutKind::Balanced, false},
        {"CMYK", 1, "BALANCED", ControlLayoutKind::Balanced, false},
    };
    for (const Case& c : cases) {
        SchemeChoice choice = ChooseControlLayout(c.stored, c.skin);
        EXPECT_EQ(choice.scheme, c.scheme) << c.stored;
        EXPECT_EQ(choice.layout, c.layout) << c.stored;
        EXPECT_EQ(choice.known, c.known) << c.stored;
    }
}

} // namespace
} // namespace puzzle

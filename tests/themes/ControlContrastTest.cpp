/*
 * Checks that touch controls stand out from what lies behind them. The first test walks through
 * themes and control schemes, presses and releases each control and measures the colour its
 * renderer really has against the theme's backdrops. The second feeds fixed colours to the shade
 * calculation and checks the alpha it picks. Both judge by the worst backdrop, since a control
 * must be readable over any of them.
 */
#include "ThemeWorld.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/ControlBackdrop.h"
#include "puzzle/ControlLooks.h"
#include "puzzle/GameTextColors.h"
#include "themes/AssetManager.h"

#include <string>

using engine::Color;
using puzzle::TouchControl;

namespace {

class ControlContrast : public ThemeWorld {};

// The contrast a control's drawn colour makes with each colour behind it; the lowest.
float LowestContrast(Color drawn, const std::vector<Color>& backdrops) {
    // 21 to 1 is the highest ratio possible, black on white. An empty list would return it
    // unchanged, which is why the caller first asserts that there are two backdrops.
    float lowest = 21;
    for (const Color& backdrop : backdrops)
        lowest = std::min(lowest, puzzle::ContrastRatio(puzzle::SeenOver(drawn, backdrop), backdrop));
    return lowest;
}

TEST_F(ControlContrast, EveryTouchControlStandsOutThreeToOneInEveryThemeReleasedAndPressed) {
    for (int id : {0, 1, 2, 4})
        for (const char* scheme : {"BALANCED", "CLASSIC", "MODERN"}) {
            themes::AssetManager::UpdateTheme(id);
            Frames(1);
            puzzle::BlockControlManager::UpdateControlScheme(scheme);
            Frames(1);
            // Fetched again for each theme and scheme, after a frame has let the change take
            // effect.
            const std::vector<Color> backdrops = puzzle::ControlBackdrops();
            ASSERT_EQ(backdrops.size(), 2u);
            puzzle::ControlButtons& buttons = puzzle::BlockControlManager::Buttons();
            for (TouchControl control : puzzle::kTouchControls) {
                // the CMYK layout draws its own coloured sprites rather than the font colour
                if (buttons.layout == puzzle::ControlLayoutKind::Cmyk && control != TouchControl::Pause)
                    continue;
                engine::GameObject* object = buttons.Object(control);
                // A layout need not have an object for every control.
                if (!object) continue;
                auto* renderer = object->GetComponent<engine::SpriteRenderer>();
                ASSERT_NE(renderer, nullptr);
                const std::string where = "theme " + std::to_string(id) + ", " + scheme + ", control " +
                                          std::to_string(static_cast<int>(control));
                // Releasing first gives a known starting state, and releasing again after the
                // press leaves nothing held for the next control.
                buttons.releaseButton(control);
                const Color released = renderer->color;
                buttons.pushButton(control);
                const Color pressed = renderer->color;
                buttons.releaseButton(control);
                // drop areas outside the classic scheme and a pressed pause show nothing by design
                if (released.a > 0) {
                    EXPECT_GE(LowestContrast(released, backdrops), puzzle::kControlContrast)
                        << where << " released";
                }
                if (pressed.a > 0) {
                    EXPECT_GE(LowestContrast(pressed, backdrops), puzzle::kControlContrast)
                        << where << " pressed";
                    // Released and pressed differ in opacity, so the press has to be the more
                    // opaque one.
                    EXPECT_GT(pressed.a, released.a) << where << ": a press shows";
                }
            }
        }
}

TEST(ControlShades, TheReleasedShadeIsTheFaintestThatStaysReadable) {
    struct Case {
        Color font;
        std::vector<Color> backdrops;
        float releasedAlpha;
    };
    const Color grey{0.48f, 0.48f, 0.48f, 1}, white = Color::White(), black = Color::Black();
    // With no backdrops or an easy one, 0.5 is enough. Over the 0.48 grey white needs 0.75, the
    // darker grey beside it being less demanding. On 0.8 grey even opaque white reaches just about
    // 1.6 to 1, so the alpha ends at 1.
    for (const Case& c :
         {Case{white, {}, 0.5f}, Case{white, {black}, 0.5f}, Case{black, {white}, 0.5f},
          Case{white, {grey, {0.32f, 0.32f, 0.32f, 1}}, 0.75f}, Case{white, {{0.8f, 0.8f, 0.8f, 1}}, 1}}) {
        const puzzle::ControlColors shades = puzzle::ControlColors::Over(c.font, c.backdrops);
        EXPECT_FLOAT_EQ(shades.light.a, c.releasedAlpha);
        EXPECT_FLOAT_EQ(shades.medium.a, 1) << "pressed is the full colour";
    }
}

} // namespace

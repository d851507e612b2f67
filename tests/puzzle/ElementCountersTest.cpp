/*
 * Checks where the element counters of the game screen stand, what they read, when they appear and
 * how well they stand out from their outlines. The first tests call the position and text
 * functions directly, and so does the one for contrast ratios. The others start a game with
 * StartGame, change the progress or the stored amounts and then call a GameMenu update, which
 * brings the widgets in line. Showing START and running a frame takes the widgets down again.
 */
#include "../ui/WidgetFixture.h"

#include "engine/Store.h"
#include "engine/UiImage.h"
#include "engine/UiOutline.h"
#include "engine/UiText.h"
#include "puzzle/ElementCounters.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "puzzle/GameTextColors.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/ImageManager.h"

namespace {

using puzzle::ElementCounters;
using puzzle::GameManager;
using puzzle::GameMenu;

TEST(ElementCounterPlaces, CanvasPositionsOnWideAndNarrowScreens) {
    struct Case {
        const char* name;
        float wideX, narrowX, y;
    };
    // Each entry gives x on a wide screen, x on a narrow one and the shared y. Both rows begin at
    // 25 and go on in steps of 60 or 30, so fire, the third, stands at 25 + 2 x 60 = 145 or 25 + 2
    // x 30 = 85. An unknown name, an empty one or one with a capital letter gives the origin.
    const Case cases[] = {
        {"earth", 25, 25, -125},  {"water", 85, 55, -125}, {"fire", 145, 85, -125}, {"air", 205, 115, -125},
        {"void", 265, 145, -125}, {"gem", 325, 175, -125}, {"mud", 0, 0, 0},        {"", 0, 0, 0},
        {"Earth", 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ElementCounters::GetElementCounterPosition(c.name, 1.7777778f), engine::Vec2(c.wideX, c.y))
            << c.name;
        EXPECT_EQ(ElementCounters::GetElementCounterPosition(c.name, 1.3333334f),
                  engine::Vec2(c.narrowX, c.y))
            << c.name;
    }
    // 1.4 itself is wide.
    EXPECT_EQ(ElementCounters::GetElementCounterPosition("gem", 1.4f).x, 325);
}

TEST(ElementCounterPlaces, WorldPositionsSitAboveTheWellsUpperLeft) {
    const engine::Vec3 earth = ElementCounters::GetElementCounterWorldPosition("earth", 1.7777778f);
    // The world place is the canvas place moved 20 right and 20 down, at 40 canvas units to one
    // world unit and measured from the view's upper left corner. For earth that is (25 + 20) / 40
    // to the right and (125 + 20) / 40 down.
    EXPECT_NEAR(earth.x, 2.5f - 7.5f * 1.7777778f + 45.0f / 40, 1e-4f);
    EXPECT_NEAR(earth.y, 14.5f - 145.0f / 40, 1e-4f);
    EXPECT_EQ(earth.z, 0);
    const engine::Vec3 gemNarrow = ElementCounters::GetElementCounterWorldPosition("gem", 1.25f);
    // The narrow place of the gem is 175, so 195 / 40 = 4.875 is added to the left edge at 2.5 -
    // 9.375, which gives -2.
    EXPECT_NEAR(gemNarrow.x, 2.5f - 7.5f * 1.25f + 195.0f / 40, 1e-4f);
}

TEST(ElementCounterPlaces, CountsReadEarnedMinusInTheAirWithSeparators) {
    EXPECT_EQ(ElementCounters::CountText(12, 0), "12");
    EXPECT_EQ(ElementCounters::CountText(12, 12), "0");
    EXPECT_EQ(ElementCounters::CountText(1250, 3), "1,247");
}

class ElementCountersTest : public WidgetWorld {
protected:
    void StartGame(int width = 1280, int height = 720) {
        // The score is stored before Boot, so it is already there for whatever reads it during
        // start-up.
        engine::Store::SetInt("high_score", 1);
        Boot(width, height);
        shell::MenuManager::ShowMenu("GAME");
        Frames(12);
        ASSERT_FALSE(GameManager::IsGameOver());
    }
    // Null means that no widget is in use under this key; the tests rely on that to show that a
    // counter is absent.
    static engine::UiText* text(const char* key) { return ui::TextManager::GetText(key); }
    static engine::UiImage* icon(const char* key) { return ui::ImageManager::GetImage(key); }
};

TEST_F(ElementCountersTest, AGameShowsFourCountersUntilTheFirstAllClearAndTheFirstVoid) {
    StartGame();
    for (const char* key : {"airCountGame", "fireCountGame", "waterCountGame", "earthCountGame"}) {
        ASSERT_NE(text(key), nullptr) << key;
        EXPECT_EQ(text(key)->text(), "0") << key;
    }
    EXPECT_NE(icon("airIconGame"), nullptr);
    EXPECT_EQ(text("voidCountGame"), nullptr);
    EXPECT_EQ(text("gemCountGame"), nullptr);
    EXPECT_EQ(text("fireCountGame")->color, shell::MainManager::FireColor);
    EXPECT_EQ(icon("earthIconGame")->color, shell::MainManager::EarthColor);

    // Changing the progress does not touch the screen. The gem counter appears with the update
    // that follows, and the void counter must stay away until a void is earned.
    GameManager::Progress().AddClear();
    GameMenu::UpdateElementCountText();
    ASSERT_NE(text("gemCountGame"), nullptr);
    EXPECT_EQ(text("gemCountGame")->text(), "1");
    ASSERT_NE(icon("gemIconGame"), nullptr);
    EXPECT_EQ(Box(icon("gemIconGame")).w, 35);
    EXPECT_EQ(Box(icon("gemIconGame")).h, 28);
    EXPECT_EQ(text("voidCountGame"), nullptr);

    GameManager::Progress().AddBlocksDestroyed(2, puzzle::Element::Void, 3);
    GameMenu::UpdateElementCountText();
    ASSERT_NE(text("voidCountGame"), nullptr);
    // Two blocks at multiplier 3 count as six earned.
    EXPECT_EQ(text("voidCountGame")->text(), "6");

    // Leaving the game screen returns all twelve widgets.
    shell::MenuManager::ShowMenu("START");
    Frames(1);
    for (const char* key : {"airCountGame", "fireCountGame", "waterCountGame", "earthCountGame",
                            "voidCountGame", "gemCountGame"})
        EXPECT_EQ(text(key), nullptr) << key;
    for (const char* key :
         {"airIconGame", "fireIconGame", "waterIconGame", "earthIconGame", "voidIconGame", "gemIconGame"})
        EXPECT_EQ(icon(key), nullptr) << key;
}

TEST(CounterContrast, RatiosAsPeopleSeeThem) {
    using engine::Color;
    EXPECT_NEAR(puzzle::ContrastRatio(Color::Black(), Color::White()), 21, 0.01);
    // The order of the two colours must not matter, so the lighter one is put on top of the
    // fraction either way.
    EXPECT_NEAR(puzzle::ContrastRatio(Color::White(), Color::Black()), 21, 0.01);
    EXPECT_NEAR(puzzle::ContrastRatio(Color(1, 0, 0), Color(1, 0, 0)), 1, 1e-6);
    // Fire on the grey well, as the counters read before they had outlines.
    EXPECT_LT(puzzle::ContrastRatio(Color(1, 0, 0), Color(0.5f, 0.5f, 0.5f)), 1.1f);
    EXPECT_NEAR(puzzle::ContrastRatio(Color(0, 0, 1), Color::White()), 8.59, 0.01);
}

TEST_F(ElementCountersTest, EveryIconAndCountStandsOutFromItsOutlineByAtLeastThreeToOne) {
    StartGame();
    // The gem and void counters exist only after a clear and an earned void, so both are brought
    // about before the widgets are collected.
    GameManager::Progress().AddClear();
    GameManager::Progress().AddBlocksDestroyed(2, puzzle::Element::Void, 1);
    GameMenu::UpdateElementCountText();
    std::vector<engine::UiGraphic*> widgets;
    for (const char* key : {"airCountGame", "fireCountGame", "waterCountGame", "earthCountGame",
                            "voidCountGame", "gemCountGame"})
        widgets.push_back(text(key));
    for (const char* key : {"airIconGame", "fireIconGame", "waterIconGame", "earthIconGame", "voidIconGame"})
        widgets.push_back(icon(key));
    for (engine::UiGraphic* widget : widgets) {
        ASSERT_NE(widget, nullptr);
        const std::string name = widget->gameObject().name();
        auto* rim = widget->gameObject().GetComponent<engine::UiOutline>();
        ASSERT_NE(rim, nullptr) << name;
        EXPECT_TRUE(rim->enabled()) << name;
        // The ratio below is worked out from the plain colour, which is what the player sees only
        // if the outline is fully opaque.
        EXPECT_EQ(rim->effectColor.a, 1) << name;
        EXPECT_GE(rim->effectDistance.x, 1) << name;
        EXPECT_GE(puzzle::ContrastRatio(widget->color, rim->effectColor), 3) << name;
    }
    // Back in their pools, the widgets serve other keys without an outline.
    shell::MenuManager::ShowMenu("START");
    Frames(1);
    // The pointers collected above still serve after the menu has changed, because the widgets go
    // back to a pool and are not destroyed. A widget without an outline component passes too.
    for (engine::UiGraphic* widget : widgets)
        if (auto* rim = widget->gameObject().GetComponent<engine::UiOutline>()) {
            EXPECT_FALSE(rim->enabled());
        }
}

TEST_F(ElementCountersTest, OnANarrowScreenTheCountersStaySmallGameAfterGame) {
    // 960 / 720 is 1.33, below the 1.4 where the wide layout begins.
    StartGame(960, 720);
    // Later rounds get their widgets from the pool, so a size that is set only on first use, or
    // left over from another key, would show up there.
    for (int game = 0; game < 3; ++game) {
        ASSERT_NE(icon("waterIconGame"), nullptr) << game;
        EXPECT_EQ(Box(icon("waterIconGame")).w, 20) << game;
        EXPECT_EQ(Box(icon("waterIconGame")).h, 20) << game;
        shell::MenuManager::ShowMenu("START");
        Frames(1);
        shell::MenuManager::ShowMenu("GAME");
        Frames(12);
    }
}

TEST_F(ElementCountersTest, TheConversionShowsWhatIsLeftToTransfer) {
    StartGame();
    engine::Store::SetInt("stored_air", 30);
    engine::Store::SetInt("stored_fire", 7);
    engine::Store::SetInt("stored_water", 2000);
    engine::Store::SetInt("stored_earth", 0);
    engine::Store::SetInt("stored_void", 9);
    // The second, third and fourth arguments are taken off water, fire and air: 2000 - 1000, 7 - 7
    // and 30 - 5. The texts start from the stored amounts here, not from what the game has earned.
    GameMenu::UpdateElementCountTextWithOffsets(0, 1000, 7, 5, 0);
    EXPECT_EQ(text("airCountGame")->text(), "25");
    EXPECT_EQ(text("fireCountGame")->text(), "0");
    EXPECT_EQ(text("waterCountGame")->text(), "1,000");
    EXPECT_EQ(text("earthCountGame")->text(), "0");
    // Nine voids are stored, yet the counter stays hidden: whether it shows depends on the running
    // game, not on the store.
    EXPECT_EQ(text("voidCountGame"), nullptr) << "no void was earned in this game";
}

} // namespace

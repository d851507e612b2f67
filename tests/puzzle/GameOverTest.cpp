/*
 * Runs the end of a game inside a whole puzzle world and checks the results text, the stored bests
 * and the way on to the next menu. The fixture stores bests of 1000 points and speed 3, starts a
 * game and waits for a pair. Most tests then call DoGameOver with a chosen score and speed and
 * read the outcome through the static managers and the store; the last one plays until a column
 * overflows. The conversion test counts frames exactly, because a tap works only once the results
 * have stood long enough.
 */
#include "PuzzleWorld.h"
#include "economy/CurrencyManager.h"
#include "economy/EffectsManager.h"
#include "engine/Store.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameOverManager.h"
#include "puzzle/HighScoreManager.h"
#include "shell/MenuManager.h"
#include "themes/Stickman.h"
#include "ui/CameraManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace puzzle::testing {
namespace {

struct GameOverTest : ::testing::Test {
    void SetUp() override {
        world = std::make_unique<PuzzleWorld>();
        world->root->AddComponent<GameOverManager>();
        world->root->AddComponent<HighScoreManager>();
        world->root->AddComponent<ui::CameraManager>();
        world->root->AddComponent<economy::CurrencyManager>();
        economy::CurrencyManager::Initialize();
        engine::Store::SetInt("high_score", 1000);
        engine::Store::SetInt("high_speed", 3);
        GameManager::StartNewGame();
        // A fatal failure here keeps the test body from running, so each test can rely on a pair
        // being in play.
        ASSERT_TRUE(world->AwaitPair());
    }
    std::unique_ptr<PuzzleWorld> world;
};

TEST_F(GameOverTest, ANewBestScoreIsHighlightedAndStoredAndTheGameStops) {
    // Boosts are stored as text: "0.5" reads as 0.5, and text that is not a number reads as 0.
    engine::Store::SetString("air_boost", "0.5");
    engine::Store::SetString("earth_boost", "oops");
    GameOverManager::DoGameOver(12345, 2, 1);
    EXPECT_TRUE(GameOverManager::IsGameOver());
    EXPECT_EQ(HighScoreManager::endScore(), 12345); // the record goes to the score log
    EXPECT_EQ(HighScoreManager::endSpeed(), 2);
    EXPECT_EQ(GameManager::ScoreTextContent(),
              "<color=#00C3EC>Score 12,345 </color> <color=#00C3EC>*</color>\nSpeed: 2");
    EXPECT_EQ(engine::Store::GetInt("high_score"), 12345);
    // Speed 2 is below the stored 3, so a record score leaves the best speed alone.
    EXPECT_EQ(engine::Store::GetInt("high_speed"), 3);
    EXPECT_FLOAT_EQ(GameOverManager::instance->boosts.air, 0.5f);
    EXPECT_FLOAT_EQ(GameOverManager::instance->boosts.earth, 0);
    EXPECT_FALSE(GameManager::Session().Pairs().isActive);
    EXPECT_FALSE(BlockControlManager::Buttons().Object(TouchControl::Pause)->activeSelf());
    world->Frames(65);
    EXPECT_TRUE(ui::CameraManager::ScreenActive()); // the well darkened behind the results
}

TEST_F(GameOverTest, ANormalGameShowsPlainResultsAndKeepsTheBests) {
    // Speed 3 only equals the stored best, yet it gets the highlight; 999 is below 1000 and is
    // shown plain.
    GameOverManager::DoGameOver(999, 3, 0);
    EXPECT_EQ(GameManager::ScoreTextContent(),
              "Score: 999\n<color=#00C3EC>Speed 3 </color> <color=#00C3EC>*</color>");
    EXPECT_EQ(engine::Store::GetInt("high_score"), 1000);
    GameOverManager::endGameOver();
    EXPECT_EQ(GameManager::ScoreTextContent(), "");
    EXPECT_FALSE(GameOverManager::IsGameOver());
}

TEST_F(GameOverTest, AGameThatWonNothingLeavesItsResultsOnTheFirstTapOfTheConversion) {
    using engine::InputEvent;
    using T = InputEvent::Type;
    struct Case {
        const char* name;
        std::vector<InputEvent> press, release;
    };
    // Press and release go in as separate frames. The pad is plugged in by the same event list
    // that holds its button press.
    const Case cases[] = {
        {"click",
         {InputEvent::OfPointer(T::MouseDown, {300, 300})},
         {InputEvent::OfPointer(T::MouseUp, {300, 300})}},
        {"touch",
         {InputEvent::OfPointer(T::TouchDown, {300, 300}, 1)},
         {InputEvent::OfPointer(T::TouchUp, {300, 300}, 1)}},
        {"Return",
         {InputEvent::OfKey(T::KeyDown, engine::Key::Return)},
         {InputEvent::OfKey(T::KeyUp, engine::Key::Return)}},
        {"gamepad A",
         {InputEvent::OfPadPlug(T::PadAdded, 0), InputEvent::OfPadButton(T::PadDown, engine::PadButton::A)},
         {InputEvent::OfPadButton(T::PadUp, engine::PadButton::A)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, and a finished case leaves the FLOWER menu showing, so each
        // one first goes back to GAME.
        shell::MenuManager::ShowMenu("GAME");
        GameManager::StartNewGame();
        ASSERT_TRUE(world->AwaitPair());
        GameOverManager::DoGameOver(700, 2, 0);
        // Counted from the game's end, the three presses fall on frames 31, 73 and 135: before the
        // conversion starts, after it starts but before it takes taps, and once it takes them.
        world->Frames(30);
        world->Frame(c.press); // too early: the results stand for a second first
        world->Frame(c.release);
        EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "GAME");
        EXPECT_NE(GameManager::ScoreTextContent(), "");
        // The conversion starts a second after the game's end and takes taps a second later.
        world->Frames(40);
        world->Frame(c.press);
        world->Frame(c.release);
        EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "GAME") << "the results stand a moment first";
        world->Frames(60);
        EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "GAME") << "the results wait for the player";
        world->Frame(c.press);
        world->Frame(c.release);
        EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "FLOWER") << "the garden follows the results";
        EXPECT_EQ(GameManager::ScoreTextContent(), "");
        EXPECT_FALSE(GameOverManager::IsGameOver());
    }
}

TEST_F(GameOverTest, TheGameOverStopsTheStickFigure) {
    economy::EffectsManager::createStickman();
    GameOverManager::DoGameOver(10, 1, 0);
    EXPECT_FALSE(economy::EffectsManager::stickmanActive);
    // The figure is only deactivated, so it can still be reached after the game has ended.
    EXPECT_FALSE(economy::EffectsManager::stickman()->gameObject().activeSelf());
}

TEST_F(GameOverTest, AnOverflowingColumnEndsTheGameThroughTheManager) {
    // Hard drops stack every pair on the spawn columns until one overflows.
    for (int drop = 0; drop < 40 && !GameManager::IsGameOver(); ++drop) {
        world->Press(engine::Key::UpArrow);
        world->Frame();
    }
    // The loop also stops after 40 drops, so this tells an overflow from running out of tries.
    ASSERT_TRUE(GameManager::IsGameOver());
    EXPECT_TRUE(GameOverManager::IsGameOver());
    EXPECT_EQ(GameOverManager::instance->gameOverScore, GameManager::score());
    EXPECT_NE(GameManager::ScoreTextContent().find("Score"), std::string::npos);
}

} // namespace
} // namespace puzzle::testing

/*
 * Plays the tutorial through simulated input, one frame of a sixtieth of a second at a time, and
 * checks its script, its effect on the game and the handover to a normal game. Progress is
 * measured by the index of the script's current line, and the helpers run frames until that index
 * or some other condition is reached. The script stops at certain lines until the player moves,
 * rotates, pushes down, drops or clears, so the lessons have to be played in order to get to the
 * later lines. Game, input, clock and store are global state, which the fixture sets up before
 * each test.
 */
#include "../ui/WidgetFixture.h"

#include "engine/Store.h"
#include "engine/UiText.h"
#include "puzzle/Block.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/TutorialManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"

#include <functional>

namespace {

using engine::InputEvent;
using engine::Key;
using puzzle::Element;
using puzzle::GameManager;
using puzzle::TutorialManager;
using T = InputEvent::Type;

// The game booted on a fresh device, its first game started from the menu: the tutorial.
class TutorialManagerTest : public WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        Boot();
        GameManager::StartNewGameFromMenu();
        Frames(12);
        ASSERT_TRUE(TutorialManager::TutorialActive());
    }

    // A missing text reads as an empty string, so conditions may poll it before it has been
    // created.
    static std::string textOf(const char* key) {
        engine::UiText* text = ui::TextManager::GetText(key);
        return text ? text->text() : std::string();
    }
    // The flow is dereferenced unchecked, so a tutorial must have been started before this or
    // line() is called.
    static puzzle::TutorialFlow& flow() { return *TutorialManager::Flow(); }
    static int line() { return flow().tutorialIndex; }
    static void Frame(const std::vector<InputEvent>& events = {}) {
        // Clock and input have to be set before the step, which then sees exactly these events. A
        // key sent down stays down over later frames until its KeyUp is sent.
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::Input::BeginFrame(events);
        engine::World::Step();
    }
    // A tap in the lower left corner, clear of every button.
    static void Tap() {
        // Press and release go into separate frames, so one step runs with the pointer down. A tap
        // therefore costs two frames.
        Frame({InputEvent::OfPointer(T::MouseDown, {20, 20})});
        Frame({InputEvent::OfPointer(T::MouseUp, {20, 20})});
    }
    static void Press(Key key) {
        Frame({InputEvent::OfKey(T::KeyDown, key)});
        Frame({InputEvent::OfKey(T::KeyUp, key)});
    }
    // Runs frames, tapping whenever the script waits for a tap, until the script reaches the
    // line; false if it does not within the time.
    static bool RunToLine(int target, double seconds = 30) {
        // The limit counts turns of the loop, not frames: 3 seconds allow 180 turns, and a turn
        // that taps runs two frames.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            // Checked before any frame runs, so a target already reached returns at once. The
            // target is a minimum, and if the tutorial ends early the last line number decides.
            if (!TutorialManager::TutorialActive() || line() >= target) return line() >= target;
            if (flow().isWaitingForInput)
                Tap();
            else
                Frame();
        }
        return false;
    }
    static bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            Frame();
        }
        // One more check after the last frame, so a condition that this frame fulfils still
        // counts.
        return done();
    }
    static bool PairInPlay() { return GameManager::Session().Pairs().LeftBlock != puzzle::kNoBlock; }
    // Needs a pair in play; callers make sure of that with PairInPlay first.
    static float PairY() {
        return puzzle::BlockPairManager::LeftBlock()->gameObject().transform().position().y;
    }

    // Through the pair's lessons to the line that waits for the first clear.
    static void PlayToTheFirstClearWait() {
        ASSERT_TRUE(RunToLine(14)) << line();
        Press(Key::LeftArrow);
        ASSERT_TRUE(RunToLine(18)) << line();
        Press(Key::RightShift);
        ASSERT_TRUE(RunToLine(23)) << line();
        // Held rather than pressed: the pair must be pushed down over many frames, and the key is
        // let go only once the script has moved on.
        Frame({InputEvent::OfKey(T::KeyDown, Key::DownArrow)});
        ASSERT_TRUE(RunToLine(24, 3)) << line();
        Frame({InputEvent::OfKey(T::KeyUp, Key::DownArrow)});
        ASSERT_TRUE(RunToLine(30)) << line();
        Press(Key::UpArrow);
        ASSERT_TRUE(RunToLine(36)) << line();
    }
    // A square of earth stands in columns 4 and 5; the pair in play lands with a hard drop.
    static void ClearASquare() {
        // The hard drop at the end needs a pair to act on, and after a drop the next one takes a
        // while to appear.
        ASSERT_TRUE(RunUntil(PairInPlay));
        // k = 0 and 2 go to column 4, k = 1 and 3 to column 5, which makes two blocks in each.
        for (int k = 0; k < 4; ++k)
            GameManager::AddBlockToColumn(*puzzle::BlockPairManager::SpawnBlock(Element::Earth, 4 + k % 2));
        Press(Key::UpArrow);
    }
    static void ExpectANormalGameRuns() {
        EXPECT_FALSE(TutorialManager::TutorialActive());
        EXPECT_EQ(engine::Store::GetInt("high_score"), 1);
        EXPECT_FALSE(GameManager::IsGameOver());
        EXPECT_FALSE(GameManager::IsPaused());
        EXPECT_EQ(ui::TextManager::GetText("tutorialText"), nullptr);
        EXPECT_FALSE(ui::ButtonManager::ButtonExists("tutorialSkip"));
        ASSERT_TRUE(RunUntil(PairInPlay, 1));
        // Nothing of the tutorial's blocks may remain; the falling pair does not count towards the
        // height.
        EXPECT_EQ(GameManager::GetMaxBlockHeight(), 0);
        const float y = PairY();
        Frames(30);
        EXPECT_LT(PairY(), y) << "the pair falls by itself";
        EXPECT_EQ(GameManager::Progress().gameType, "STANDARD");
    }
};

TEST_F(TutorialManagerTest, ItsTextIsTypedLetterByLetterBesideTheWellWithASkipButton) {
    engine::UiText* text = ui::TextManager::GetText("tutorialText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Box(text).w, 160);
    EXPECT_EQ(Box(text).h, 375);
    ASSERT_NE(ui::ButtonManager::GetButtonText("tutorialSkip"), nullptr);
    EXPECT_EQ(ui::ButtonManager::GetButtonText("tutorialSkip")->text(), "SKIP");
    EXPECT_FALSE(PairInPlay()) << "the tutorial brings its own first pair";
    // Stops on the very frame that shows the third letter, which gives the count below a fixed
    // start: the five letters left of "Welcome." take ten frames.
    ASSERT_TRUE(RunUntil([] { return line() == 1 && textOf("tutorialText").size() == 3; }, 2));
    EXPECT_EQ(textOf("tutorialText"), "Wel");
    // At 60 frames a second a letter appears every second frame.
    Frames(10);
    EXPECT_EQ(textOf("tutorialText"), "Welcome.");
    // The wait begins one frame after the last letter.
    Frame();
    EXPECT_TRUE(flow().isWaitingForInput);
    Frames(60);
    EXPECT_EQ(line(), 1) << "waits for a tap";
    Tap();
    EXPECT_EQ(line(), 2);
}

TEST_F(TutorialManagerTest, AQuickTapWithinOneFrameEndsAWait) {
    // A quick click or a touchpad tap: press and release arrive before the same frame.
    for (const auto& [down, up] :
         {std::pair{T::MouseDown, T::MouseUp}, std::pair{T::TouchDown, T::TouchUp}}) {
        ASSERT_TRUE(RunUntil([] { return flow().isWaitingForInput; }, 5));
        // Noted afresh for each kind of pointer, because the script has moved on since the last
        // round.
        const int waitingAt = line();
        Frame({InputEvent::OfPointer(down, {20, 20}, 1), InputEvent::OfPointer(up, {20, 20}, 1)});
        EXPECT_GT(line(), waitingAt);
        Frames(2);
    }
}

TEST_F(TutorialManagerTest, ThePairHangsAtHeightElevenUntilItIsMovedRotatedAndPushed) {
    ASSERT_TRUE(RunToLine(10));
    ASSERT_TRUE(PairInPlay());
    const float y = PairY();
    EXPECT_LE(y, 11);
    // Two seconds without input; the height must be exactly the same afterwards, not just close.
    Frames(120);
    EXPECT_EQ(PairY(), y) << "held in the air";
    ASSERT_TRUE(RunToLine(14));
    const int column = puzzle::BlockPairManager::LeftBlock()->column();
    Frames(30);
    EXPECT_EQ(line(), 14);
    Press(Key::LeftArrow);
    EXPECT_EQ(puzzle::BlockPairManager::LeftBlock()->column(), column - 1);
    EXPECT_GT(line(), 14);
    ASSERT_TRUE(RunToLine(18));
    Press(Key::RightShift);
    ASSERT_TRUE(RunToLine(23));
    // A hard drop while the script waits for height 8 counts: both blocks have landed.
    Press(Key::UpArrow);
    ASSERT_TRUE(RunToLine(24, 1)) << line();
}

TEST_F(TutorialManagerTest, ActionsWhileAnInstructionTypesCountAndNoPairStaysFrozen) {
    // Stops one line earlier than the other tests, while the instruction is still being typed, so
    // the key arrives before the script starts to wait for it.
    ASSERT_TRUE(RunToLine(13));
    ASSERT_TRUE(flow().isTyping) << "Move them.";
    Press(Key::LeftArrow);
    // One second is enough only if the early move was remembered; no second key press follows.
    ASSERT_TRUE(RunToLine(15, 1)) << "the move made while it typed counts";
    ASSERT_TRUE(RunToLine(17));
    ASSERT_TRUE(flow().isTyping) << "Spin them.";
    Press(Key::RightShift);
    ASSERT_TRUE(RunToLine(19, 1)) << "so does the spin";
    ASSERT_TRUE(RunToLine(23));
    Frame({InputEvent::OfKey(T::KeyDown, Key::DownArrow)});
    ASSERT_TRUE(RunToLine(24, 3)) << line();
    Frame({InputEvent::OfKey(T::KeyUp, Key::DownArrow)});
    ASSERT_TRUE(RunToLine(29));
    ASSERT_TRUE(flow().isTyping) << "Drop them.";
    Press(Key::UpArrow);
    ASSERT_TRUE(RunToLine(31, 1)) << "the drop made while it typed counts";
    ASSERT_TRUE(RunUntil(PairInPlay, 1));
    const float y = PairY();
    Frames(60);
    EXPECT_LT(PairY(), y) << "the next pair falls by itself";
}

TEST_F(TutorialManagerTest, AStackReachingSixBeforeAnyClearStartsTheWellOver) {
    PlayToTheFirstClearWait();
    EXPECT_EQ(ui::TextManager::GetText("tutorialText")->rect()->anchoredPosition.y, 250);
    // The current line is typed out first, so the text checked later can only come from the
    // warning.
    ASSERT_TRUE(RunUntil([] { return !flow().isTyping; }));
    // A score above zero, so that the reset to 0 can be seen.
    GameManager::Progress().score = 500;
    // Rows of four elements in turn: no square, six high in the first column.
    for (int k = 0; k < 6; ++k)
        GameManager::AddBlockToColumn(
            *puzzle::BlockPairManager::SpawnBlock(k % 2 ? Element::Fire : Element::Water, 0));
    Frame();
    EXPECT_EQ(GameManager::GetMaxBlockHeight(), 0);
    EXPECT_EQ(GameManager::score(), 0);
    EXPECT_EQ(GameManager::speed(), 1);
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(textOf("tutorialText").rfind("Keep the level low!\n", 0), 0u);
    // The warning is typed to its end and the script keeps waiting for the clear, taps or not.
    for (int k = 0; k < 120; ++k)
        Tap();
    EXPECT_EQ(line(), 36);
    EXPECT_EQ(textOf("tutorialText"),
              "Keep the level low!\n            \n\n\n\n\n\n\n\n\nForm 2x2 squares to clear them.");
}

TEST_F(TutorialManagerTest, PlayedToTheEndItStagesTheVoidShowsPickupsAndHandsOverToANormalGame) {
    PlayToTheFirstClearWait();
    ClearASquare();
    // RunUntil sends no taps, so only the clear itself can move the script on.
    ASSERT_TRUE(RunUntil([] { return line() > 36; }, 3)) << "the first clear";
    EXPECT_TRUE(GameManager::IsPaused());
    EXPECT_FALSE(GameManager::IsGameOver());

    ASSERT_TRUE(RunToLine(47));
    // The prepared well of 24 blocks, and a pair whose second block is void.
    EXPECT_EQ(GameManager::GetMaxBlockHeight(), 4);
    ASSERT_TRUE(PairInPlay());
    EXPECT_EQ(puzzle::BlockPairManager::RightBlock()->element(), Element::Void);
    // The script pauses the game while it explains and has to resume it before the drop can be
    // played.
    ASSERT_TRUE(RunToLine(50));
    EXPECT_FALSE(GameManager::IsPaused());
    Press(Key::UpArrow);
    ASSERT_TRUE(RunUntil([] { return line() > 50; }, 3)) << "the void block clears its element";
    EXPECT_TRUE(GameManager::IsPaused());

    ASSERT_TRUE(RunToLine(57));
    EXPECT_NE(engine::GameObject::Find("Coin"), nullptr);
    ASSERT_TRUE(RunToLine(61));
    EXPECT_NE(engine::GameObject::Find("Gem"), nullptr);
    EXPECT_EQ(GameManager::GetMaxBlockHeight(), 0);
    ASSERT_TRUE(RunToLine(65));
    ExpectANormalGameRuns();
}

// Skipping ends the tutorial from wherever it is, paused or not.
TEST_F(TutorialManagerTest, SkipAtAnyPointStartsANormalGame) {
    for (int at : {0, 10, 36, 38}) {
        SCOPED_TRACE(at);
        // The round before left a high score of 1 in the store; without it the new game is a
        // tutorial again.
        engine::Store::DeleteKey("high_score");
        GameManager::StartNewGameFromMenu();
        Frames(12);
        ASSERT_TRUE(TutorialManager::TutorialActive());
        if (at >= 36) PlayToTheFirstClearWait();
        if (at >= 38) {
            ClearASquare();
            ASSERT_TRUE(RunToLine(38, 3));
            ASSERT_TRUE(GameManager::IsPaused());
        }
        // Returns at once where the steps above have already reached the line; for 10 it taps its
        // way there.
        ASSERT_TRUE(RunToLine(at));
        // GetButton's result is used unchecked, so the button has to exist before the click.
        ASSERT_TRUE(RunUntil([] { return ui::ButtonManager::ButtonExists("tutorialSkip"); }, 1));
        ui::ButtonManager::GetButton("tutorialSkip")->Click();
        Frame();
        ExpectANormalGameRuns();
        // Ends the normal game, so the next round starts from the menu again.
        GameManager::QuitActiveGame();
        Frames(2);
    }
}

} // namespace

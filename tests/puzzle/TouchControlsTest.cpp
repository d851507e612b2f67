/*
 * Plays the game through touches and the mouse and checks the on-screen controls in the BALANCED,
 * MODERN and CLASSIC schemes. The fixture's start builds a world, stores the scheme and skin,
 * starts a game and waits for the first pair. A test then turns world points into screen points
 * through the camera and sends one pointer event per frame. Results are read from the pair's
 * column and orientation, the flags on the pooled blocks, and the colour or sprite of a control.
 */
#include "PuzzleWorld.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "puzzle/Block.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/PauseMenu.h"
#include "rules/ReplayPlayer.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace puzzle::testing {
namespace {

using engine::InputEvent;
using T = engine::InputEvent::Type;

// A game on a phone: touch controls only, a camera on the well, the first pair in play.
struct TouchControlsTest : ::testing::Test {
    // The order matters. PuzzleWorld comes with a desktop platform and a fresh store, so the
    // wanted platform and the stored settings are written after it is built, and the settings
    // before StartNewGame, so that the game starts with them.
    void start(std::string_view scheme, int skin = 0, std::string_view platform = "ANDROID") {
        engine::Device::SetScreenSize(1280, 720);
        world = std::make_unique<PuzzleWorld>();
        engine::Device::SetPlatform(std::string(platform));
        BlockControlManager::Initialize();
        world->root->AddComponent<ui::CameraManager>();
        engine::Store::SetInt("high_score", 100);
        engine::Store::SetString("mobile_control", scheme);
        engine::Store::SetInt("current_skin", skin);
        GameManager::StartNewGame();
        ASSERT_TRUE(world->AwaitPair());
    }
    // The platform is set on a static class and would carry over into the next test. This runs
    // while the world still exists, since the fixture's members are destroyed afterwards.
    void TearDown() override { engine::Device::SetPlatform("STANDALONE_LINUX"); }

    static engine::GameObject* control(TouchControl which) {
        return BlockControlManager::Buttons().Object(which);
    }
    // The screen point of a world point.
    static engine::Vec2 screenOf(engine::Vec3 world) {
        engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // Aims at the position of the control's object, which is not the right spot for each control:
    // the CLASSIC keys and the shared rotate disc are touched at an offset from it.
    static engine::Vec2 screenOf(TouchControl which) {
        return screenOf(control(which)->transform().position());
    }
    static engine::SpriteRenderer* rendererOf(TouchControl which) {
        return control(which)->GetComponent<engine::SpriteRenderer>();
    }
    // Sends one event and steps one frame. A finger that went down stays down over later frames
    // until a TouchUp with the same finger number is sent.
    void touch(T type, engine::Vec2 at, int finger = 0) {
        world->Frame({InputEvent::OfPointer(type, at, finger)});
    }
    static int firstColumn() { return BlockPairManager::LeftBlock()->column(); }

    // Held by pointer because it is built in start, not with the fixture, and because one test
    // ends its world midway and builds another.
    std::unique_ptr<PuzzleWorld> world;
};

TEST_F(TouchControlsTest, BalancedButtonsMoveTheirPairAndShowPressed) {
    start("BALANCED");
    ASSERT_NE(control(TouchControl::LeftMove), nullptr);
    EXPECT_TRUE(control(TouchControl::LeftMove)->activeSelf());
    EXPECT_EQ(control(TouchControl::Pause)->name(), "pauseButton");
    const int column = firstColumn();
    touch(T::TouchDown, screenOf(TouchControl::LeftMove));
    EXPECT_EQ(firstColumn(), column - 1);
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::LeftMove)->color.a, 1) << "pressed: the full colour";
    touch(T::TouchUp, screenOf(TouchControl::LeftMove));
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::LeftMove)->color.a,
                    BlockControlManager::Buttons().colors.light.a);

    const int orientation = BlockControlManager::GetOrientation();
    // A second finger, number 1, presses the rotate button. Counterclockwise adds one to the
    // orientation and wraps at four, so 3 is followed by 0.
    touch(T::TouchDown, screenOf(TouchControl::CcwRotate), 1);
    EXPECT_EQ(BlockControlManager::GetOrientation(), (orientation + 1) % 4);
    touch(T::TouchUp, screenOf(TouchControl::CcwRotate), 1);
}

TEST_F(TouchControlsTest, HoldingAMoveButtonRepeatsAfterTheHoldTime) {
    start("BALANCED");
    const int column = firstColumn();
    // The first move comes with the press itself. Eleven more frames bring none, and after
    // thirteen (about 0.22 s) the second move must have happened.
    touch(T::TouchDown, screenOf(TouchControl::RightMove));
    EXPECT_EQ(firstColumn(), column + 1);
    world->Frames(11); // 0.18 s held: no repeat yet
    EXPECT_EQ(firstColumn(), column + 1);
    world->Frames(2);
    EXPECT_EQ(firstColumn(), column + 2);
}

TEST_F(TouchControlsTest, APressOnTheSoftDropAreaNeverShowsButDropsFaster) {
    start("BALANCED");
    engine::Vec2 upperWell = screenOf(engine::Vec3(2.5f, 12.5f, 0));
    touch(T::TouchDown, upperWell);
    // A reference into the pool, not a copy, so the flag read after a later frame is the block's
    // current one.
    const WellBlock& first = GameManager::Session().Pool()[GameManager::Session().Pairs().LeftBlock];
    EXPECT_TRUE(first.doFastFall);
    // Unlike a move button, which turns fully opaque when pressed, this area stays fully
    // transparent, in the frame of the press and while it is held.
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::SoftDrop)->color.a, 0);
    world->Frame();
    EXPECT_TRUE(first.doFastFall);
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::SoftDrop)->color.a, 0);
    touch(T::TouchUp, upperWell);
    EXPECT_FALSE(first.doFastFall);
}

TEST_F(TouchControlsTest, TheLowerWellDropsThePairAtOnce) {
    start("BALANCED");
    Block* first = BlockPairManager::LeftBlock();
    // The touch lands low in the well, at y = 2, where the press means a hard drop; the press at y
    // = 12.5 in the test above gave a soft drop. The landing is complete within the same frame and
    // no release is needed.
    touch(T::TouchDown, screenOf(engine::Vec3(2.5f, 2, 0)));
    EXPECT_FALSE(first->isFalling());
    EXPECT_EQ(GameManager::score(), 1);
}

TEST_F(TouchControlsTest, ThePauseControlPausesTheGame) {
    start("MODERN");
    touch(T::TouchDown, screenOf(TouchControl::Pause));
    EXPECT_TRUE(GameManager::IsPaused());
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::Pause)->color.a, 0);
}

TEST_F(TouchControlsTest, ModernSwipesShiftAndRotate) {
    start("MODERN");
    EXPECT_EQ(control(TouchControl::LeftMove)->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
    const int column = firstColumn();
    engine::Vec2 at = screenOf(engine::Vec3(-6, 8, 0)); // beside the well, on no control
    touch(T::TouchDown, at);
    // 126 pixels to the right are enough for one column. At 200 pixels the finger is still within
    // that same step, so the column must not change again.
    touch(T::TouchMove, {at.x + 126, at.y});
    EXPECT_EQ(firstColumn(), column + 1);
    touch(T::TouchMove, {at.x + 200, at.y});
    EXPECT_EQ(firstColumn(), column + 1);
    // The same finger now moves 130 pixels up without being lifted: one touch can both shift and
    // rotate, and the rotation must not add another shift.
    touch(T::TouchMove, {at.x + 200, at.y + 130});
    EXPECT_EQ(BlockControlManager::GetOrientation(), 1);
    touch(T::TouchUp, {at.x + 200, at.y + 130});
}

TEST_F(TouchControlsTest, TheModernLockHoldsTwoTurnsPerTouch) {
    engine::Store::OpenMemory();
    start("MODERN");
    engine::Store::SetInt("modern_lock", 1);
    // The lock is stored after the game has started, so the manager is told to take up its
    // settings again.
    BlockControlManager::UpdateControlSensitivity();
    engine::Vec2 at = screenOf(engine::Vec3(-6, 3, 0));
    touch(T::TouchDown, at);
    // Three upward steps of 130 pixels ask for three turns. The lock allows two per touch, so the
    // third is dropped and the rotation stays at 2.
    for (int k = 1; k <= 3; ++k)
        touch(T::TouchMove, {at.x, at.y + 130.0f * static_cast<float>(k)});
    EXPECT_EQ(GameManager::Session().Control().currentRotation, 2);
    touch(T::TouchUp, {at.x, at.y + 390});
    // A new touch of the first finger starts the count again.
    touch(T::TouchDown, at);
    touch(T::TouchMove, {at.x, at.y + 130});
    EXPECT_EQ(GameManager::Session().Control().currentRotation, 1);
}

// Swipes, turns held back by the modern lock, and drops by touch: the replay holds the moves they
// made, and plays to the same game without the touch scheme.
TEST_F(TouchControlsTest, ATouchGameReplaysToTheSameGame) {
    engine::Store::OpenMemory();
    start("MODERN");
    engine::Store::SetInt("modern_lock", 1);
    BlockControlManager::UpdateControlSensitivity();
    // The remainders vary the input from pair to pair. Pair 7, for example, asks for three turns
    // (one more than the lock allows), moves 126 pixels sideways and waits two frames before the
    // drop. The limit of 200 pairs stops the loop if the game does not end.
    for (int pair = 0; pair < 200 && !GameManager::IsGameOver(); ++pair) {
        engine::Vec2 at = screenOf(engine::Vec3(-6, 3, 0));
        touch(T::TouchDown, at);
        for (int k = 1; k <= pair % 4; ++k)
            touch(T::TouchMove, {at.x, at.y + 130.0f * static_cast<float>(k)});
        touch(T::TouchMove, {at.x + 126.0f * static_cast<float>(pair % 3), at.y + 130.0f * (pair % 4)});
        touch(T::TouchUp, {at.x + 126.0f * static_cast<float>(pair % 3), at.y + 130.0f * (pair % 4)});
        world->Frames(pair % 5);
        // This touch in the lower well drops the pair at once, so each round places a pair and the
        // well fills up until the game is over.
        touch(T::TouchDown, screenOf(engine::Vec3(2.5f, 2, 0)));
        touch(T::TouchUp, screenOf(engine::Vec3(2.5f, 2, 0)));
        // The result is not checked, because after the last drop no pair comes; the loop condition
        // then sees that the game is over.
        world->AwaitPair();
    }
    ASSERT_TRUE(GameManager::IsGameOver());
    const rules::ReplayOutcome replayed = rules::PlayReplay(GameManager::Session().LastReplay());
    ASSERT_TRUE(replayed.Played()) << replayed.fault;
    const FinishedGame played = GameManager::Session().Finished();
    EXPECT_EQ(replayed.game.score, played.score);
    EXPECT_EQ(replayed.game.speed, played.speed);
    EXPECT_EQ(replayed.game.earned, played.earned);
    // Two games without a single point would also be equal, so the score has to be above zero for
    // the comparison to mean something.
    EXPECT_GT(played.score, 0);
}

TEST_F(TouchControlsTest, ClassicArrowKeysCatchTouchesNearTheirPoint) {
    start("CLASSIC");
    const int column = firstColumn();
    // The right key's point faces the cross's centre, 1.5 units left of the key's middle.
    engine::Vec3 key = control(TouchControl::RightMove)->transform().position();
    // The touch is aimed 1.5 units left of the key's middle, at the point where the key listens,
    // not at its centre.
    touch(T::TouchDown, screenOf(engine::Vec3(key.x - 1.5f, key.y, 0)));
    EXPECT_EQ(firstColumn(), column + 1);
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::RightMove)->color.a, 1) << "pressed: the full colour";
    touch(T::TouchUp, screenOf(engine::Vec3(key.x - 1.5f, key.y, 0)));
    // Classic drop arrows show.
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::SoftDrop)->color.a,
                    BlockControlManager::Buttons().colors.light.a);
}

TEST_F(TouchControlsTest, CmykControlsSwapToTheirPressedSprite) {
    start("CLASSIC", 1);
    // Skin 1 together with the CLASSIC scheme selects this layout, whose controls show a press by
    // changing sprite.
    ASSERT_EQ(BlockControlManager::Buttons().layout, ControlLayoutKind::Cmyk);
    const auto& sheet = BlockControlManager::Buttons().rotateButtonSprites;
    ASSERT_GE(sheet.size(), 2u);
    EXPECT_EQ(rendererOf(TouchControl::CwRotate)->sprite, sheet[0]);
    const int orientation = BlockControlManager::GetOrientation();
    // The clockwise half is the upper right of the shared disc.
    engine::Vec3 disc = control(TouchControl::CwRotate)->transform().position();
    touch(T::TouchDown, screenOf(engine::Vec3(disc.x + 1, disc.y + 1, 0)));
    // Clockwise is one step back, written as +3 modulo 4 so that it does not go negative: from 0
    // it leads to 3.
    EXPECT_EQ(BlockControlManager::GetOrientation(), (orientation + 3) % 4);
    EXPECT_EQ(rendererOf(TouchControl::CwRotate)->sprite, sheet[1]);
    // The colour stays white while pressed, so in this layout the press shows through sprite 1 of
    // the sheet and not through a change of alpha.
    EXPECT_EQ(rendererOf(TouchControl::CwRotate)->color, engine::Color::White());
    touch(T::TouchUp, screenOf(engine::Vec3(disc.x + 1, disc.y + 1, 0)));
    EXPECT_EQ(rendererOf(TouchControl::CwRotate)->sprite, sheet[0]);
}

TEST_F(TouchControlsTest, AnUnknownSchemeIsLoggedOnceAndReplacedByBalanced) {
    std::vector<std::string> lines;
    // Added before start, because the error is logged while the game is being set up. Other log
    // lines are filtered out, so the exact comparison below also proves that the message came
    // once.
    int id = engine::AddLogListener([&](const std::string& line) {
        if (line.find("CONTROL SCHEME") != std::string::npos) lines.push_back(line);
    });
    start("SIDEWAYS");
    EXPECT_EQ(lines, (std::vector<std::string>{"ERROR LOADING [SIDEWAYS] CONTROL SCHEME"}));
    // The replacement is written to the store too, so the unknown name is gone from the settings.
    EXPECT_EQ(engine::Store::GetString("mobile_control"), "BALANCED");
    EXPECT_EQ(BlockControlManager::Buttons().controlScheme, "BALANCED");
    BlockControlManager::UpdateControlScheme("DIAGONAL");
    // The listener writes into the local vector, so it has to be removed before that vector goes
    // out of scope at the end of the test.
    engine::RemoveLogListener(id);
    EXPECT_EQ(lines.back(), "ERROR UPDATING [DIAGONAL] CONTROL SCHEME");
    // An unknown name in an update is logged and otherwise ignored: the stored scheme stays as it
    // was, while a known name, as below, is stored.
    EXPECT_EQ(engine::Store::GetString("mobile_control"), "BALANCED");
    BlockControlManager::UpdateControlScheme("MODERN");
    EXPECT_EQ(engine::Store::GetString("mobile_control"), "MODERN");
}

TEST_F(TouchControlsTest, PointerModePressesControlsAndSwipesInEveryScheme) {
    start("BALANCED");
    BlockControlManager::instance->touchPass.useMouseInputs = true;
    // The mouse must not arrive as a touch here, as the test is about the pointer path that the
    // line above switches on.
    engine::Input::SetMouseActsAsTouch(false);
    const int column = firstColumn();
    const engine::Vec2 left = screenOf(TouchControl::LeftMove);
    // The same pointer does two things: the press on the button moves the pair one column left,
    // and the drag that follows counts as a swipe from the place of the press.
    touch(T::MouseDown, left);
    EXPECT_EQ(firstColumn(), column - 1);
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::LeftMove)->color.a, 1) << "pressed: the full colour";
    // Dragged 126 pixels right: the swipe shifts back once, then only past 375 pixels.
    touch(T::MouseMove, {left.x + 126, left.y});
    EXPECT_EQ(firstColumn(), column);
    touch(T::MouseMove, {left.x + 300, left.y});
    EXPECT_EQ(firstColumn(), column);
    touch(T::MouseUp, {left.x + 300, left.y});
    EXPECT_FLOAT_EQ(rendererOf(TouchControl::LeftMove)->color.a,
                    BlockControlManager::Buttons().colors.light.a);
    // The release has to end the swipe as well as the button press; a tracker still active would
    // treat the next press as part of this drag.
    EXPECT_EQ(BlockControlManager::Buttons().swipes.phaseOf(SwipeTracker::kPointerId), SwipeTracker::Idle);
    // A static input setting, put back for the tests that follow.
    engine::Input::SetMouseActsAsTouch(true);
}

TEST_F(TouchControlsTest, OnADesktopTheMouseWorksTheControlsAndThePause) {
    start("BALANCED", 0, "STANDALONE_LINUX");
    const int column = firstColumn();
    // Here the mouse works on the desktop platform without the pointer mode being switched on, as
    // the test above had to do.
    touch(T::MouseDown, screenOf(TouchControl::RightMove));
    touch(T::MouseUp, screenOf(TouchControl::RightMove));
    EXPECT_EQ(firstColumn(), column + 1);
    touch(T::MouseDown, screenOf(TouchControl::Pause));
    EXPECT_TRUE(GameManager::IsPaused());
}

TEST_F(TouchControlsTest, AWorldEndingWithThePauseScreenUpLeavesNoButtonBehind) {
    start("BALANCED", 0, "STANDALONE_LINUX");
    touch(T::MouseDown, screenOf(TouchControl::Pause));
    ASSERT_TRUE(puzzle::PauseMenu::pauseButton);
    // Ends the world with the pause screen still open. The static button handles of PauseMenu
    // outlast it, so they must turn false and not go on pointing at buttons of the old world.
    world.reset();
    // The next world's first screen hides the pause screen that was up: it finds nothing to pool.
    world = std::make_unique<PuzzleWorld>();
    EXPECT_FALSE(puzzle::PauseMenu::pauseButton);
    EXPECT_FALSE(puzzle::PauseMenu::mainMenuButton);
    const std::size_t buttons = ui::ButtonManager::ButtonCount();
    const std::size_t pooled = ui::ButtonManager::PooledButtonCount();
    // Both counts must stay the same: hiding a screen that has no buttons may neither remove one
    // nor put one into the pool.
    puzzle::PauseMenu::Hide();
    EXPECT_EQ(ui::ButtonManager::ButtonCount(), buttons);
    EXPECT_EQ(ui::ButtonManager::PooledButtonCount(), pooled);
}

TEST_F(TouchControlsTest, OnADesktopAnIdleSoftDropKeyLeavesTheMouseSoftDropAlone) {
    start("BALANCED", 0, "STANDALONE_LINUX");
    const WellBlock& first = GameManager::Session().Pool()[GameManager::Session().Pairs().LeftBlock];
    const engine::Vec2 upperWell = screenOf(engine::Vec3(2.5f, 12.5f, 0));
    touch(T::MouseDown, upperWell);
    // The flag is read before each step, so the first pass sees the frame of the press and the
    // others see frames with no input, in which the idle key must not clear it.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(first.doFastFall) << "frame " << frame;
        world->Frame();
    }
    // The key held and let go while the mouse still holds: the release ends the drop in its
    // frame, the held mouse asks again in the next.
    world->Frame({InputEvent::OfKey(T::KeyDown, engine::Key::DownArrow)});
    EXPECT_TRUE(first.doFastFall);
    world->Frame({InputEvent::OfKey(T::KeyUp, engine::Key::DownArrow)});
    EXPECT_FALSE(first.doFastFall);
    world->Frame();
    EXPECT_TRUE(first.doFastFall);
    touch(T::MouseUp, upperWell);
    EXPECT_FALSE(first.doFastFall);
}

TEST_F(TouchControlsTest, VisibilityForMenusAndTheTutorial) {
    start("BALANCED");
    BlockControlManager::HideControlButtonsShowPause();
    EXPECT_FALSE(control(TouchControl::LeftMove)->activeSelf());
    EXPECT_TRUE(control(TouchControl::Pause)->activeSelf());
    // Shows one group by name. The move buttons hidden above must stay hidden, so the call may not
    // bring back the other controls.
    BlockControlManager::ShowControlButtons("ROTATE");
    EXPECT_TRUE(control(TouchControl::CwRotate)->activeSelf());
    EXPECT_FALSE(control(TouchControl::RightMove)->activeSelf());
    // Brings the move buttons back as well, which is why LeftMove is visible when the "MOVE" call
    // below is shown to change nothing.
    BlockControlManager::ShowControlButtonsHidePause();
    EXPECT_FALSE(control(TouchControl::Pause)->activeSelf());
    BlockControlManager::HideControlButtons("MOVE"); // only the drops can be hidden one by one
    EXPECT_TRUE(control(TouchControl::LeftMove)->activeSelf());
    BlockControlManager::HideControlButtons("HARD_DROP");
    EXPECT_FALSE(control(TouchControl::HardDrop)->activeSelf());
    // The name here is "HARD", not the "HARD_DROP" used for hiding. The renderer is returned
    // although the control itself has just been hidden.
    EXPECT_EQ(BlockControlManager::GetDropRenderer("HARD"), rendererOf(TouchControl::HardDrop));
    EXPECT_EQ(BlockControlManager::GetDropRenderer("SOFT"), rendererOf(TouchControl::SoftDrop));
}

} // namespace
} // namespace puzzle::testing

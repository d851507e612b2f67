/*
 * Drives the puzzle's static managers through a PuzzleWorld, frame by frame, and checks what a
 * player would notice: positions, texts, colours, sprites and menus. A test builds its world
 * first, then starts a game and waits for a pair, because the left and right blocks can be null
 * while no pair is in play. Input enters as key events on a frame, and results are read back
 * through GameManager, BlockPairManager or the components on the block objects. Tests that change
 * an accessibility option set it back at the end, so the next test does not start with it.
 */
#include "PuzzleWorld.h"
#include "economy/FloatingTextManager.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/UiText.h"
#include "engine/World.h"
#include "puzzle/AccessibilityOptions.h"
#include "puzzle/Block.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/Diamond.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "shell/MenuManager.h"
#include "ui/TextManager.h"

#include <gtest/gtest.h>

namespace puzzle::testing {
namespace {

using engine::Key;

engine::Vec3 positionOf(engine::GameObject* object) {
    return object->transform().position();
}

// Plays one turn from start to landing. The left block starts in column 2, so a single step left
// puts it in column 1, and the drop itself is worth one point.
TEST(PuzzleManagers, AGameByKeyboardMovesDropsAndScores) {
    PuzzleWorld world;
    GameManager::StartNewGame();
    EXPECT_EQ(GameManager::ScoreTextContent(), "Score: 0\nSpeed: 1");
    ASSERT_TRUE(world.AwaitPair());
    Block* first = BlockPairManager::LeftBlock();
    ASSERT_NE(first, nullptr);
    // Kept for the last check: the landed block stays in the well, so the next pair must come with
    // a different object.
    engine::GameObject* firstObject = &first->gameObject();
    EXPECT_EQ(firstObject->name(), "Block");
    EXPECT_EQ(firstObject->layer(), BlockPairManager::kBlockLayer);
    world.Press(Key::LeftArrow);
    EXPECT_EQ(first->column(), 1);
    world.Press(Key::UpArrow);
    EXPECT_FALSE(first->isFalling());
    // Landed in column 1, row 0: the block object stands at (1, 1).
    EXPECT_FLOAT_EQ(positionOf(firstObject).x, 1);
    // An object stands one unit above its row number, so row 0 gives y = 1, while x equals the
    // column.
    EXPECT_FLOAT_EQ(positionOf(firstObject).y, 1);
    EXPECT_EQ(GameManager::ScoreTextContent(), "Score: 1\nSpeed: 1");
    // The score is checked in two places, as the manager's string and as the text object that
    // displays it, since one could change without the other.
    ASSERT_NE(ui::TextManager::GetText("scoreText"), nullptr);
    EXPECT_EQ(ui::TextManager::GetText("scoreText")->text(), "Score: 1\nSpeed: 1");
    // The next pair follows at once.
    world.Frame();
    ASSERT_NE(BlockPairManager::LeftBlock(), nullptr);
    EXPECT_NE(&BlockPairManager::LeftBlock()->gameObject(), firstObject);
}

TEST(PuzzleManagers, HoldingTheSoftDropKeyFallsAtTenUnitsPerSecond) {
    PuzzleWorld world;
    GameManager::StartNewGame();
    ASSERT_TRUE(world.AwaitPair());
    engine::GameObject& first = BlockPairManager::LeftBlock()->gameObject();
    engine::GameObject& second = BlockPairManager::RightBlock()->gameObject();
    using T = engine::InputEvent::Type;
    // The key goes down with no release, unlike Press, so the soft drop stays on through the
    // frames that follow.
    world.Frame({engine::InputEvent::OfKey(T::KeyDown, Key::DownArrow)});
    float y = positionOf(&first).y;
    // Six frames of 1/60 s make 0.1 s, and ten units per second over that time is a fall of 1.0.
    // The start height is read after the key-down frame, which keeps that frame's own fall out of
    // the sum.
    world.Frames(6);
    EXPECT_NEAR(y - positionOf(&first).y, 1.0f, 1e-3f);
    EXPECT_NEAR(positionOf(&first).y, positionOf(&second).y, 1e-5f);
    world.Frame({engine::InputEvent::OfKey(T::KeyUp, Key::DownArrow)});
    y = positionOf(&first).y;
    world.Frames(6);
    // After the release the pair falls at 1.3 units per second again, which is 0.13 over the same
    // six frames.
    EXPECT_NEAR(y - positionOf(&first).y, 1.3f / 10, 1e-3f);
}

// Texts on the canvas that show exactly `content`.
int TextsReading(std::string_view content) {
    // Inactive objects are skipped, so a text that has been hidden does not count, and a message
    // shown twice gives 2 where the tests expect 1.
    int count = 0;
    for (engine::GameObject* object : engine::World::Objects())
        if (auto* text = object->GetComponent<engine::UiText>();
            text && object->activeInHierarchy() && text->text() == content)
            ++count;
    return count;
}

TEST(PuzzleManagers, SpeedUpsAndAllClearsFlashOverTheWell) {
    PuzzleWorld world;
    economy::FloatingTextManager::Initialize();
    GameManager::StartNewGame();
    // Ten counted drops raise the speed from 1 to 2. Calling BlockDropped directly gives no
    // points, so the score stays at 0.
    for (int drop = 0; drop < 10; ++drop)
        GameManager::BlockDropped();
    // No frame has been stepped since the tenth drop, so the message has to appear within that
    // call.
    EXPECT_EQ(TextsReading("Speed Up!"), 1);
    EXPECT_EQ(GameManager::ScoreTextContent(), "Score: 0\nSpeed: 2");
    ASSERT_TRUE(world.AwaitPair());
    // Going over columns 4 and 5 twice builds a 2 by 2 square of fire: two blocks at the bottom,
    // then two on top of them.
    for (int column : {4, 5, 4, 5})
        GameManager::AddBlockToColumn(*BlockPairManager::SpawnBlock(Element::Fire, column));
    // Without the pair, the square is all the well holds.
    GameManager::Session().Pairs().ClearPairAndPreview();
    GameManager::CheckForDestroyBlocks(1);
    // Twenty frames are a third of a second, enough for the square to clear and for both texts to
    // be up at the same moment.
    world.Frames(20);
    EXPECT_EQ(TextsReading("All Clear"), 1);
    EXPECT_EQ(TextsReading("200"), 1) << "the all-clear's points float at the well's foot";
}

TEST(PuzzleManagers, PreviewStandsBesideTheWellAndShowsTheVoidLook) {
    PuzzleWorld world;
    GameManager::StartNewGame();
    engine::GameObject* left = BlockPairManager::PreviewLeftBlock();
    engine::GameObject* right = BlockPairManager::PreviewRightBlock();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->name(), "PreviewBlock_Left");
    EXPECT_EQ(right->name(), "PreviewBlock_Right");
    // The previews stand at the same height just outside columns 0 and 5, at x = -1 and x = 6.
    EXPECT_EQ(positionOf(left), (engine::Vec3{-1, 14, 0.1f}));
    EXPECT_EQ(positionOf(right), (engine::Vec3{6, 14, 0.1f}));
    ASSERT_TRUE(world.AwaitPair());
    // A queued diamond does not touch the pair in play. The first drop brings it into the right
    // preview, and the second drop brings it from there into the pair.
    BlockPairManager::QueueDiamond();
    world.Press(Key::UpArrow);
    world.Frame();
    ASSERT_EQ(GameManager::Session().Pairs().previewRightType, Element::Void);
    EXPECT_NE(right->GetComponent<Diamond>(), nullptr);
    world.Press(Key::UpArrow);
    world.Frame();
    // The void block falls as the pair's second block; the preview loses the look.
    Block* second = BlockPairManager::RightBlock();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type(), "void");
    EXPECT_NE(second->gameObject().GetComponent<Diamond>(), nullptr);
    // The preview is looked at one frame after the pair has taken the void over, when its Diamond
    // component must be gone.
    world.Frame();
    EXPECT_EQ(right->GetComponent<Diamond>(), nullptr);
}

TEST(PuzzleManagers, ThemeColoursRepaintThePairAndThePreviewAtOnce) {
    PuzzleWorld world;
    GameManager::StartNewGame();
    ASSERT_TRUE(world.AwaitPair());
    engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    // No frame is stepped between this call and the checks, so blocks that already exist must be
    // repainted by the call itself and not by a later update.
    BlockPairManager::ChangeBlockColors(grey, grey, grey, grey);
    auto* pairRenderer = BlockPairManager::LeftBlock()->gameObject().GetComponent<engine::SpriteRenderer>();
    auto* previewRenderer = BlockPairManager::PreviewLeftBlock()->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(pairRenderer->color, grey);
    EXPECT_EQ(previewRenderer->color, grey);
    // Every tile carries its element's mark, a theme's own sprites too, unless the player turned
    // the marks off.
    engine::Transform* mark = BlockPairManager::LeftBlock()->gameObject().transform().Find("Mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->gameObject().activeSelf());
    // It sorts with its tile (just nearer the camera), so whatever covers the well covers it too.
    EXPECT_EQ(mark->gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder,
              pairRenderer->sortingOrder);
    EXPECT_LT(mark->position().z, BlockPairManager::LeftBlock()->transform().position().z);
    // Setting sprites also undoes the grey tint: the renderer goes back to white, so a theme's
    // sprites show in their own colours.
    BlockPairManager::ChangeBlockSprites({}, {}, {}, {});
    EXPECT_TRUE(mark->gameObject().activeSelf());
    EXPECT_EQ(pairRenderer->color, engine::Color::White());
    // The sprites are set once more after the option changes, and the mark is expected to follow
    // the option at that point.
    puzzle::AccessibilityOptions::SetColorblindMarks(false);
    BlockPairManager::ChangeBlockSprites({}, {}, {}, {});
    EXPECT_FALSE(mark->gameObject().activeSelf());
    puzzle::AccessibilityOptions::SetColorblindMarks(true);
}

TEST(PuzzleManagers, PooledBlocksComeBackAtFullSize) {
    PuzzleWorld world;
    GameManager::StartNewGame();
    ASSERT_TRUE(world.AwaitPair());
    GameSession& session = GameManager::Session();
    // A square of fire waits in the well for the next pair's landing.
    for (int column : {4, 5, 4, 5}) {
        Block* block = BlockPairManager::SpawnBlock(Element::Fire, column);
        GameManager::AddBlockToColumn(*block);
    }
    // Counted after the square is spawned, so its four blocks are included. If the count is
    // unchanged later, the next pair was built from objects that already existed.
    int made = session.Pool().Made();
    // The landing sets off the clearing of the waiting square. No pair is in play while it
    // shrinks, so the loop below waits for a left block, for 60 frames (one second) at most.
    world.Press(Key::UpArrow);
    // The square shrinks away; the next pair reuses pooled objects, shrunk ones at full size.
    for (int frame = 0; frame < 60 && BlockPairManager::LeftBlock() == nullptr; ++frame)
        world.Frame();
    ASSERT_NE(BlockPairManager::LeftBlock(), nullptr);
    // The cell must be empty first; otherwise the square never shrank and the size check below
    // would prove nothing.
    EXPECT_EQ(session.Well().TypeAt(4, 0), Element::None);
    EXPECT_EQ(session.Pool().Made(), made);
    for (Block* block : {BlockPairManager::LeftBlock(), BlockPairManager::RightBlock()}) {
        EXPECT_EQ(block->gameObject().transform().localScale(), (engine::Vec3{1, 1, 1}));
        EXPECT_EQ(block->gameObject().name(), "Block");
    }
}

TEST(PuzzleManagers, VortexVoidTurnsAtTenFramesPerSecond) {
    PuzzleWorld world;
    // The look is chosen before the game starts, so the void block spawned below already has it.
    BlockPairManager::ChangeDiamond("BW_VORTEX", {});
    GameManager::StartNewGame();
    ASSERT_TRUE(world.AwaitPair());
    Block* block = BlockPairManager::SpawnBlock(Element::Void, 0);
    auto* diamond = block->gameObject().GetComponent<Diamond>();
    ASSERT_NE(diamond, nullptr);
    EXPECT_TRUE(diamond->animated());
    auto* renderer = block->gameObject().GetComponent<engine::SpriteRenderer>();
    std::vector<const engine::Sprite*> shown;
    for (int frame = 0; frame < 24; ++frame) {
        world.Frame();
        // Stores a sprite just when it differs from the last one, so the list grows by one with
        // each change. At ten changes a second a sprite lasts six frames, and 24 frames hold about
        // four changes.
        if (shown.empty() || shown.back() != renderer->sprite) shown.push_back(renderer->sprite);
    }
    // 0.4 s: the first frame and four more.
    EXPECT_GE(shown.size(), 4u);
    EXPECT_LE(shown.size(), 5u);
    // The void's mark shows on its animated looks too.
    EXPECT_TRUE(block->gameObject().transform().Find("Mark")->gameObject().activeSelf());
    // With reduced flashing the vortex holds still.
    puzzle::AccessibilityOptions::SetReducedFlashing(true);
    const engine::Sprite* held = nullptr;
    for (int frame = 0; frame < 24; ++frame) {
        world.Frame();
        // The reference is taken after the first frame with the option on, so one last change in
        // that frame is allowed, but none after it.
        if (frame == 0) held = renderer->sprite;
        EXPECT_EQ(renderer->sprite, held) << "frame " << frame;
    }
    puzzle::AccessibilityOptions::SetReducedFlashing(false);
}

TEST(KeyBindings, FreshInstallationPlaysWithTheDefaultsAndStoresEmptyNames) {
    PuzzleWorld world;
    EXPECT_EQ(ControlsManager::instance->leftKey, Key::LeftArrow);
    EXPECT_EQ(ControlsManager::instance->rotateCCWKey, Key::Space);
    GameManager::StartNewGameFromMenu();
    // Six empty names joined by five semicolons: an action left on its default key is stored as an
    // empty name, not as the name of that key.
    EXPECT_EQ(engine::Store::GetString("keyboard_control"), ";;;;;");
}

TEST(KeyBindings, StoredNamesBindAtStartAndUnknownNamesKeepTheirKey) {
    engine::Store::OpenMemory();
    PuzzleWorld world;
    const char* names[] = {"A", "D", "S", "W", "E", "Nonsense"};
    // The order of the names follows kLocalKeys: left, right, soft drop, hard drop, clockwise,
    // counterclockwise.
    for (std::size_t k = 0; k < 6; ++k)
        engine::Store::SetString(ControlsManager::kLocalKeys[k], names[k]);
    ControlsManager::InitializeControlsFromPrefs();
    const ControlsManager& keys = *ControlsManager::instance;
    EXPECT_EQ(keys.leftKey, Key::A);
    EXPECT_EQ(keys.rightKey, Key::D);
    EXPECT_EQ(keys.softDropKey, Key::S);
    EXPECT_EQ(keys.hardDropKey, Key::W);
    EXPECT_EQ(keys.rotateCWKey, Key::E);
    // The sixth name matches no key, so this action stays on Space, yet the controls string below
    // still returns the stored name as it was written.
    EXPECT_EQ(keys.rotateCCWKey, Key::Space);
    EXPECT_EQ(ControlsManager::GetControlsString(), "A;D;S;W;E;Nonsense");
    GameManager::StartNewGame();
    ASSERT_TRUE(world.AwaitPair());
    world.Press(Key::A);
    EXPECT_EQ(BlockPairManager::LeftBlock()->column(), 1);
    // The left arrow was replaced by A and must do nothing now; if it still worked, the block
    // would move on to column 0.
    world.Press(Key::LeftArrow);
    EXPECT_EQ(BlockPairManager::LeftBlock()->column(), 1);
}

TEST(PuzzleManagers, PausedGameStandsStillAndResumesWithTheScoreText) {
    PuzzleWorld world;
    GameManager::StartNewGame();
    ASSERT_TRUE(world.AwaitPair());
    Block* first = BlockPairManager::LeftBlock();
    float y = positionOf(&first->gameObject()).y;
    // DoPause is a toggle: this call pauses, and the second one below resumes. The 30 frames
    // between them are half a second in which the pair may not move.
    GameManager::DoPause();
    world.Frames(30);
    EXPECT_FLOAT_EQ(positionOf(&first->gameObject()).y, y);
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "PAUSE");
    // The text is emptied during the pause to show that resuming writes it again.
    GameManager::ClearScoreText();
    GameManager::DoPause();
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "GAME");
    EXPECT_EQ(GameManager::ScoreTextContent(), "Score: 0\nSpeed: 1");
    world.Frame();
    EXPECT_LT(positionOf(&first->gameObject()).y, y);
}

TEST(PuzzleManagers, QuitWithoutAGameDoesNothing) {
    PuzzleWorld world;
    ASSERT_TRUE(GameManager::IsGameOver());
    // With no game running the call must leave the state as it is; the second call, made with a
    // pair in play, has to end the game and remove both the pair and the preview.
    GameManager::QuitActiveGame();
    EXPECT_TRUE(GameManager::IsGameOver());
    GameManager::StartNewGame();
    ASSERT_TRUE(world.AwaitPair());
    GameManager::QuitActiveGame();
    EXPECT_TRUE(GameManager::IsGameOver());
    world.Frames(5);
    EXPECT_EQ(BlockPairManager::LeftBlock(), nullptr);
    EXPECT_EQ(BlockPairManager::PreviewLeftBlock(), nullptr);
}

TEST(GameScreen, StartsAGameShortlyAfterItShows) {
    PuzzleWorld world;
    GameMenu::Show();
    // The game is still not running after six frames (0.1 s) but is after twelve (0.2 s), so the
    // start delay lies between the two.
    world.Frames(6);
    EXPECT_TRUE(GameManager::IsGameOver());
    world.Frames(6);
    EXPECT_FALSE(GameManager::IsGameOver());
    // Shown again during the game (after a pause), it starts nothing.
    GameManager::AddPoints(5, AwardType::Drop, {});
    GameMenu::Show();
    // Twenty frames are more than the twelve that were enough for the first start. A second start
    // would have put the score back to 0, so the five points act as a marker.
    world.Frames(20);
    EXPECT_EQ(GameManager::score(), 5);
    GameMenu::Hide();
    EXPECT_EQ(GameManager::ScoreTextContent(), "");
}

} // namespace
} // namespace puzzle::testing

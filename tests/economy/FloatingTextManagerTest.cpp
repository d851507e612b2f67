/*
 * Boots the whole game headless for each test and checks the short-lived texts and effects it
 * floats over play: general texts, element totals, the menu line, the chain banner and the burst
 * of a cleared square. A test spawns something through the manager, or through the game code that
 * leads to it, then reads the resulting object's words, size, place and alpha. Time moves only
 * when frames run, so everything spawned between two runs shares one moment. The general texts are
 * a reused pool named floatingText0, floatingText1 and so on, and many checks depend on which one
 * the next spawn takes.
 */
#include "economy/FloatingTextManager.h"
#include "economy/FloatingText.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/UiOutline.h"
#include "engine/UiRect.h"
#include "engine/World.h"
#include "puzzle/AccessibilityOptions.h"
#include "puzzle/ClearBurst.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameOverManager.h"
#include "shell/InitializerScript.h"
#include "ui/CameraManager.h"
#include "ui/TextManager.h"

#include <gtest/gtest.h>

#include <string>

namespace economy {
namespace {

// The game booted headless on a 16:9 screen: the floating texts are made at start-up.
struct FloatingTextTest : ::testing::Test {
    void SetUp() override { boot(1280, 720); }
    // The old world, clock, input and store are replaced first, and the screen and platform are
    // set before the scene is made, so start-up sees the right size. A failed ASSERT here ends
    // only boot: googletest skips the test body when that happens in SetUp, but a test that calls
    // boot itself runs on.
    static void boot(int width, int height) {
        engine::World::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Store::OpenMemory();
        engine::Device::SetScreenSize(width, height);
        engine::Device::SetPlatform("STANDALONE_LINUX");
        shell::InitializerScript::CreateStartupScene();
        frames(1);
        ASSERT_NE(ui::TextManager::canvas(), nullptr);
    }
    void TearDown() override { engine::World::Reset(); }
    // Each frame is 1/60 s with no input, so 60 frames are one second of game time.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Time::BeginFrame(1.0 / 60);
            engine::Input::BeginFrame({});
            engine::World::Step();
        }
    }
    static engine::UiText* text(const std::string& key) { return ui::TextManager::GetText(key); }
    static engine::Vec2 position(engine::UiText* t) { return t->rect()->anchoredPosition; }
};

TEST_F(FloatingTextTest, StartUpMakesThreeGeneralTextsAndTheElementTexts) {
    EXPECT_EQ(FloatingTextManager::numTexts(), 3);
    EXPECT_EQ(FloatingTextManager::IdleTextCount(), 3u);
    for (const char* key :
         {"floatingText0", "floatingText2", "airFloatingText", "voidFloatingText", "menuFloatingText"}) {
        ASSERT_NE(text(key), nullptr) << key;
        EXPECT_FALSE(text(key)->gameObject().activeSelf()) << key;
    }
}

TEST_F(FloatingTextTest, ALongServerMessageBreaksIntoLinesWithinTheScreen) {
    FloatingTextManager::SpawnFloatingMenuText(
        "Server Error: Failed to connect to 127.0.0.1 port 1 after 19 ms: Couldn't connect to server", 30,
        {2.5f, 12});
    engine::UiText* message = text("floatingText0");
    const float canvasWidth = ui::TextManager::canvas()->size().x;
    EXPECT_LE(message->rect()->sizeDelta.x, canvasWidth);
    EXPECT_EQ(message->horizontalOverflow, engine::HorizontalOverflow::Wrap);
    // The same text reused for points keeps the small box of a game text.
    frames(200);
    // The 200 frames are 3.3 s, long enough for the message to fade, so all three general texts
    // are idle again. Three spawns use each of them once, which brings floatingText0 back whatever
    // its place in the queue.
    for (int i = 0; i < 3; ++i)
        FloatingTextManager::SpawnFloatingPointsText(5, {2, 3});
    EXPECT_EQ(message->rect()->sizeDelta.x, 300);
    EXPECT_EQ(message->horizontalOverflow, engine::HorizontalOverflow::Overflow);
}

TEST_F(FloatingTextTest, MoreTextsAreMadeOnDemandAndThenReusedOldestFirst) {
    // The first three spawns empty the idle pool, and the last two make floatingText3 and
    // floatingText4.
    for (int i = 0; i < 5; ++i)
        FloatingTextManager::SpawnFloatingPointsText(10 * i, {2, 3});
    EXPECT_EQ(FloatingTextManager::numTexts(), 5);
    ASSERT_NE(text("floatingText4"), nullptr);
    EXPECT_EQ(FloatingTextManager::IdleTextCount(), 0u);
    frames(125); // 2 s to fade out at 0.5 alpha per second
    EXPECT_EQ(FloatingTextManager::IdleTextCount(), 5u);
    EXPECT_FALSE(text("floatingText0")->gameObject().activeSelf());
    // All five are idle and floatingText0 was used first, so it is the one taken. No sixth text is
    // made, and four stay idle.
    FloatingTextManager::SpawnFloatingText("Speed Up!", 30, {2.5f, 5});
    EXPECT_EQ(FloatingTextManager::numTexts(), 5);
    EXPECT_EQ(FloatingTextManager::IdleTextCount(), 4u);
    EXPECT_EQ(text("floatingText0")->text(), "Speed Up!");
    EXPECT_TRUE(text("floatingText0")->gameObject().activeSelf());
}

TEST_F(FloatingTextTest, PointsTextsRiseFadeAndSizeByAmount) {
    // 999 and 1000 stand on either side of a size step: 36 below it, 40 from it on.
    FloatingTextManager::SpawnFloatingPointsText(999, {2, 3});
    FloatingTextManager::SpawnFloatingPointsText(1000, {2, 3});
    engine::UiText* first = text("floatingText0");
    EXPECT_EQ(first->text(), "999");
    EXPECT_EQ(first->fontSize, 36);
    EXPECT_EQ(text("floatingText1")->fontSize, 40);
    // Placed one unit above the award's world point.
    engine::Vec2 start = position(first);
    EXPECT_EQ(start, ui::CameraManager::WorldToCanvasCoordinates({2, 4, 0}));
    // One second of frames: at 70 canvas units a second the text has risen 70, and at 0.5 alpha a
    // second it has gone from 1 to 0.5. One frame of fading is about 0.008, inside the 0.01
    // allowed, but one frame of rising is about 1.2, outside the 0.5, so the number of frames must
    // be exact.
    frames(60);
    EXPECT_NEAR(position(first).y - start.y, 70, 0.5f);
    EXPECT_NEAR(first->color.a, 0.5f, 0.01f);
}

TEST_F(FloatingTextTest, GameTextsFollowThePlayersTextSizeAndMenuTextsKeepTheirs) {
    // Stored sizes other than the offered 100, 125 and 150 % read as the nearest one.
    const struct {
        // A game text of 36 becomes 45 at 125 % and 54 at 150 %. A stored 140 is 10 from 150 and
        // 15 from 125, so it reads as 150, and 0 reads as 100. The menu text asked for at 30 stays
        // 30 in each case.
        int stored, game, menu;
    } cases[] = {{100, 36, 30}, {125, 45, 30}, {150, 54, 30}, {140, 54, 30}, {0, 36, 30}};
    for (const auto& c : cases) {
        engine::Store::SetInt("text_size", c.stored);
        const std::string game = "game " + std::to_string(c.stored),
                          menu = "menu " + std::to_string(c.stored);
        FloatingTextManager::SpawnFloatingText(game, 36, {2, 3});
        FloatingTextManager::SpawnFloatingMenuText(menu, 30, {2, 3});
        int gameSize = 0, menuSize = 0;
        // No frames run between the cases, so earlier texts are still about and the words tell
        // them apart. Five cases of two texts need at most 10 general texts, so 16 numbers cover
        // them; a number without a text gives null.
        for (int i = 0; i < 16; ++i)
            if (engine::UiText* t = text("floatingText" + std::to_string(i))) {
                if (t->text() == game) gameSize = t->fontSize;
                if (t->text() == menu) menuSize = t->fontSize;
            }
        EXPECT_EQ(gameSize, c.game) << c.stored;
        EXPECT_EQ(menuSize, c.menu) << c.stored;
    }
}

TEST_F(FloatingTextTest, TwoClearsOfOneElementShowOneGrowingTotal) {
    FloatingTextManager::SpawnFloatingElementText(3, 1, "air", {1, 5});
    engine::UiText* air = FloatingTextManager::ElementText(FloatingElement::Air);
    engine::Vec2 start = position(air);
    // An element text stands two units left of the given point and one above it: {1, 5} becomes
    // {-1, 6}.
    EXPECT_EQ(start, ui::CameraManager::WorldToCanvasCoordinates({-1, 6, 0}));
    frames(30);
    EXPECT_LT(air->color.a, 1);
    // The text is still up, so 4 is added to its 3 and the new point {4, 9} doesn't move it.
    FloatingTextManager::SpawnFloatingElementText(4, 1, "air", {4, 9});
    EXPECT_EQ(air->text(), "<size=30>7</size>");
    EXPECT_FLOAT_EQ(air->color.a, 1);    // the fade restarts
    EXPECT_GT(position(air).y, start.y); // it keeps rising where it was
    EXPECT_EQ(FloatingTextManager::ElementAmount(FloatingElement::Air), 7);
    EXPECT_FLOAT_EQ(air->gameObject().GetComponent<FloatingText>()->motion.speedCoefficient, 0.75f);
    // The multiplier 3 is shown in front of the amount, where the 1 above left nothing, and the
    // amount stays 2: it isn't multiplied.
    FloatingTextManager::SpawnFloatingElementText(2, 3, "fire", {0, 0});
    EXPECT_EQ(FloatingTextManager::ElementText(FloatingElement::Fire)->text(),
              "<size=20>(x3)</size> <size=24>2</size>");
    // Element names are matched in lower case, so "EARTH" brings up no text.
    FloatingTextManager::SpawnFloatingElementText(2, 3, "EARTH", {0, 0});
    EXPECT_FALSE(FloatingTextManager::ElementText(FloatingElement::Earth)->gameObject().activeSelf());
    frames(200);
    EXPECT_FALSE(air->gameObject().activeSelf());
    // The sum goes back to 0 with the text, so the next clear starts a new total.
    EXPECT_EQ(FloatingTextManager::ElementAmount(FloatingElement::Air), 0);
    EXPECT_EQ(FloatingTextManager::IdleTextCount(), 3u); // element texts are never general ones
}

TEST_F(FloatingTextTest, TheMenuMessageStartsOpaqueWhiteAboveTheCentreAndStaysApart) {
    FloatingTextManager::SpawnMenuMessage("Preferences saved");
    engine::UiText* line = FloatingTextManager::MenuText();
    EXPECT_EQ(line->text(), "Preferences saved");
    EXPECT_EQ(position(line), engine::Vec2(0, 150));
    EXPECT_EQ(line->color, engine::Color::White());
    frames(125);
    EXPECT_FALSE(line->gameObject().activeSelf());
    EXPECT_EQ(FloatingTextManager::IdleTextCount(), 3u);
}

TEST_F(FloatingTextTest, TheWellsAwardsAndTheGameOverFloatUp) {
    puzzle::GameManager::AddPoints(25, puzzle::AwardType::Drop, {1, 2});
    EXPECT_EQ(text("floatingText0")->text(), "25");
    EXPECT_EQ(text("floatingText0")->fontSize, 24);
    EXPECT_EQ(position(text("floatingText0")), ui::CameraManager::WorldToCanvasCoordinates({1, 3, 0}));
    puzzle::GameOverManager::DoGameOver(25, 1, 0);
    engine::UiText* complete = text("floatingText1");
    EXPECT_EQ(complete->text(), "Complete!");
    EXPECT_LE(complete->fontSize, 60);
    EXPECT_EQ(complete->color, ui::TextManager::menuFontColor());
}

TEST_F(FloatingTextTest, ANewFlashEndsTheOneItWouldCoverAndLeavesTheOthers) {
    // The last pair raises the speed and overflows the well: the game's end replaces the speed-up.
    FloatingTextManager::SpawnFloatingText("Speed Up!", 30, {2.5f, 5});
    engine::UiText* speedUp = text("floatingText0");
    frames(10);
    // The end message takes floatingText1 because floatingText0 still holds the speed-up; the
    // ended speed-up then joins the idle texts behind floatingText2.
    puzzle::GameOverManager::DoGameOver(25, 2, 0);
    EXPECT_FALSE(speedUp->gameObject().activeSelf());
    EXPECT_EQ(FloatingTextManager::ShowingFlashCount(), 1u);
    engine::UiText* complete = text("floatingText1");
    ASSERT_TRUE(complete->gameObject().activeSelf());
    EXPECT_EQ(complete->text(), "Complete!");
    // A server's message high above stays with it, and so do points, which are no flash.
    FloatingTextManager::SpawnFloatingMenuText("Server Error: No network connection", 30, {2.5f, 12});
    // The message took floatingText2, which had been idle longest, and that leaves floatingText0
    // for these points and nothing idle.
    FloatingTextManager::SpawnFloatingPointsText(40, {2.5f, 6});
    EXPECT_TRUE(complete->gameObject().activeSelf());
    EXPECT_EQ(FloatingTextManager::ShowingFlashCount(), 2u);
    // The ended speed-up went back to the idle texts, and the points took it up again.
    EXPECT_EQ(speedUp->text(), "40");
    EXPECT_EQ(FloatingTextManager::IdleTextCount(), 0u);
    frames(130);
    EXPECT_EQ(FloatingTextManager::ShowingFlashCount(), 0u);
}

TEST_F(FloatingTextTest, CompleteStaysWithinTheWellOnEveryScreen) {
    const std::pair<int, int> screens[] = {{1280, 720}, {1024, 768}, {1600, 720}, {800, 600}, {2560, 1440}};
    for (const auto& [width, height] : screens) {
        // Booting again replaces the world and the pool, so the message is in floatingText0 each
        // time. Texts from the last round are gone with it, so they are looked up anew and no
        // pointer may be kept across rounds.
        boot(width, height);
        puzzle::GameOverManager::DoGameOver(25, 1, 0);
        engine::UiText* complete = text("floatingText0");
        ASSERT_EQ(complete->text(), "Complete!");
        const float left = ui::CameraManager::WorldToCanvasCoordinates({-0.5f, 6, 0}).x;
        const float right = ui::CameraManager::WorldToCanvasCoordinates({5.5f, 6, 0}).x;
        EXPECT_LE(complete->textRect().w, right - left) << width << "x" << height;
        EXPECT_LE(complete->fontSize, 60);
        // Smaller only as far as it must be.
        EXPECT_GE(complete->fontSize, 40) << width << "x" << height;
    }
}

// A cascade's awards as the well makes them, a few frames apart and close together in the well:
// each points text is bold in its rim, and no two showing at once ever overlap.
TEST_F(FloatingTextTest, ACascadesPointsStackInsteadOfPilingUp) {
    // The frame loop below runs once even for 0, so the nine awards take 1+1+13+1+10+1+15+1+31 =
    // 74 frames. The last comes 43 frames, about 0.7 s, after the first, well inside the 2 s fade,
    // so all nine can be up together.
    const struct {
        int amount;
        puzzle::Vec2 cell;
        int framesAfter;
    } cascade[] = {
        {5, {2, 1}, 0},  {81, {4, 2}, 0}, {48, {3, 1}, 12}, {96, {2, 2}, 0}, {72, {2, 1}, 9},
        {17, {2, 1}, 0}, {6, {1, 0}, 14}, {36, {1, 1}, 0},  {5, {1, 1}, 30},
    };
    // Without this count the overlap checks would also pass if hardly any text were shown.
    std::size_t mostShowing = 0;
    // An element text stands two units left of its point, so adding 2 aims it at the very spot the
    // points start from: for the award at {2, 1} both aim at {2, 2}. Once up, the total keeps its
    // own place, and later awards only raise its amount and restart its fade.
    for (const auto& award : cascade) {
        // Each clear credits its blocks too: their running total stands beside it.
        FloatingTextManager::SpawnFloatingElementText(4, 1, "water", {award.cell.x + 2, award.cell.y});
        puzzle::GameManager::AddPoints(award.amount, puzzle::AwardType::DestroySquare, award.cell);
        // The first check comes before any frame runs, so texts must be clear of each other from
        // the moment they are spawned, not just after they move.
        for (int frame = 0; frame <= award.framesAfter; ++frame) {
            const std::vector<engine::UiText*> shown = FloatingTextManager::ShowingPointsTexts();
            if (engine::UiText* water = FloatingTextManager::ElementText(FloatingElement::Water))
                for (engine::UiText* points : shown) {
                    const engine::CanvasRect common =
                        engine::CanvasRect::Intersect(points->textRect(), water->textRect());
                    EXPECT_FALSE(common.w > 0 && common.h > 0) << points->text() << " over the water total";
                }
            mostShowing = std::max(mostShowing, shown.size());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const auto* rim = shown[i]->gameObject().GetComponent<engine::UiOutline>();
                ASSERT_TRUE(rim && rim->enabled()) << shown[i]->text();
                EXPECT_EQ(shown[i]->fontStyle, engine::FontStyle::Bold);
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    const engine::CanvasRect common =
                        engine::CanvasRect::Intersect(shown[i]->textRect(), shown[j]->textRect());
                    EXPECT_FALSE(common.w > 0 && common.h > 0)
                        << shown[i]->text() << " over " << shown[j]->text() << " after award "
                        << award.amount;
                }
            }
            frames(1);
        }
    }
    EXPECT_GE(mostShowing, 8u); // they were all up at once
    // A lone award still floats from its own point.
    frames(200);
    puzzle::GameManager::AddPoints(25, puzzle::AwardType::Drop, {1, 2});
    const std::vector<engine::UiText*> alone = FloatingTextManager::ShowingPointsTexts();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(position(alone[0]), ui::CameraManager::WorldToCanvasCoordinates({1, 3, 0}));
}

TEST_F(FloatingTextTest, TheChainBannerNamesEachStepAndGrowsWithIt) {
    // The size is 32 at 2 and grows by 6 a step: 32 + 6 * (6 - 2) = 56 at 6, where it stops, so 9
    // also gives 56, not 74. The digit is a separate literal because a hex escape takes in every
    // hex digit that follows it and would swallow it.
    const struct {
        int multiplier;
        const char* text;
        int size;
    } steps[] = {{2,
                  "Chain \xc3\x97"
                  "2",
                  32},
                 {3,
                  "Chain \xc3\x97"
                  "3",
                  38},
                 {4,
                  "Chain \xc3\x97"
                  "4",
                  44},
                 {5,
                  "Chain \xc3\x97"
                  "5",
                  50},
                 {6,
                  "Chain \xc3\x97"
                  "6",
                  56},
                 {9,
                  "Chain \xc3\x97"
                  "9",
                  56}};
    engine::UiText* banner = FloatingTextManager::ChainBanner();
    ASSERT_NE(banner, nullptr);
    FloatingTextManager::ShowChainBanner(1); // a drop's first clear is no chain
    EXPECT_FALSE(banner->gameObject().activeSelf());
    engine::Vec2 start{};
    for (const auto& step : steps) {
        FloatingTextManager::ShowChainBanner(step.multiplier);
        EXPECT_TRUE(banner->gameObject().activeSelf());
        EXPECT_EQ(banner->text(), step.text);
        EXPECT_EQ(banner->fontSize, step.size) << step.multiplier;
        EXPECT_FLOAT_EQ(banner->color.a, 1);
        if (step.multiplier == 2) start = position(banner);
        EXPECT_EQ(position(banner), start); // each step starts again where the first did
        // 40 frames, about 0.67 s, leave the banner partly faded, so the full alpha at the next
        // step shows that the fade was restarted.
        frames(40);
        EXPECT_LT(banner->color.a, 1);
    }
    // The banner is the manager's own: it fades out and is never handed out as a general text.
    frames(300);
    EXPECT_FALSE(banner->gameObject().activeSelf());
    EXPECT_EQ(FloatingTextManager::IdleTextCount(), 3u);
    EXPECT_EQ(ChainBannerText(1), "");
}

// The first time a game's score passes the best of earlier games it has its moment, once.
TEST_F(FloatingTextTest, PassingTheBestFlashesNewBestOnce) {
    // Counts the general texts that are up with these words. The active check is needed because an
    // idle text may still hold the words of its last use.
    auto newBests = [] {
        int count = 0;
        for (int i = 0; i < FloatingTextManager::numTexts(); ++i)
            if (engine::UiText* t = text("floatingText" + std::to_string(i));
                t && t->gameObject().activeSelf() && t->text() == "New Best!")
                ++count;
        return count;
    };
    // The best is 30 and the score runs 20, 30, 35, 85, so the step to 35 is the one that goes
    // past it. It is stored after the boot, so the game must read it later than start-up.
    engine::Store::SetInt("high_score", 30);
    puzzle::GameManager::AddPoints(20, puzzle::AwardType::Drop, {1, 2});
    EXPECT_EQ(newBests(), 0);
    puzzle::GameManager::AddPoints(10, puzzle::AwardType::Drop, {1, 2});
    EXPECT_EQ(newBests(), 0) << "equal is not past it";
    puzzle::GameManager::AddPoints(5, puzzle::AwardType::Drop, {1, 2});
    EXPECT_EQ(newBests(), 1);
    puzzle::GameManager::AddPoints(50, puzzle::AwardType::Drop, {1, 2});
    EXPECT_EQ(newBests(), 1) << "once a game";
}

// A cleared square bursts in its element's colour with white among it; reduced flashing keeps a
// smaller burst in the element's colour alone. Each burst goes once its particles have.
TEST_F(FloatingTextTest, AClearBurstsInItsElementsColourAndHonoursReducedFlashing) {
    const engine::Color fire{1, 0, 0.5f, 1};
    for (bool reduced : {false, true}) {
        puzzle::AccessibilityOptions::SetReducedFlashing(reduced);
        engine::ParticleSystem* burst = puzzle::ClearBurst::Spawn(fire, {2.5f, 3.5f});
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->startColor.min, fire) << reduced;
        // The particles' colours run from min to max: up to white in a normal burst, while with
        // reduced flashing both ends are the element's colour.
        EXPECT_EQ(burst->startColor.max, reduced ? fire : engine::Color::White()) << reduced;
        EXPECT_EQ(burst->particleCount(),
                  reduced ? puzzle::ClearBurst::kReducedCount : puzzle::ClearBurst::kCount);
        const engine::Vec3 at = burst->transform().position();
        EXPECT_FLOAT_EQ(at.x, 2.5f);
        EXPECT_FLOAT_EQ(at.y, 3.5f);
        int bursts = 0;
        for (const engine::GameObject* object : engine::World::Objects())
            if (object && object->activeSelf() && object->name() == "ClearBurst") ++bursts;
        EXPECT_EQ(bursts, 1);
        frames(90);
        bursts = 0;
        // A destroyed object may stay in the list for a while, so those on their way out aren't
        // counted.
        for (const engine::GameObject* object : engine::World::Objects())
            if (object && !object->IsDestroying() && object->name() == "ClearBurst") ++bursts;
        EXPECT_EQ(bursts, 0) << "gone once its particles are";
    }
}

} // namespace
} // namespace economy

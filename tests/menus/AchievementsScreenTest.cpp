// The achievements screen as built by the booted game, at the screen sizes players have.
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/UiFactory.h"
#include "engine/UiRect.h"
#include "engine/World.h"
#include "shell/InitializerScript.h"
#include "shell/MenuManager.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Boots the whole game on an in-memory store at a given screen size, opens the achievements screen
// and measures where its parts were laid out. Boot has to come first because it resets the world,
// and stored values a row depends on are set between Boot and ShowMenu. Frames then runs the
// engine at sixty steps a second until the layout has settled. Parts are found by a row prefix
// plus a fixed ending, as in SCAchieveIcon.
void Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Time::BeginFrame(1.0 / 60);
        engine::Input::BeginFrame({});
        engine::World::Step();
    }
}

// Can be called repeatedly within a test, since it first clears what the last boot left. Screen
// size and platform are set before the startup scene is created, so the scene is built for them.
void Boot(int width, int height) {
    engine::World::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Store::OpenMemory();
    engine::Device::SetScreenSize(width, height);
    engine::Device::SetPlatform("STANDALONE_LINUX");
    shell::InitializerScript::CreateStartupScene();
    Frames(1);
}

// Rectangles that only touch do not meet: spans 0 to 10 and 10 to 20 share a width of 0.
bool Meet(const engine::CanvasRect& a, const engine::CanvasRect& b) {
    const engine::CanvasRect common = engine::CanvasRect::Intersect(a, b);
    return common.w > 0 && common.h > 0;
}

struct AchievementsScreen : testing::Test {
    // The world is global, so objects of the last boot would otherwise still be there for the next
    // test.
    void TearDown() override { engine::World::Reset(); }
};

} // namespace

TEST_F(AchievementsScreen, TheLevelBadgeKeepsClearOfTheIconAndTheTitle) {
    // The shapes are 16:9, 4:3 and 20:9, because a badge that is clear on one may collide on
    // another.
    const std::pair<int, int> screens[] = {{1280, 720}, {1024, 768}, {1600, 720}};
    for (const auto& [width, height] : screens) {
        Boot(width, height);
        engine::Store::SetInt("fire_level", 15); // the widest badge a ladder reaches
        shell::MenuManager::ShowMenu("ACHIEVEMENTS");
        Frames(30);
        for (const char* row : {"SC", "SP", "AO", "FO", "WO", "EO", "VO"}) {
            const std::string key = row;
            engine::UiText* badge = ui::TextManager::GetText(key + "AchieveLevelText");
            engine::UiImage* tile = ui::ImageManager::GetImage(key + "AchieveBackground");
            engine::UiText* title = ui::TextManager::GetText(key + "AchieveTitleText");
            ASSERT_TRUE(badge && tile && title) << key;
            const engine::CanvasRect number = badge->textRect();
            const std::string where = key + " at " + std::to_string(width) + "x" + std::to_string(height);
            // An empty rectangle never meets anything, so without this check an undrawn number
            // would pass the two overlap checks below.
            EXPECT_GT(number.w, 0) << where;
            EXPECT_FALSE(Meet(number, tile->rect()->placement().rect())) << where;
            EXPECT_FALSE(Meet(number, title->textRect())) << where;
            // The number stays on its disc.
            engine::UiImage* disc = ui::ImageManager::GetImage(key + "AchieveBadge");
            ASSERT_NE(disc, nullptr) << where;
            const engine::CanvasRect round = disc->rect()->placement().rect();
            EXPECT_FALSE(Meet(round, tile->rect()->placement().rect())) << where;
            EXPECT_LE(number.w, round.w) << where;
        }
    }
}

TEST_F(AchievementsScreen, EveryTitleStaysOnOneLineAboveItsMeter) {
    Boot(1280, 720);
    // every kind of combo the block log can hold, so every row is built
    engine::Store::SetString("block_log", R"({"2":1,"3":1,"4":1,"c_2":1,"c_3":1,"c_4":1})");
    shell::MenuManager::ShowMenu("ACHIEVEMENTS");
    Frames(30);
    // Seven rows that need no block log, then the six combo rows that the log above brings in.
    for (const char* row :
         {"SC", "SP", "AO", "FO", "WO", "EO", "VO", "2C", "3C", "4C", "C2C", "C3C", "C4C"}) {
        engine::UiText* title = ui::TextManager::GetText(std::string(row) + "AchieveTitleText");
        ASSERT_NE(title, nullptr) << row;
        EXPECT_EQ(title->lineCount(), 1) << row << ": " << title->text();
    }
}

TEST_F(AchievementsScreen, OnAPhoneHeldUprightEveryRowFitsTheScreen) {
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        Boot(width, height);
        shell::MenuManager::ShowMenu("ACHIEVEMENTS");
        Frames(30);
        // Counts the parts really measured, because those scrolled out of view are skipped.
        int seen = 0;
        for (const char* row : {"SC", "SP", "AO", "FO", "WO", "EO", "VO"}) {
            const std::string key = row;
            const std::string where = key + " at " + std::to_string(width) + "x" + std::to_string(height);
            for (engine::GameObject* part :
                 {&ui::ImageManager::GetImage(key + "AchieveIcon")->gameObject(),
                  &ui::TextManager::GetText(key + "AchieveTitleText")->gameObject()}) {
                const std::optional<engine::PixelRect> drawn = engine::UiFactory::VisibleScreenRect(*part);
                if (!drawn) continue; // below the panel's bottom until scrolled to
                ++seen;
                // Only the left and right edges are checked; rows may run past the bottom, where
                // the player scrolls.
                EXPECT_GE(drawn->x, 0) << where;
                EXPECT_LE(drawn->x + drawn->w, static_cast<float>(width)) << where;
            }
        }
        // Seven rows with two parts each give at most 14. The lower limit keeps the test from
        // passing when nearly everything was skipped.
        EXPECT_GE(seen, 6) << "rows on screen at " << width << "x" << height;
    }
}

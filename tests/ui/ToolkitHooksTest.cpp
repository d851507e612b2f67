/*
 * Verifies that the toolkit reaches the shell through replaceable hooks and not by direct calls.
 * The fixture puts recording hooks in place of the shell's, and each hook appends one line to a
 * shared list; the tests click a button or flash a text and compare the whole list, so both the
 * order and the absence of further calls are checked. The second test removes the hooks to see
 * what remains.
 */
#include "WidgetFixture.h"

#include "ui/ButtonManager.h"
#include "ui/TextManager.h"
#include "ui/ToolkitHooks.h"

#include <string>
#include <vector>

namespace {
// The booted game with the shell's hooks swapped for ones that write down each call.
class Hooks : public WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        Boot();
        // The shell's hooks are kept before they are replaced, so TearDown can put them back.
        saved = ui::Hooks();
        ui::ToolkitHooks recording;
        recording.playClickSound = [this] { calls.push_back("click"); };
        recording.flashGameText = [this](std::string_view text, int size, ui::Vec2 at) {
            calls.push_back("game " + std::string(text) + " " + describe(size, at));
        };
        recording.flashMenuText = [this](std::string_view text, int size, ui::Vec2 at) {
            calls.push_back("menu " + std::string(text) + " " + describe(size, at));
        };
        recording.floatPoints = [this](int amount, ui::Vec2 at) {
            calls.push_back("points " + std::to_string(amount) + " " + describe(0, at));
        };
        ui::InstallToolkitHooks(std::move(recording));
    }
    void TearDown() override {
        // The recording hooks capture this fixture, so they must be gone before it is destroyed;
        // restoring first also keeps them out of the base teardown.
        ui::InstallToolkitHooks(saved);
        WidgetWorld::TearDown();
    }
    static std::string describe(int size, ui::Vec2 at) {
        // Coordinates are written in tenths and cut to whole numbers, so 2.5 becomes 25 and no
        // decimal digits enter the comparison.
        return std::to_string(size) + "@" + std::to_string(static_cast<int>(at.x * 10)) + "," +
               std::to_string(static_cast<int>(at.y * 10));
    }
    ui::ToolkitHooks saved;
    std::vector<std::string> calls;
};
} // namespace

TEST_F(Hooks, ClicksAndFlashedTextsGoThroughTheInstalledHooks) {
    engine::UiButton* button =
        ui::ButtonManager::CreateButton("hookButton", "PLAY", 0, 0, 200, 80, "DEFAULT", 30, "LL", true,
                                        [this] { calls.push_back("action"); });
    button->Click();
    // No size or place is given, so the recorded 30 at 2.5, 5 are the toolkit's defaults.
    ui::TextManager::FlashText("Speed Up!", 1);
    ui::TextManager::FlashTextAt("Complete!", 1, {2.5f, 6}, 50);
    ui::TextManager::FlashTextAt("Saved", 1, {1, 2});
    ui::TextManager::SpawnFloatingPointsText(120, {3, 4});
    const std::vector<std::string> expected = {
        "action",
        "click",
        "game Speed Up! 30@25,50",
        "menu Complete! 50@25,60",
        "menu Saved 30@10,20",
        "points 120 0@30,40",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(Hooks, WithoutHooksTheToolkitStaysQuietAndKeepsTheDefaultPanel) {
    // An empty set of hooks must make the calls do nothing instead of failing; the button's action
    // still runs.
    ui::InstallToolkitHooks({});
    engine::UiButton* button =
        ui::ButtonManager::CreateButton("quietButton", "PLAY", 0, 0, 200, 80, "DEFAULT", 30, "LL", true,
                                        [this] { calls.push_back("action"); });
    button->Click();
    ui::TextManager::FlashText("Speed Up!", 1);
    ui::TextManager::SpawnFloatingPointsText(5, {0, 0});
    EXPECT_EQ(calls, std::vector<std::string>{"action"});
    const ui::Vec3 panel = ui::PanelSize();
    EXPECT_EQ(panel.x, 33);
    EXPECT_EQ(panel.y, 15);
    EXPECT_EQ(panel.z, 1);
}

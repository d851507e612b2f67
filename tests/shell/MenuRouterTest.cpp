/*
 * Tests the menu router alone, with a small route table whose show and hide functions only note
 * that they were called. Each test makes a few router calls, then compares the notes, the current
 * key and the log lines. The order of the notes matters: the old screen is hidden before the new
 * one is shown.
 */
#include "shell/MenuRouter.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shell;

namespace {
// Global because the route functions are plain function pointers and cannot carry a fixture with
// them; SetUp empties it for each test.
std::vector<std::string> calls;

// A string literal cannot be a template argument, so the names are the constexpr arrays below.
template <const char* Name> void show() {
    calls.push_back(std::string("show ") + Name);
}
template <const char* Name> void hide() {
    calls.push_back(std::string("hide ") + Name);
}

constexpr char kStart[] = "START";
constexpr char kOptions[] = "OPTIONS";
constexpr char kFlower[] = "FLOWER";

const MenuRoute kRoutes[] = {
    {"START", show<kStart>, hide<kStart>},
    {"FLOWER", show<kFlower>, hide<kFlower>},
    {"OPTIONS", show<kOptions>, hide<kOptions>},
    {"BEE", nullptr, nullptr}, // a screen not in the game
};

class Router : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        // The listener holds a pointer to this fixture, so TearDown must remove it before the
        // fixture is gone.
        listener = engine::AddLogListener([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { engine::RemoveLogListener(listener); }
    MenuRouter router{kRoutes};
    std::vector<std::string> logged;
    int listener = 0;
};
} // namespace

TEST_F(Router, FirstShowHidesNothing) {
    router.ShowMenu("START");
    EXPECT_EQ(calls, (std::vector<std::string>{"show START"}));
    EXPECT_EQ(router.CurrentMenu(), "START");
}

TEST_F(Router, HidesTheCurrentScreenBeforeShowingTheNext) {
    router.ShowMenu("START");
    router.ShowMenu("OPTIONS");
    EXPECT_EQ(calls, (std::vector<std::string>{"show START", "hide START", "show OPTIONS"}));
}

TEST_F(Router, ShowingTheCurrentScreenHidesAndShowsItAgain) {
    router.ShowMenu("START");
    router.ShowMenu("START");
    EXPECT_EQ(calls, (std::vector<std::string>{"show START", "hide START", "show START"}));
}

TEST_F(Router, UnknownKeyHidesTheCurrentScreenAndBecomesCurrent) {
    // Three ways to have no screen: a key not in the table, a key in the wrong case, and a route
    // with null functions.
    for (const char* unknown : {"TUTORIAL", "start", "BEE"}) {
        calls.clear();
        router.ShowMenu("START");
        // Forgets the notes of getting to START, so that only the effect of the unknown key is
        // compared.
        calls.clear();
        logged.clear();
        router.ShowMenu(unknown);
        EXPECT_EQ(calls, (std::vector<std::string>{"hide START"})) << unknown;
        EXPECT_EQ(router.CurrentMenu(), unknown);
        EXPECT_FALSE(router.IsOnFlowerScreen());
        EXPECT_EQ(logged, (std::vector<std::string>{std::string("No screen for menu key ") + unknown}));
        EXPECT_FALSE(router.HasScreen(unknown)) << unknown;
    }
}

TEST_F(Router, OnlyAShowOfAKeyWithoutAScreenIsLogged) {
    router.ShowMenu("START");
    router.ShowMenu("OPTIONS");
    // Hiding a key without a screen does nothing and, unlike showing it, is not logged.
    router.HideMenu("BEE");
    router.HideMenu("TUTORIAL");
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(logged.empty()) << logged.front();
    for (const char* key : {"START", "FLOWER", "OPTIONS"})
        EXPECT_TRUE(router.HasScreen(key)) << key;
}

TEST_F(Router, HidingAnotherScreenLeavesTheCurrentKey) {
    router.ShowMenu("START");
    router.HideMenu("OPTIONS");
    EXPECT_EQ(router.CurrentMenu(), "START");
    // Hiding the active screen does not clear the current key, so the router does not remember
    // that START is already hidden.
    router.HideActiveMenu();
    EXPECT_EQ(router.CurrentMenu(), "START");
    router.ShowMenu("FLOWER"); // the hidden screen is hidden a second time
    EXPECT_EQ(calls, (std::vector<std::string>{"show START", "hide OPTIONS", "hide START", "hide START",
                                               "show FLOWER"}));
}

TEST_F(Router, ShowingTheCurrentKeyByReference) {
    router.ShowMenu("OPTIONS");
    // The argument may refer to the router's own current key, so ShowMenu must not lose it while
    // replacing that key.
    router.ShowMenu(router.CurrentMenu());
    EXPECT_EQ(calls, (std::vector<std::string>{"show OPTIONS", "hide OPTIONS", "show OPTIONS"}));
    EXPECT_EQ(router.CurrentMenu(), "OPTIONS");
}

TEST(RouterFlowerScreens, TheGardenReloadsOnTheseScreensOnly) {
    MenuRouter router{kRoutes};
    // Most of these keys are not in the small table, so the answer depends on the key alone and
    // not on a screen being there.
    for (const char* key : {"AIR", "FIRE", "WATER", "EARTH", "VOID", "HARVEST", "PLANT_SEED", "START"}) {
        router.ShowMenu(key);
        EXPECT_TRUE(router.IsOnFlowerScreen()) << key;
    }
    // Near misses: FLOWER itself does not count, nor does a key in lower case or an empty one.
    for (const char* key : {"FLOWER", "FLOWER_DETAIL", "FLOWER_GROW", "BEE", "", "air"}) {
        router.ShowMenu(key);
        EXPECT_FALSE(router.IsOnFlowerScreen()) << key;
    }
}

// Showing and hiding a screen of 30 keyed widgets, as every menu does on every visit: once the
// pools hold the screen's objects, a visit should allocate nothing.
#include "AllocationCounter.h"

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "shell/InitializerScript.h"
#include "ui/ButtonManager.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/MeterManager.h"
#include "ui/TextManager.h"

#include <benchmark/benchmark.h>

namespace {
using namespace ui;

// A handler for the buttons that does no work, since nothing is clicked here.
void clickNothing() {}

// Holds the widgets of one visit. Show fills the pointers and Hide hands them back, so the two
// must be called in turn: a second Show without a Hide would overwrite the pointers to widgets
// still on the screen.
struct SampleScreen {
    Drawer* side = nullptr;
    Drawer* top = nullptr;
    engine::UiButton* buttons[12] = {};
    engine::UiText* texts[7] = {};
    engine::UiImage* images[4] = {};
    Meter* meters[2] = {};
    engine::UiButton* coinButton = nullptr;

    // 2 drawers, 12 buttons, 7 texts, 4 images, 2 meters with a text, a button with an image: 30.
    // Three of the keys are longer than a string keeps inside itself (15 characters): renaming a
    // pooled object to such a key costs one allocation in GameObject::SetName.
    const char* const* buttonKeys = kButtonKeys;

    // The three long keys are leaderboardButton with 17 characters, and achievementsIcon and
    // friendsMenuClose with 16 each.
    static constexpr const char* kButtonKeys[] = {"playButton",    "gardenButton",      "boostButton",
                                                  "profileButton", "optionsButton",     "friendsButton",
                                                  "storeButton",   "leaderboardButton", "startMenuBack",
                                                  "creditsIcon",   "achievementsIcon",  "friendsMenuClose"};
    // The same list with those three keys shortened, at the same positions; the longest key here
    // has 13 characters. Both arrays need twelve entries, because Show reads indexes 0 to 11
    // through a plain pointer.
    static constexpr const char* kShortButtonKeys[] = {
        "playButton",  "gardenButton",  "boostButton",   "profileButton", "optionsButton", "friendsButton",
        "storeButton", "leadersButton", "startMenuBack", "creditsIcon",   "awardsIcon",    "friendsClose"};

    void Show() {
        static const char* const styles[] = {"PLAY_BUTTON", "ROUNDED",      "SQUARE",
                                             "DEFAULT",     "CIRCLE_LARGE", "BLANK"};
        static const char* const textKeys[] = {"titleText", "scoreText",     "highScoreText", "coinsText",
                                               "gemsText",  "guestNameText", "versionText"};
        static const char* const imageKeys[] = {"logoImage", "coinImage", "gemImage", "elementImage"};
        side = DrawerManager::CreateDrawer("sideDrawer", {0, 0}, 150, 600, engine::Color::Clear(), "LL",
                                           "HORIZONTAL");
        top = DrawerManager::CreateDrawer("topDrawer", {0, 0}, 400, 80, engine::Color::Clear(), "UR",
                                          "VERTICAL");
        // The first eight buttons go into the side drawer, 60 units apart from 40 to 460. There
        // are six styles, so the last two buttons use the first two styles again. Button 3 is the
        // one created with false for the flag that the others get as true.
        for (int i = 0; i < 8; ++i) {
            buttons[i] = ButtonManager::CreateButton(buttonKeys[i], "PLAY", 20, 40.0f + 60 * i, 200, 50,
                                                     styles[i % 6], 24, "LL", i != 3, &clickNothing);
            side->AddChild(buttons[i]);
        }
        buttons[8] = ButtonManager::CreateButton(buttonKeys[8], "", 10, -10, 100, 100, "BACK_BUTTON", 20,
                                                 "UL", true, &clickNothing);
        // The two icons share the RIGHT side and differ in the index before the flag, 0 and 1.
        buttons[9] = ButtonManager::CreateMenuIcon(buttonKeys[9], "CREDITS", "circle", "RIGHT", 0, true,
                                                   &clickNothing);
        buttons[10] = ButtonManager::CreateMenuIcon(buttonKeys[10], "AWARDS", "circle", "RIGHT", 1, true,
                                                    &clickNothing);
        buttons[11] = ButtonManager::CreateButton(buttonKeys[11], "X", -10, -10, 60, 60, "SQUARE", 24, "UR",
                                                  true, &clickNothing);
        top->AddChild(buttons[11]);
        for (int i = 0; i < 7; ++i) {
            // The texts go down in steps of 30, from -40 to -220, and the last argument
            // alternates, so both of its cases are exercised.
            texts[i] = TextManager::CreateText(textKeys[i], {0, -40.0f - 30 * i}, {300, 30},
                                               engine::TextAlignment::MiddleCenter, "UC", 24, i % 2 == 0);
            texts[i]->SetText("1,250");
        }
        for (int i = 0; i < 4; ++i)
            images[i] = ImageManager::CreateImage(imageKeys[i], "circle", 60.0f * i, 0, 50, 50, "LC");
        meters[0] =
            MeterManager::CreateMeter("growthMeter", 0, 60, 300, 20, "BAR", "LC", engine::Color{0, 1, 0, 1});
        meters[0]->SetPercentage(0.6f);
        meters[1] = MeterManager::CreateMeter("waterMeter", 0, 0, 80, 80, "CIRCLE", "CENTER",
                                              engine::Color{0, 0, 1, 1});
        // The meter is named by its key, so it has to exist already. The returned text is not
        // stored: Hide gives back the meter only. The image added to coinButton below is treated
        // the same way.
        MeterManager::AddTextToMeter("waterMeter", 20, engine::Color::White())->SetText("40%");
        coinButton = ButtonManager::CreateButton("coinButton", "BUY", 0, -100, 300, 80, "DEFAULT", 30,
                                                 "CENTER", true, &clickNothing);
        ButtonManager::AddImageToButton("coinButton", "circle", 20, 0, 60, 60, "ML");
        // Opened last, when the drawers already have their children.
        side->Open();
        top->Open();
    }

    // Gives the widgets back in groups, with the drawers last, after the buttons that were added
    // to them. The loops take each pointer by reference, so the result of DestroyAndPool replaces
    // the stored pointer and not a copy of it.
    void Hide() {
        for (auto*& button : buttons)
            button = ButtonManager::DestroyAndPool(button);
        coinButton = ButtonManager::DestroyAndPool(coinButton);
        for (auto*& text : texts)
            text = TextManager::DestroyAndPool(text);
        for (auto*& image : images)
            image = ImageManager::DestroyAndPool(image);
        for (auto*& meter : meters)
            meter = MeterManager::DestroyAndPool(meter);
        side = DrawerManager::DestroyAndPool(side);
        top = DrawerManager::DestroyAndPool(top);
    }
};

// Starts each benchmark from a fresh world with an in-memory store, so no file is touched. The
// screen size is set before the startup scene is created.
void bootGame() {
    engine::World::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Store::OpenMemory();
    engine::Device::SetScreenSize(1920, 1080);
    shell::InitializerScript::CreateStartupScene();
    // One whole frame runs here, so the scene's first step is over before anything is measured.
    engine::Time::BeginFrame(1.0 / 60);
    engine::Input::BeginFrame({});
    engine::World::Step();
}

// Common body of the two benchmarks below, which differ only in the keys they pass. No world step
// runs between Show and Hide, so the figures cover creating and pooling the widgets, not their
// updates.
void showAndHide(benchmark::State& state, const char* const* buttonKeys) {
    bootGame();
    SampleScreen screen;
    screen.buttonKeys = buttonKeys;
    screen.Show(); // the first visit fills the pools
    screen.Hide();
    // Read after the warm-up visit, so the objects made to fill the pools are not counted.
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        screen.Show();
        screen.Hide();
    }
    const double allocations = static_cast<double>(bench::AllocationCount() - before);
    state.counters["allocs_per_show"] =
        benchmark::Counter(allocations / static_cast<double>(state.iterations()));
    // A fixed number that has to be changed by hand when Show creates more or fewer widgets.
    state.counters["widgets"] = 30;
    engine::World::Reset();
}
void BM_ShowAndHideScreenOf30Widgets(benchmark::State& state) {
    showAndHide(state, SampleScreen::kButtonKeys);
}
// Serves as the comparison: as just three names differ, a gap in allocs_per_show between the two
// runs points to the long keys.
void BM_ShowAndHideScreenOf30ShortKeyedWidgets(benchmark::State& state) {
    showAndHide(state, SampleScreen::kShortButtonKeys);
}
// Both runs use the same fixed number of iterations, so their averages cover equally many visits.
BENCHMARK(BM_ShowAndHideScreenOf30Widgets)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowAndHideScreenOf30ShortKeyedWidgets)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

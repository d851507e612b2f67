// The ledger and its display in the booted game: the amounts, the server's confirmed amounts, the
// whole conversion after a game frame by frame, the offline path, the counter and the buttons.
#include "economy/CurrencyManager.h"
#include "economy/BoostMenu.h"
#include "economy/Coin.h"
#include "economy/ContinuePrompt.h"
#include "economy/Gem.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/UiImage.h"
#include "engine/UiOutline.h"
#include "engine/World.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameOverManager.h"
#include "puzzle/GameTextColors.h"
#include "shell/InitializerScript.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/Meter.h"
#include "ui/MeterManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace economy {
namespace {

using engine::Store;
using puzzle::Element;

// Boots the game's own startup scene on an in-memory store, so the tests act on the real managers
// and screens and look into the ledger's fields between frames.
struct CurrencyTest : ::testing::Test {
    void SetUp() override {
        engine::World::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Store::OpenMemory();
        // The device is described before the scene is created, so the managers find the screen
        // size, platform and connection in place when they start.
        engine::Device::SetScreenSize(1280, 720);
        engine::Device::SetPlatform("STANDALONE_LINUX");
        engine::Device::SetInternetReachable(true);
        shell::InitializerScript::CreateStartupScene();
        frames(1);
        ASSERT_NE(CurrencyManager::instance, nullptr);
    }
    void TearDown() override {
        // These two are static and outlive the world. The offline test changes both, and without
        // this the next test would start offline.
        shell::MainManager::isLocal = true;
        engine::Device::SetInternetReachable(true);
        engine::World::Reset();
    }
    static CurrencyManager& ledger() { return *CurrencyManager::instance; }
    // Steps time, then input, then the world, by 1/60 s a frame. The events in first go to the
    // first frame alone; the others get an empty list, so a press is not repeated.
    static void frames(int count, const std::vector<engine::InputEvent>& first = {}) {
        for (int i = 0; i < count; ++i) {
            engine::Time::BeginFrame(1.0 / 60);
            engine::Input::BeginFrame(i == 0 ? first : std::vector<engine::InputEvent>{});
            engine::World::Step();
        }
    }
    // A key pressed in one frame (and let go in the next, which does not count as a tap).
    static void tap(engine::Key key = engine::Key::Return) {
        using T = engine::InputEvent::Type;
        // A tap costs two frames, which count towards the frame numbers the tests rely on.
        frames(1, {engine::InputEvent::OfKey(T::KeyDown, key)});
        frames(1, {engine::InputEvent::OfKey(T::KeyUp, key)});
    }
    // A state that waits for a tap takes one only once it has stood a moment.
    static void waitTheMoment() { frames(static_cast<int>(ContinuePrompt::kMoment * 60) + 1); }
    // A game has just ended with these numbers; its results are up.
    static void endGame(int score, int speed, int clears, int air, int fire, int water, int earth,
                        int voidAmount) {
        // Writes the numbers straight into the game's progress instead of playing. The elements
        // come as air, fire, water, earth, void here, while the ledger's own calls take earth
        // third, air sixth and void seventh.
        puzzle::GameProgress& game = puzzle::GameManager::Progress();
        game.score = score;
        game.speed = speed;
        game.clears = clears;
        game.earned[static_cast<std::size_t>(Element::Air)] = air;
        game.earned[static_cast<std::size_t>(Element::Fire)] = fire;
        game.earned[static_cast<std::size_t>(Element::Water)] = water;
        game.earned[static_cast<std::size_t>(Element::Earth)] = earth;
        game.earned[static_cast<std::size_t>(Element::Void)] = voidAmount;
        // This raises the flag and no more: the conversion begins when the test calls
        // ShowElementConversion.
        puzzle::GameOverManager::instance->gameOverActive = true;
    }
    static std::string buttonText(std::string_view key) {
        // A missing button gives a text no amount can equal, so the comparison fails with a
        // readable message instead of a crash.
        engine::UiText* text = ui::ButtonManager::GetButtonText(key);
        return text ? text->text() : "(none)";
    }
};

TEST_F(CurrencyTest, SingleSettersWaitWhileResultsAreUpButTheWholeProfileAlwaysWrites) {
    CurrencyManager::UpdateCoinAmount(12);
    CurrencyManager::UpdateAirAmount(5);
    EXPECT_EQ(Store::GetInt("coins"), 12);
    EXPECT_EQ(Store::GetInt("air"), 5);
    puzzle::GameOverManager::instance->gameOverActive = true;
    // The seven setters share one signature, so one loop covers them; 99 is a value that would
    // show up in the store if any checked one wrote through.
    for (auto setter : {CurrencyManager::UpdateCoinAmount, CurrencyManager::UpdateGemAmount,
                        CurrencyManager::UpdateAirAmount, CurrencyManager::UpdateFireAmount,
                        CurrencyManager::UpdateWaterAmount, CurrencyManager::UpdateEarthAmount,
                        CurrencyManager::UpdateVoidAmount})
        setter(99);
    EXPECT_EQ(Store::GetInt("coins"), 12);
    EXPECT_EQ(Store::GetInt("gems"), 0);
    EXPECT_EQ(Store::GetInt("air"), 5);
    // The call with seven amounts writes even while the flag is up. With the totals added, the
    // same function holds the amounts back, as a later test shows.
    CurrencyManager::UpdateAllCurrency(1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(Store::GetInt("coins"), 1);
    EXPECT_EQ(Store::GetInt("void"), 7);
    puzzle::GameOverManager::instance->gameOverActive = false;
    // The order is visible in the numbers: 30, third, lands in earth and 60, sixth, in air. The
    // five totals follow in the same element order, so 300 is earth_t and 700 void_t.
    CurrencyManager::UpdateAllCurrency(10, 20, 30, 40, 50, 60, 70, 300, 400, 500, 600, 700);
    EXPECT_EQ(Store::GetInt("earth"), 30);
    EXPECT_EQ(Store::GetInt("air"), 60);
    EXPECT_EQ(Store::GetInt("earth_t"), 300);
    EXPECT_EQ(Store::GetInt("void_t"), 700);
}

TEST_F(CurrencyTest, TheServersAmountsAreWrittenOnceAndOnlyAfterTheyArrived) {
    Store::SetInt("coins", 5);
    CurrencyManager::setValidatedCurrency();
    EXPECT_EQ(Store::GetInt("coins"), 5) << "nothing has arrived";
    puzzle::GameOverManager::instance->gameOverActive = true; // they arrive with the results
    // Arriving amounts are parked in the ledger and do not touch the store until
    // setValidatedCurrency is called.
    CurrencyManager::ProcessServerCurrencyAmount(40, 2, 3, 4, 5, 6, 1);
    EXPECT_EQ(Store::GetInt("coins"), 5) << "kept until the conversion ends";
    CurrencyManager::setValidatedCurrency();
    EXPECT_EQ(Store::GetInt("coins"), 40);
    EXPECT_EQ(Store::GetInt("gems"), 2);
    EXPECT_EQ(Store::GetInt("void"), 1);
    // Writing the parked amounts uses them up: the coin amount goes back to -1 and the valid flag
    // drops. That is why the second call below leaves the 41 alone.
    EXPECT_EQ(ledger().storedCoinAmount, -1);
    EXPECT_FALSE(ledger().storedCurrencyAmountValid);
    Store::SetInt("coins", 41);
    CurrencyManager::setValidatedCurrency();
    EXPECT_EQ(Store::GetInt("coins"), 41) << "once only";
}

TEST_F(CurrencyTest, AGameStoresItsCoinsGemsAndBoostedElementsOnTopOfWhatWasNotShownYet) {
    Store::SetInt("stored_air", 5); // left by a conversion that never finished
    // The multipliers are bonuses added to 1, in the order air, fire, water, earth: 0.5 makes air
    // 40 x 1.5 = 60, and 1 makes water 7 x 2 = 14.
    CurrencyManager::UpdateMultipliers(0.5f, 0, 1, 0);
    endGame(12345, 17, 4, 40, 3, 7, 2, 9);
    // Zeros are passed, yet 12 and 3 coins are stored: the winnings come from the game's progress,
    // not from these arguments. A score of 12345 gives a coin for each full 1000, speed 17 one for
    // each full 5, and each clear gives a gem.
    CurrencyManager::ShowElementConversion(0, 0);
    EXPECT_EQ(Store::GetInt("stored_coins_score"), 12);
    EXPECT_EQ(Store::GetInt("stored_coins_speed"), 3);
    EXPECT_EQ(Store::GetInt("stored_gems"), 4);
    EXPECT_EQ(Store::GetInt("stored_air"), 65) << "5 + 40 x 1.5";
    EXPECT_EQ(Store::GetInt("stored_fire"), 3);
    EXPECT_EQ(Store::GetInt("stored_water"), 14);
    EXPECT_EQ(Store::GetInt("stored_earth"), 2);
    EXPECT_EQ(Store::GetInt("stored_void"), 9) << "void is never multiplied";
}

TEST_F(CurrencyTest, TheConversionReleasesTapByTapTransfersTheElementsAndLeavesOnTheLastTap) {
    Store::SetInt("air", 100);
    Store::SetInt("gems", 1);
    // Worth 2 coins for the score, 1 for the speed, 1 gem, 3 air and 2 water. The whole test
    // follows these through the stacks, the counter and the buttons.
    endGame(2500, 5, 1, 3, 0, 2, 0, 0);
    CurrencyManager::ShowElementConversion(2500, 5);
    CurrencyManager& self = ledger();
    ASSERT_EQ(self.coinStackScore.size(), 2u);
    ASSERT_EQ(self.coinStackSpeed.size(), 1u);
    ASSERT_EQ(self.gemStack.size(), 1u);
    EXPECT_TRUE(CurrencyManager::IsWaitingToGenerateCurrency());
    // The row starts at x -4 and z -8.1. Each further coin is offset a little in both, so
    // neighbours overlap without sharing a depth.
    const engine::Vec3 second = self.coinStackScore[1]->transform().position();
    EXPECT_NEAR(second.x, -4 + 0.2f, 1e-5f);
    EXPECT_NEAR(second.z, -8.1f - 0.01f, 1e-5f);
    EXPECT_NEAR(self.gemStack[0]->transform().localScale().x, 0.7f, 1e-6f);
    EXPECT_EQ(buttonText("airCurrencyButton"), "100 / 100") << "air before the game, and what unlocks it";
    frames(30);
    EXPECT_EQ(self.coinStackScore.size(), 2u) << "nothing leaves before the first tap";
    waitTheMoment();

    tap(); // the tap frame arms the clock, its release frame lets the first coin go
    EXPECT_TRUE(CurrencyManager::IsGeneratingCurrency());
    EXPECT_EQ(self.coinStackScore.size(), 1u);
    // One coin left on the tap's release frame. The next is due five frames later, so four frames
    // must change nothing and the fifth must empty the stack.
    frames(4);
    EXPECT_EQ(self.coinStackScore.size(), 1u);
    frames(1);
    EXPECT_EQ(self.coinStackScore.size(), 0u) << "every fifth frame";
    // A second tap while coins are still leaving hurries them instead of closing the results. Its
    // own two frames already run at the faster pace.
    tap();
    EXPECT_TRUE(self.isAccelerated);
    frames(3);
    EXPECT_EQ(self.coinStackSpeed.size(), 0u) << "hurried: every second frame";
    frames(2);
    EXPECT_EQ(self.gemStack.size(), 0u);
    EXPECT_FALSE(self.isGeneratingCoins);
    EXPECT_EQ(Store::GetInt("gems"), 1) << "the store waits for the server while the results are up";
    ASSERT_NE(self.gemText, nullptr);
    EXPECT_EQ(self.gemText->text(), "2") << "the counter shows the gem";

    // The server's answer is the old amounts plus the winnings: coins 0 + 3, gems 1 + 1, water 0 +
    // 2, air 100 + 3. It comes while the conversion runs, so it is kept until the elements have
    // been transferred.
    CurrencyManager::ProcessServerCurrencyAmount(3, 2, 0, 2, 0, 103, 0);
    // Hurried gems: the next release comes 20 frames on and starts the transfer (air 3 at rate 10).
    for (int frame = 0; frame < 600 && !self.isTransferringElements; ++frame)
        frames(1);
    ASSERT_TRUE(self.isTransferringElements);
    EXPECT_EQ(self.transferRate, 10);
    tap();
    EXPECT_TRUE(self.currencyCounterActive) << "no leaving while elements tick over";
    EXPECT_NE(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu());
    // The waits are bounded, so a conversion that gets stuck fails the checks that follow instead
    // of hanging the run.
    for (int frame = 0; frame < 600 && self.isTransferringElements; ++frame)
        frames(1);
    EXPECT_EQ(Store::GetInt("stored_air"), 0);
    EXPECT_EQ(Store::GetInt("stored_water"), 0);
    EXPECT_EQ(Store::GetInt("air"), 103) << "the server's amounts took over";
    EXPECT_EQ(Store::GetInt("coins"), 3);
    EXPECT_EQ(buttonText("airCurrencyButton"), "103");
    // The end of the element transfer need not be the end of the conversion, so that is awaited on
    // its own.
    for (int frame = 0; frame < 120 && CurrencyManager::IsGeneratingCurrency(); ++frame)
        frames(1);
    EXPECT_FALSE(CurrencyManager::IsGeneratingCurrency());
    // A state change starts the waiting moment anew. This tap comes too early after the finish and
    // is dropped; the one after waitTheMoment leaves.
    tap();
    EXPECT_NE(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu())
        << "the finished conversion stands a moment";
    waitTheMoment();
    tap();
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu());
    EXPECT_FALSE(puzzle::GameOverManager::IsGameOver()) << "the results are over";
    frames(20);
    // Where the results lead is asked of the game, not fixed here. The garden keeps the element
    // buttons on screen, so the checks for their removal below hold for the other destination
    // alone.
    if (puzzle::GameOverManager::AfterResultsMenu() == "FLOWER") {
        EXPECT_EQ(buttonText("airCurrencyButton"), "103") << "the garden keeps the element buttons";
        EXPECT_EQ(Store::GetInt("gems"), 2);
        return;
    }
    EXPECT_EQ(ui::ButtonManager::GetButton("airCurrencyButton"), nullptr) << "the element buttons went";
    EXPECT_NE(ui::TextManager::GetText("coinText"), nullptr) << "the start menu keeps the counter";
    EXPECT_EQ(ui::TextManager::GetText("coinText")->text(), "3");
    EXPECT_EQ(ui::TextManager::GetText("gemText")->text(), "2");
}

TEST_F(CurrencyTest, ElementsTickEveryRateFramesAndEachReleaseAddsAChainOfTicks) {
    // A score of 0 and speed 1 give no coins and no clears give no gem, so just the elements are
    // left to convert: 4 void from this game and the 31 air stored below.
    endGame(0, 1, 0, 0, 0, 0, 0, 4);
    Store::SetInt("stored_air", 31); // rate 5
    CurrencyManager::ShowElementConversion(0, 1);
    waitTheMoment();
    tap();
    // No coins or gems: the first release starts the transfer; its ticks begin a frame later.
    ASSERT_TRUE(ledger().isTransferringElements);
    // The rate is the number of ticks it takes to move one unit, so a smaller one is faster: 5 for
    // 31 air here, 10 for the 3 air of the test above.
    EXPECT_EQ(ledger().transferRate, 5);
    frames(4);
    EXPECT_EQ(ledger().transferredElementCount, 4);
    EXPECT_EQ(ledger().transferredAir, 0);
    // Releases come five frames apart, as with the coins, and one falls due just before the count
    // would reach 5. It sets the count back, so no unit has moved yet.
    frames(1); // the next release restarts the count and starts a second chain
    EXPECT_EQ(ledger().transferredElementCount, 1);
    EXPECT_EQ(ledger().dueTickChains, 2);
    // The count goes from 1 to 1 + 2 x 2 = 5, which reaches the rate. Every pending element moves
    // by one on the same tick, air and void alike.
    frames(2); // two ticks a frame now: the fifth moves every element one unit
    EXPECT_EQ(ledger().transferredAir, 1);
    EXPECT_EQ(ledger().transferredVoid, 1);
    EXPECT_EQ(buttonText("airCurrencyButton"), "1") << "the button counts up";
}

TEST_F(CurrencyTest, OfflineTheFirstTapSkipsTheConversionAndKeepsTheWinningsForLater) {
    // Both are needed for the offline path: the game must not be a local one and the network must
    // be out of reach. TearDown puts them back.
    shell::MainManager::isLocal = false;
    engine::Device::SetInternetReachable(false);
    Store::SetInt("coins", 7);
    endGame(3000, 10, 2, 5, 0, 0, 0, 0);
    CurrencyManager::ShowElementConversion(3000, 10);
    ASSERT_EQ(ledger().coinStackScore.size(), 3u);
    // Taken before the tap: the weak reference turns empty once the coin is destroyed, which tells
    // a removed coin from one still flying to the counter.
    const engine::Weak<Coin> coin(ledger().coinStackScore[0].Get());
    waitTheMoment();
    tap();
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu());
    EXPECT_FALSE(coin) << "laid-out coins go without flying";
    EXPECT_EQ(Store::GetInt("coins"), 7) << "nothing is credited";
    // The winnings stay under the stored_ keys, 3000 / 1000 = 3 and 10 / 5 = 2 coins, and a later
    // conversion adds them to its own.
    EXPECT_EQ(Store::GetInt("stored_coins_score"), 3);
    EXPECT_EQ(Store::GetInt("stored_coins_speed"), 2);
    EXPECT_EQ(Store::GetInt("stored_gems"), 2);
    EXPECT_EQ(Store::GetInt("stored_air"), 5);
}

TEST_F(CurrencyTest, AGameThatEarnedNothingFinishesAtOnceAndTheFirstTapLeaves) {
    // Score 10 is short of the first 1000 and speed 1 of the first 5, so there is no coin, gem or
    // element to show and the conversion is finished as soon as it is asked for. The waiting
    // moment still applies.
    endGame(10, 1, 0, 0, 0, 0, 0, 0);
    CurrencyManager::ShowElementConversion(10, 1);
    EXPECT_FALSE(CurrencyManager::IsWaitingToGenerateCurrency());
    EXPECT_TRUE(ledger().currencyCounterActive);
    waitTheMoment();
    tap();
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu());
}

TEST_F(CurrencyTest, TheResultsStandAMomentThenSayWhatLeavesThemAndOnlyThatDoes) {
    endGame(10, 1, 0, 0, 0, 0, 0, 0);
    CurrencyManager::ShowElementConversion(10, 1);
    // This tap, the 20 frames and the next tap all fall inside the waiting moment, so neither
    // press may close the results.
    tap(); // pressed as the game ended
    frames(20);
    tap();
    EXPECT_NE(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu());
    EXPECT_EQ(ui::TextManager::GetText("continuePromptText"), nullptr) << "no prompt before taps count";
    waitTheMoment();
    ASSERT_NE(ui::TextManager::GetText("continuePromptText"), nullptr);
    EXPECT_EQ(ui::TextManager::GetText("continuePromptText")->text(), "Press Enter or click to continue");
    // A player can still be pressing these when the game ends. By now taps count, so what keeps
    // the results up is the choice of key, not the moment.
    for (engine::Key key : {engine::Key::Space, engine::Key::LeftArrow, engine::Key::UpArrow, engine::Key::A})
        tap(key);
    EXPECT_NE(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu())
        << "the game's keys are not a tap";
    tap();
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu());
    EXPECT_EQ(ui::TextManager::GetText("continuePromptText"), nullptr) << "the prompt goes with the results";
}

// After "Complete!" the card shows the score large with its star when it is the best, the speed,
// and counts the coins, gems and elements as they fly in; the prompt under it pulses; all of it
// goes with the results.
TEST_F(CurrencyTest, TheResultsCardTalliesWhatFliesInAndGoesWithTheResults) {
    // Reads a text as the player sees it: one that is missing or hidden both give "(none)", so the
    // later checks for a cleared card need not tell the two apart.
    auto text = [](const char* key) {
        engine::UiText* shown = ui::TextManager::GetText(key);
        if (!shown || !shown->gameObject().activeInHierarchy()) return std::string("(none)");
        // The tally may break before "Elements" on a narrow card.
        std::string line = shown->text();
        // The line break becomes the four spaces of the one-line form, so one expected string fits
        // both layouts.
        if (const auto at = line.find('\n'); at != std::string::npos) line.replace(at, 1, "    ");
        return line;
    };
    // 2500 beats the best score of 900, so the star shows. Speed 5 stays under the best of 9, so
    // its line carries no "(best)".
    Store::SetInt("high_score", 900);
    Store::SetInt("high_speed", 9);
    endGame(2500, 5, 1, 3, 0, 2, 0, 0);
    CurrencyManager::ShowElementConversion(2500, 5);
    frames(1);
    EXPECT_EQ(text("resultsCardScore"), "2,500");
    EXPECT_EQ(text("resultsCardBest"), "New best!");
    ASSERT_NE(ui::ImageManager::GetImage("resultsCardStar"), nullptr);
    EXPECT_TRUE(ui::ImageManager::GetImage("resultsCardStar")->gameObject().activeSelf());
    EXPECT_EQ(text("resultsCardSpeed"), "Speed 5");
    EXPECT_EQ(text("resultsCardTally"), "Coins +0    Gems +0    Elements +0");
    waitTheMoment();
    const float first = ui::TextManager::GetText("continuePromptText")->color.a;
    // Half a second on, short of the 1.4 s the pulse takes to come back to full.
    frames(30);
    EXPECT_NE(ui::TextManager::GetText("continuePromptText")->color.a, first) << "the prompt pulses";
    CurrencyManager& self = ledger();
    tap();
    // Leaving and landing are awaited apart: isGeneratingCoins ends when the stacks are empty,
    // while shownCoinGain climbs as coins reach the counter.
    for (int frame = 0; frame < 600 && self.isGeneratingCoins; ++frame)
        frames(1);
    for (int frame = 0; frame < 120 && self.shownCoinGain < 3; ++frame)
        frames(1);
    EXPECT_EQ(self.shownCoinGain, 3);
    frames(1); // the card counts what landed by the frame before
    // rfind from position 0 tests how the line begins. The space after the 3 keeps a longer number
    // such as +30 from matching, and the gems and elements are left out because they may still be
    // counting.
    EXPECT_EQ(text("resultsCardTally").rfind("Coins +3 ", 0), 0u) << text("resultsCardTally");
    for (int frame = 0; frame < 900 && CurrencyManager::IsGeneratingCurrency(); ++frame)
        frames(1);
    // The elements are added up into one number: 3 air + 2 water = 5.
    EXPECT_EQ(text("resultsCardTally"), "Coins +3    Gems +1    Elements +5");
    waitTheMoment();
    tap();
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu());
    for (const char* key : {"resultsCardScore", "resultsCardBest", "resultsCardSpeed", "resultsCardTally"})
        EXPECT_EQ(text(key), "(none)") << key;
    EXPECT_EQ(ui::ImageManager::GetImage("resultsCardPanel"), nullptr);

    // A game short of the best shows no star.
    endGame(10, 1, 0, 0, 0, 0, 0, 0);
    CurrencyManager::ShowElementConversion(10, 1);
    frames(1);
    EXPECT_EQ(text("resultsCardScore"), "10");
    EXPECT_EQ(text("resultsCardBest"), "");
    // The star of a game short of the best is still registered under its key and merely inactive,
    // so the lookup finds it.
    EXPECT_FALSE(ui::ImageManager::GetImage("resultsCardStar")->gameObject().activeSelf());
    EXPECT_EQ(text("resultsCardSpeed"), "Speed 1");
}

TEST_F(CurrencyTest, ButtonsAndMetersShowAmountsTotalsAndTheVoidOnlyWhenThePlayerHasIt) {
    Store::SetInt("fire", 35);
    Store::SetInt("air", 1234);
    // Level 1 opens the air screen, so its button shows the amount alone. Fire has no level and
    // shows what it takes to unlock it.
    Store::SetInt("air_level", 1);
    Store::SetInt("air_t", 500);
    // At level 1 the air target is 1000, which makes the meter 500 / 1000 = 0.5. Earth has no
    // level and a target of 100, so its 500 is held at a full meter.
    Store::SetString("achievements", R"({"AO":1})");
    Store::SetInt("earth_t", 500); // target 100: full
    CurrencyManager::SlideInElementButtons();
    EXPECT_EQ(ui::ButtonManager::GetButton("voidCurrencyButton"), nullptr);
    EXPECT_EQ(ui::MeterManager::GetMeter("voidCurrencyMeter"), nullptr);
    EXPECT_EQ(buttonText("fireCurrencyButton"), "35 / 200");
    EXPECT_EQ(buttonText("airCurrencyButton"), "1,234") << "an unlocked screen has no hint";
    EXPECT_FLOAT_EQ(ui::MeterManager::GetMeter("airCurrencyMeter")->percentage(), 0.5f) << "500 / 1000";
    EXPECT_FLOAT_EQ(ui::MeterManager::GetMeter("earthCurrencyMeter")->percentage(), 1);
    CurrencyManager::updateElementButtons();
    EXPECT_EQ(buttonText("fireCurrencyButton"), "35") << "the hint is written once";
    CurrencyManager::HideElementButtons();
    // Whether the void button is made is decided as the buttons slide in, so they are hidden and
    // brought back after the amount is set.
    Store::SetInt("void", 3);
    CurrencyManager::SlideInElementButtons();
    EXPECT_EQ(buttonText("voidCurrencyButton"), "3 / 100");
}

TEST_F(CurrencyTest, ElementButtonIconsReadOnTheirBlackButtonsAndPoolWithoutTheirOutline) {
    CurrencyManager::SlideInElementButtons();
    const engine::Color black = engine::Color::Black();
    engine::UiImage* water = nullptr;
    for (const char* key :
         {"airCurrencyButton", "fireCurrencyButton", "waterCurrencyButton", "earthCurrencyButton"}) {
        engine::Transform* child =
            ui::ButtonManager::GetButton(key)->transform().Find(std::string(key) + "Image");
        ASSERT_NE(child, nullptr) << key;
        auto* icon = child->gameObject().GetComponent<engine::UiImage>();
        auto* rim = child->gameObject().GetComponent<engine::UiOutline>();
        // A contrast of 3 against the black button is the bar. The icon may reach it by its own
        // colour or by an outline, which counts if it is enabled.
        const bool readable = puzzle::ContrastRatio(icon->color, black) >= 3 ||
                              (rim && rim->enabled() && puzzle::ContrastRatio(rim->effectColor, black) >= 3);
        EXPECT_TRUE(readable) << key;
        // The pointer is kept across the hiding below: the image goes back to the pool and is not
        // destroyed, so it can be looked at once its button is gone.
        if (std::string_view(key) == "waterCurrencyButton") water = icon;
    }
    CurrencyManager::HideElementButtons();
    // Gives the buttons time to slide out and their images to return to the pool.
    frames(60);
    auto* rim = water->gameObject().GetComponent<engine::UiOutline>();
    EXPECT_TRUE(!rim || !rim->enabled()) << "a pooled image serves its next key without the outline";
}

TEST_F(CurrencyTest, TheCoinCounterIsMadeOnceAndPooledAfterItsSlide) {
    Store::SetInt("coins", 1500);
    Store::SetInt("gems", 3);
    CurrencyManager::SlideInCoinAmount();
    // Sliding in a counter that is already there must not build a second one.
    CurrencyManager::SlideInCoinAmount();
    EXPECT_EQ(ui::TextManager::GetText("coinText")->text(), "1,500");
    EXPECT_EQ(ui::TextManager::GetText("gemText")->text(), "3");
    CurrencyManager::SlideOutCoinAmount();
    // The texts go back to the pool when the slide has finished, not when it is asked for.
    frames(12);
    EXPECT_EQ(ui::TextManager::GetText("coinText"), nullptr);
    EXPECT_EQ(ledger().coinGemDrawer, nullptr);
    CurrencyManager::SlideInCoinAmount();
    // Hiding without a slide is a second way out, and it too must leave the ledger able to build
    // the counter again.
    CurrencyManager::HideAllCurrency();
    CurrencyManager::SlideInCoinAmount();
    EXPECT_NE(ui::TextManager::GetText("coinText"), nullptr) << "a counter hidden at game start comes back";
}

TEST_F(CurrencyTest, AProfileArrivingWithTheResultsWaitsForTheConversionToCountUpToIt) {
    Store::SetInt("coins", 5);
    puzzle::GameOverManager::instance->gameOverActive = true;
    // With the totals in the call and the results up, the profile is split: the five totals, 20 to
    // 60, are written at once, and the seven amounts are parked for the conversion. 50 is the
    // fourth total, air.
    CurrencyManager::UpdateAllCurrency(50, 1, 2, 3, 4, 5, 6, 20, 30, 40, 50, 60);
    EXPECT_EQ(Store::GetInt("air_t"), 50) << "the totals at once";
    EXPECT_EQ(Store::GetInt("coins"), 5) << "the amounts wait";
    EXPECT_TRUE(ledger().storedCurrencyAmountValid);
    EXPECT_EQ(ledger().storedCoinAmount, 50);
}

TEST_F(CurrencyTest, AnAnswerAfterTheConversionFinishedIsAppliedAtOnce) {
    endGame(10, 1, 0, 0, 0, 0, 0, 0);
    CurrencyManager::ShowElementConversion(10, 1); // nothing to show: finished at once
    // The game-over flag is still up here, yet the amounts go straight to the store. With the
    // conversion finished nothing would come to collect parked amounts, so none may be left
    // waiting.
    CurrencyManager::ProcessServerCurrencyAmount(9, 8, 7, 6, 5, 4, 3);
    EXPECT_EQ(Store::GetInt("coins"), 9);
    EXPECT_EQ(Store::GetInt("void"), 3);
    EXPECT_FALSE(ledger().storedCurrencyAmountValid);
}

// The server's amounts arrive while coins still fly to the counter, at the pace the player lets
// them go or hurried: the counter ends at the server's amount, never above it.
TEST_F(CurrencyTest, TheCoinCounterEndsAtTheServersAmountWhateverStillFlies) {
    for (bool hurried : {false, true}) {
        SCOPED_TRACE(hurried);
        // The server's 514 and 4 are exactly these amounts plus the winnings, 500 + 12 + 2 and 3 +
        // 1. A coin landing after the answer was applied would push the counter above 514.
        Store::SetInt("coins", 500);
        Store::SetInt("gems", 3);
        endGame(12000, 10, 1, 0, 0, 0, 0, 0); // 12 coins for the score, 2 for the speed, a gem
        CurrencyManager::ShowElementConversion(12000, 10);
        waitTheMoment();
        tap();
        if (hurried) tap();
        frames(3);
        CurrencyManager::ProcessServerCurrencyAmount(514, 4, 0, 0, 0, 0, 0);
        int highest = 0;
        // Runs for at least 120 frames even if the conversion ends sooner, so that coins still in
        // the air land and any overshoot is seen.
        for (int frame = 0; frame < 600 && (CurrencyManager::IsGeneratingCurrency() || frame < 120);
             ++frame) {
            frames(1);
            // std::stoi stops at a comma. That does no harm while the amounts stay under 1,000;
            // larger ones would be misread.
            highest = std::max(highest, std::stoi(ledger().coinText->text()));
        }
        EXPECT_EQ(ledger().coinText->text(), "514");
        EXPECT_EQ(ledger().gemText->text(), "4");
        EXPECT_LE(highest, 514);
        waitTheMoment();
        tap();
        frames(20);
        puzzle::GameOverManager::instance->gameOverActive = false;
    }
}

// A count cut short by quitting leaves its winnings stored, though the server counted them: the
// next count's buttons climb to the server's amounts and stop there.
TEST_F(CurrencyTest, ElementButtonsCountUpToTheServersAmountsAndNotPastThem) {
    Store::SetInt("air", 105); // the server's, with the 5 of the game whose count was cut short
    Store::SetInt("air_level", 1);
    // These 5 are already part of the 105. With this game's 3 there are 8 to count up, and adding
    // them all would end at 113, while the server says 108.
    Store::SetInt("stored_air", 5);
    endGame(10, 1, 0, 3, 0, 0, 0, 0);
    CurrencyManager::ShowElementConversion(10, 1);
    CurrencyManager::ProcessServerCurrencyAmount(0, 0, 0, 0, 0, 108, 0);
    waitTheMoment();
    tap();
    int highest = 0;
    for (int frame = 0; frame < 900 && CurrencyManager::IsGeneratingCurrency(); ++frame) {
        frames(1);
        const std::string shown = buttonText("airCurrencyButton");
        // Cuts off the unlock hint, if there is one: "3 / 100" gives 3. Without a space find
        // returns npos and substr keeps the whole text.
        highest = std::max(highest, std::stoi(shown.substr(0, shown.find(' '))));
    }
    EXPECT_EQ(highest, 108) << "up to the server's amount, not 113";
    EXPECT_EQ(buttonText("airCurrencyButton").substr(0, 3), "108");
}

TEST_F(CurrencyTest, ACoinsOnlyConversionDoesNotShowItsCoinsAgainNextTime) {
    // Two coins and a gem but no elements, so there is nothing to transfer at the end. The stored
    // winnings have to be cleared all the same, or the next conversion would add them to its own.
    endGame(2000, 1, 1, 0, 0, 0, 0, 0);
    CurrencyManager::ShowElementConversion(2000, 1);
    waitTheMoment();
    tap();
    for (int frame = 0; frame < 600 && CurrencyManager::IsGeneratingCurrency(); ++frame)
        frames(1);
    EXPECT_EQ(Store::GetInt("stored_coins_score"), 0);
    EXPECT_EQ(Store::GetInt("stored_gems"), 0);
}

TEST_F(CurrencyTest, TheBoostScreenOffersOnlyWhatCanBeBoughtAndNoSliderWithoutGems) {
    // Air was bought up to level 1 and fire up to 3, the limit set below. The screen may move a
    // level up from what was bought, but not under it.
    Store::SetString("powerups", R"({"AIR":1,"FIRE":3})");
    for (const char* key : {"air_boost_max", "fire_boost_max", "water_boost_max", "earth_boost_max"})
        Store::SetInt(key, 3);
    shell::MenuManager::ShowMenu("BOOSTS");
    auto usable = [](const char* key) { return ui::ButtonManager::GetButton(key)->interactable(); };
    EXPECT_FALSE(usable("airBoostDownButton")) << "a level bought earlier stays";
    EXPECT_TRUE(usable("airBoostButton"));
    EXPECT_FALSE(usable("fireBoostButton")) << "at the top level";
    EXPECT_EQ(ui::TextManager::GetText("fireCountGame")->text(), "+ 300%");
    EXPECT_EQ(ui::SliderManager::GetSlider("gemBoostSlider"), nullptr);
    EXPECT_EQ(ui::TextManager::GetText("gemBoostText"), nullptr);
    // Choosing one level above the bought one opens the way back down, and costs 10 coins.
    BoostMenu::boostAirUp();
    EXPECT_TRUE(usable("airBoostDownButton"));
    BoostMenu::boostFireUp(); // refused beyond the limit, whoever asks
    // Still 10, the price of the air step alone, so the refused fire step has added nothing.
    EXPECT_EQ(BoostMenu::instance->coinCost, 10);
    EXPECT_EQ(ui::TextManager::GetText("purchaseConfirmText")->text(), "10 COINS\n\n");
    shell::MenuManager::ShowMenu("START");
    frames(12);
    EXPECT_EQ(ui::ButtonManager::GetButton("airBoostButton"), nullptr);

    // The slider is made when the screen opens with gems in the store, hence the second visit. 250
    // gems are held to the limit of 100.
    Store::SetInt("gems", 250);
    shell::MenuManager::ShowMenu("BOOSTS");
    engine::UiSlider* slider = ui::SliderManager::GetSlider("gemBoostSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maxValue(), 100) << "at most 100 gems";
    EXPECT_EQ(BoostMenu::instance->coinCost, 0) << "every visit starts at no cost";
}

TEST_F(CurrencyTest, EveryBoostRowReadsOnTheBlackScreenAndItsOutlineLeavesWithIt) {
    shell::MenuManager::ShowMenu("BOOSTS");
    const engine::Color black = engine::Color::Black();
    for (const char* key : {"airCountGame", "fireCountGame", "waterCountGame", "earthCountGame"}) {
        engine::UiText* count = ui::TextManager::GetText(key);
        ASSERT_NE(count, nullptr) << key;
        auto* rim = count->gameObject().GetComponent<engine::UiOutline>();
        // The text reads by its own colour or, where that is too dark, by its outline.
        const bool readable =
            puzzle::ContrastRatio(count->color, black) >= 3 ||
            (rim && rim->IsActiveAndEnabled() && puzzle::ContrastRatio(rim->effectColor, black) >= 3 &&
             puzzle::ContrastRatio(rim->effectColor, count->color) >= 3);
        EXPECT_TRUE(readable) << key;
    }
    // Looked up while the screen still shows it, because after the change the key no longer leads
    // to this text. The object itself stays in the pool.
    engine::UiText* water = ui::TextManager::GetText("waterCountGame");
    shell::MenuManager::ShowMenu("START");
    frames(12);
    auto* rim = water->gameObject().GetComponent<engine::UiOutline>();
    EXPECT_TRUE(!rim || !rim->enabled()) << "a pooled text serves its next key without the outline";
}

} // namespace
} // namespace economy

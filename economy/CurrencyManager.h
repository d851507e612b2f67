#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "rules/ConversionRules.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ui {
class Drawer;
class Meter;
} // namespace ui

namespace economy {

// An amount of a currency: far beyond what an int holds for a long-lived account.
using Amount = std::int64_t;

class Coin;
class Gem;

// The player's wealth: coins, gems and the five elements with their lifetime totals, the winnings
// of finished games not yet shown, and the conversion after a game that turns them into amounts
// while the player watches. Also the coin and gem counter of the menus and the element buttons
// with their meters. The server keeps the true amounts; this is the local copy and its display.
// The state lives in the instance on the root object; the static operations reach it there.
class CurrencyManager : public engine::Behaviour {
public:
    static inline CurrencyManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // The conversion's taps and releases.
    void Update() override;
    // The element transfer's ticks, after the frame's other steps.
    void LateUpdate() override;

    static void Initialize();

    // --- Amounts, 64-bit from the server's answer to the store and the screen. The single-amount
    // setters take absolute values and do nothing while a game's results are up; both forms of
    // UpdateAllCurrency always write.
    static void UpdateCoinAmount(Amount newCoinAmount);
    static void UpdateGemAmount(Amount newGemAmount);
    static void UpdateAirAmount(Amount newAmount);
    static void UpdateFireAmount(Amount newAmount);
    static void UpdateWaterAmount(Amount newAmount);
    static void UpdateEarthAmount(Amount newAmount);
    static void UpdateVoidAmount(Amount newAmount);
    static void UpdateAllCurrency(Amount coins, Amount gems, Amount earth, Amount water, Amount fire,
                                  Amount air, Amount voidAmount);
    static void UpdateAllCurrency(Amount coins, Amount gems, Amount earth, Amount water, Amount fire,
                                  Amount air, Amount voidAmount, Amount earthTotal, Amount waterTotal,
                                  Amount fireTotal, Amount airTotal, Amount voidTotal);
    // The twelve amounts of a profile record ("coins" ... "void", "earth_t" ... "void_t").
    static void UpdateAllCurrency(const engine::Json& record);
    // The amounts the server confirmed for the last submission: kept until the conversion ends.
    static void ProcessServerCurrencyAmount(Amount coins, Amount gems, Amount earth, Amount water,
                                            Amount fire, Amount air, Amount voidAmount);
    static void setValidatedCurrency();
    // Each element multiplier is 1 + its boost fraction.
    static void UpdateMultipliers(float airBoost, float fireBoost, float waterBoost, float earthBoost);

    // --- The in-game echo of what a game earns: no amount changes.
    // "SCORE", "SPEED" or "DEFAULT"; any other key logs "SPAWN COIN KEY ERROR: " and the key.
    static Coin* SpawnCoinBy(std::string_view spawnType);
    static Coin* SpawnCoin() { return SpawnCoinBy("DEFAULT"); }
    static Coin* SpawnCoinAt(engine::Vec3 position);
    static Gem* SpawnGem();
    static Gem* SpawnGemAt(engine::Vec3 position);
    // Loads the gem's resources ahead of the first all-clear.
    static void PreloadGem();
    static Coin* createCoin(engine::Vec3 position);
    static Gem* CreateGem(engine::Vec3 position);

    // --- The conversion after a game (the two arguments are not used: the finished game is read
    // from the game manager).
    static void ShowElementConversion(int score, int speed);
    static bool IsWaitingToGenerateCurrency() { return instance && instance->isWaitingToGenerate; }
    static bool IsGeneratingCurrency() { return instance && instance->isGenerating; }
    // A released coin has reached the coin counter.
    static void CoinLanded();

    // --- The coin and gem counter.
    static void SlideInCoinAmount();
    static void SlideOutCoinAmount();
    static void HideAllCurrency();
    // "COINS" or "GEMS"; any other id does nothing.
    static void showCurrency(std::string_view iconID);
    static void hideCurrency(std::string_view iconID);
    static void updateCoinText();
    static void updateGemText();
    static void setTextsToMenuColor();

    // --- The element buttons and their meters.
    static void SlideInElementButtons();
    static void SlideOutElementButtons();
    static void SlideInElementMeters();
    static void SlideOutElementMeters();
    static void HideElementButtons();
    static void updateElementButtons() { updateElementButtons(0, 0, 0, 0, 0); }
    static void updateElementButtons(int airOffset, int fireOffset, int waterOffset, int earthOffset,
                                     int voidOffset);
    static void clickVoidMenu();
    static void clickWindMenu();
    static void clickFireMenu();
    static void clickWaterMenu();
    static void clickEarthMenu();

    // Ledger state.
    ReleaseCounter currencyCounter;
    bool isWaitingToGenerate = false;
    bool isGenerating = false;
    bool isAccelerated = false;
    bool isGeneratingCoins = true;
    bool isTransferringElements = false;
    bool hasCurrencyToGenerate = false;
    bool hasElementsToGenerate = false;
    Amount storedCoinAmount = -1, storedGemAmount = -1, storedEarthAmount = -1, storedWaterAmount = -1,
           storedFireAmount = -1, storedAirAmount = -1, storedVoidAmount = -1;
    bool storedCurrencyAmountValid = false;
    // Request numbers (see ServerManager) of the newest answer whose amounts were applied, and of
    // the one whose amounts wait for the count: those are dropped once newer ones were applied.
    std::uint64_t amountsAnswer = 0;
    std::uint64_t storedAnswer = 0;
    bool currencyCounterActive = false;
    // Game time from which a tap counts, and whether the conversion waited for one last frame.
    double tapsCountFrom = 0;
    bool awaitingTap = false;
    // Without boosts a game yields what it earned.
    float airMultiplier = 1, fireMultiplier = 1, waterMultiplier = 1, earthMultiplier = 1;
    std::vector<engine::Weak<Coin>> coinStackScore, coinStackSpeed;
    std::vector<engine::Weak<Gem>> gemStack;
    int transferredAir = 0, transferredFire = 0, transferredWater = 0, transferredEarth = 0,
        transferredVoid = 0;
    int transferredElementCount = 0;
    int transferRate = 0;
    // Tick chains of the transfer: those that tick this frame, and those started in it (they tick
    // from the next frame on).
    int dueTickChains = 0;
    int newTickChains = 0;
    bool transferMoved = false; // a tick of this frame moved units: the counters are refreshed once

    // Coins landed and gems released in this conversion: the counter shows them before the server's
    // amounts replace the stored ones (the store is not written while the results are up).
    int shownCoinGain = 0;
    int shownGemGain = 0;
    // The server's amounts for this conversion have been applied: they count every coin and gem
    // of the game, so those still flying or fading add nothing more to the counters.
    bool amountsSettled = false;
    engine::Vec3 scoreCoinPosition{-4, 13.4f, -8.1f};
    engine::Vec3 speedCoinPosition{-4, 12.4f, -8.1f};
    engine::Vec3 defaultCoinPosition;
    engine::Vec3 gemPosition;
    float screenRatio = 1.7777778f;

    // Display state.
    engine::UiText* coinText = nullptr;
    engine::UiText* gemText = nullptr;
    engine::UiImage* coinsIcon = nullptr;
    engine::UiImage* gemIcon = nullptr;
    ui::Drawer* coinGemDrawer = nullptr;
    bool elementButtonsShowing = false;
    engine::UiButton* airMenuButton = nullptr;
    engine::UiButton* fireMenuButton = nullptr;
    engine::UiButton* waterMenuButton = nullptr;
    engine::UiButton* earthMenuButton = nullptr;
    engine::UiButton* voidMenuButton = nullptr;
    ui::Meter* airMeter = nullptr;
    ui::Meter* fireMeter = nullptr;
    ui::Meter* waterMeter = nullptr;
    ui::Meter* earthMeter = nullptr;
    ui::Meter* voidMeter = nullptr;
    ui::Drawer* elementDrawerRight = nullptr;
    ui::Drawer* elementDrawerLeft = nullptr;
    ui::Drawer* elementDrawerTop = nullptr;
    ui::Drawer* meterDrawerRight = nullptr;
    ui::Drawer* meterDrawerLeft = nullptr;
    ui::Drawer* meterDrawerTop = nullptr;

private:
    // The world positions that follow the screen's shape.
    void placeForScreen();
    // Conversion steps.
    void storeCoinsAndElements();
    void WaitToGenerateCurrency();
    void GenerateCurrency();
    void releaseNext();
    void finishGeneratingCurrency();
    void returnToStartAfterGameOver();
    void leaveOffline();
    void clearLaidOut();
    bool finishedConverting() const;
    // Element transfer steps.
    void transferEarnedElementStreams();
    bool tickElements();
    void finishTransferringElements();
    void clearStoredCoinsAndElements();
    void showTransferOffsets();

    // Display steps.
    void createAndUpdateCurrency();
    void showElementButtons();
    void hideElementMeters();
    engine::Routine poolCoinGemAfterSlide();
    engine::Routine hideButtonsAfterSlide();
    engine::Routine poolMetersAfterSlide();
    void poolCoinGem();
    engine::RoutineId coinGemSliding_;
    engine::RoutineId buttonsSliding_;
    engine::RoutineId metersSliding_;
};

} // namespace economy

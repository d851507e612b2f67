// The conversion after a game: storing the winnings, laying them out, releasing them tap by tap,
// finishing, and leaving.
#include "economy/Coin.h"
#include "economy/ContinuePrompt.h"
#include "economy/CurrencyManager.h"
#include "economy/Gem.h"
#include "economy/ResultsCard.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "puzzle/GameOverManager.h"
#include "shell/MainManager.h"

#include <algorithm>

namespace economy {

using engine::Store;

namespace {

constexpr float kLaidOutStep = 0.2f;   // each laid-out coin stands this far right of the one before
constexpr float kLaidOutDepth = 0.01f; // and this much lower in depth
constexpr float kLaidOutGemScale = 0.7f;
// Laid-out gems stand in front of the cover that darkens the well behind the results, as the coins do.
constexpr float kLaidOutGemDepth = -8.2f;
constexpr float kCoinFlightTime = 0.5f;

void addToKey(std::string_view key, int amount) {
    Store::SetInt(key, Store::GetInt(key) + amount);
}

// Where a released coin lands: beside the coin counter in the upper right.
engine::Vec3 coinTarget() {
    const float ratio = shell::MainManager::ScreenRatio;
    return {6 * ratio + 2.5f, 14.7f - ratio, -2};
}

} // namespace

void CurrencyManager::ShowElementConversion(int /*score*/, int /*speed*/) {
    if (!instance) return;
    CurrencyManager& self = *instance;
    // Pieces of a conversion left unfinished are not shown twice: its winnings are still stored.
    self.clearLaidOut();
    self.storeCoinsAndElements();
    puzzle::GameMenu::UpdateElementCountTextWithOffsets(0, 0, 0, 0, 0);
    self.shownCoinGain = 0;
    self.shownGemGain = 0;
    self.amountsSettled = false;
    SlideInCoinAmount();
    self.isTransferringElements = false;
    self.transferredAir = self.transferredFire = self.transferredWater = self.transferredEarth =
        self.transferredVoid = 0;
    self.dueTickChains = self.newTickChains = 0;
    self.awaitingTap = false;
    self.tapsCountFrom = engine::Time::time() + ContinuePrompt::kMoment;
    self.WaitToGenerateCurrency();
    SlideInElementButtons();
    SlideInElementMeters();
    // Bests were kept at the game's end, so a game equal to the best is the best. Made after the
    // element buttons, so that it is drawn over whatever of them comes near.
    const puzzle::GameProgress& game = puzzle::GameManager::Progress();
    ResultsCard::Show(game.score, game.speed, game.score >= Store::GetInt("high_score"),
                      game.speed >= Store::GetInt("high_speed"));
}

void CurrencyManager::storeCoinsAndElements() {
    using puzzle::Element;
    const puzzle::GameProgress& game = puzzle::GameManager::Progress();
    // Added, not set: the winnings of a conversion that never finished are shown with this one.
    addToKey("stored_coins_score", ScoreCoins(game.score));
    addToKey("stored_coins_speed", SpeedCoins(game.speed));
    addToKey("stored_gems", game.clears);
    addToKey("stored_air", BoostedAmount(game.Earned(Element::Air), airMultiplier));
    addToKey("stored_fire", BoostedAmount(game.Earned(Element::Fire), fireMultiplier));
    addToKey("stored_water", BoostedAmount(game.Earned(Element::Water), waterMultiplier));
    addToKey("stored_earth", BoostedAmount(game.Earned(Element::Earth), earthMultiplier));
    addToKey("stored_void", game.Earned(Element::Void));
}

void CurrencyManager::WaitToGenerateCurrency() {
    isWaitingToGenerate = true;
    currencyCounterActive = true;
    placeForScreen();
    const int scoreCoins = Store::GetInt("stored_coins_score");
    const int speedCoins = Store::GetInt("stored_coins_speed");
    const int gems = Store::GetInt("stored_gems");
    hasCurrencyToGenerate = scoreCoins > 0 || speedCoins > 0 || gems > 0;
    hasElementsToGenerate = false;
    for (const char* key : {"stored_air", "stored_fire", "stored_water", "stored_earth", "stored_void"})
        hasElementsToGenerate = hasElementsToGenerate || Store::GetInt(key) > 0;
    isGeneratingCoins = true;

    auto layOut = [](std::vector<engine::Weak<Coin>>& stack, int count, engine::Vec3 origin) {
        for (int k = 0; k < count; ++k) {
            const float n = static_cast<float>(stack.size());
            stack.emplace_back(createCoin(origin + engine::Vec3{kLaidOutStep * n, 0, -kLaidOutDepth * n}));
        }
    };
    layOut(coinStackScore, scoreCoins, scoreCoinPosition);
    layOut(coinStackSpeed, speedCoins, speedCoinPosition);
    gemPosition = puzzle::GameMenu::GetElementCounterWorldPosition("gem");
    const engine::Vec3 gemPlace{gemPosition.x, gemPosition.y, kLaidOutGemDepth};
    for (int k = 0; k < gems; ++k) {
        Gem* gem = CreateGem(gemPlace);
        gem->transform().SetLocalScale({kLaidOutGemScale, kLaidOutGemScale, kLaidOutGemScale});
        gemStack.emplace_back(gem);
    }
    if (!hasCurrencyToGenerate && !hasElementsToGenerate) finishGeneratingCurrency();
}

void CurrencyManager::Update() {
    if (!currencyCounterActive) return;
    // A state that waits for the player (laid out, finished, or any offline) is left only a
    // moment after it began, so keys still pressed as the game ended do not skip it.
    const bool waiting =
        shell::MainManager::IsOffline() || finishedConverting() || (isWaitingToGenerate && !isGenerating);
    const double now = engine::Time::time();
    if (waiting && !awaitingTap) tapsCountFrom = std::max(tapsCountFrom, now + ContinuePrompt::kMoment);
    awaitingTap = waiting;
    ResultsCard::Update(
        {shownCoinGain, shownGemGain,
         transferredAir + transferredFire + transferredWater + transferredEarth + transferredVoid});
    const bool ready = now >= tapsCountFrom;
    if (waiting && ready)
        ContinuePrompt::Show();
    else
        ContinuePrompt::Hide();
    if (ready && ContinuePrompt::Tapped()) {
        if (shell::MainManager::IsOffline()) {
            leaveOffline();
            return;
        }
        if (isWaitingToGenerate && !isGenerating && (hasCurrencyToGenerate || hasElementsToGenerate)) {
            GenerateCurrency();
        } else if (isGenerating) {
            isAccelerated = true;
        } else if (!isTransferringElements) {
            currencyCounterActive = false;
            returnToStartAfterGameOver();
            return;
        }
    }
    if (!isGenerating) return;
    if (currencyCounter.Step(engine::Time::deltaTime(), isGeneratingCoins, isAccelerated)) releaseNext();
}

void CurrencyManager::GenerateCurrency() {
    currencyCounter.Arm();
    isWaitingToGenerate = false;
    isGenerating = true;
    isAccelerated = false;
}

namespace {

// The last laid out that still exists; destroyed ones are dropped.
template <class T> T* popAlive(std::vector<engine::Weak<T>>& stack) {
    while (!stack.empty()) {
        T* piece = stack.back().Get();
        stack.pop_back();
        if (piece) return piece;
    }
    return nullptr;
}

} // namespace

void CurrencyManager::releaseNext() {
    if (Coin* coin = popAlive(coinStackScore)) {
        coin->FlyTo(coinTarget(), kCoinFlightTime);
        return;
    }
    if (Coin* coin = popAlive(coinStackSpeed)) {
        coin->FlyTo(coinTarget(), kCoinFlightTime);
        return;
    }
    if (Gem* gem = popAlive(gemStack)) {
        gem->DoFadeOut();
        isGeneratingCoins = false;
        if (!amountsSettled) {
            UpdateGemAmount(Store::GetLong("gems") + 1);
            ++shownGemGain;
            updateGemText();
        }
        return;
    }
    if (hasElementsToGenerate) {
        transferEarnedElementStreams();
    } else {
        finishGeneratingCurrency();
    }
}

void CurrencyManager::CoinLanded() {
    if (!instance || instance->amountsSettled) return;
    if (IsGeneratingCurrency()) UpdateCoinAmount(Store::GetLong("coins") + 1);
    if (instance->currencyCounterActive) {
        ++instance->shownCoinGain;
        updateCoinText();
    }
}

void CurrencyManager::finishGeneratingCurrency() {
    while (Coin* coin = popAlive(coinStackScore))
        coin->DoFade(true);
    while (Coin* coin = popAlive(coinStackSpeed))
        coin->DoFade(true);
    while (Gem* gem = popAlive(gemStack))
        gem->DoFadeOut();
    if (hasElementsToGenerate) {
        transferEarnedElementStreams();
    } else {
        // Everything has been shown: the next conversion must not lay out these winnings again.
        clearStoredCoinsAndElements();
    }
    UpdateCoinAmount(Store::GetLong("coins") + ScoreCoins(puzzle::GameManager::score()));
    UpdateCoinAmount(Store::GetLong("coins") + SpeedCoins(puzzle::GameManager::speed()));
    isWaitingToGenerate = false;
    isGenerating = false;
    setValidatedCurrency();
}

bool CurrencyManager::finishedConverting() const {
    return currencyCounterActive && !isWaitingToGenerate && !isGenerating && !isTransferringElements;
}

void CurrencyManager::clearLaidOut() {
    for (auto* stack : {&coinStackScore, &coinStackSpeed})
        while (Coin* coin = popAlive(*stack))
            engine::GameObject::Destroy(&coin->gameObject());
    while (Gem* gem = popAlive(gemStack))
        gem->DoDestroy();
}

void CurrencyManager::leaveOffline() {
    currencyCounterActive = false;
    // Nothing flies and nothing is credited: the stored winnings wait for a game played online.
    clearLaidOut();
    isWaitingToGenerate = false;
    isGenerating = false;
    returnToStartAfterGameOver();
}

void CurrencyManager::returnToStartAfterGameOver() {
    ContinuePrompt::Hide();
    ResultsCard::Hide();
    dueTickChains = newTickChains = 0;
    shownCoinGain = 0;
    shownGemGain = 0;
    setTextsToMenuColor();
    updateCoinText();
    updateGemText();
    puzzle::GameOverManager::endGameOver();
}

} // namespace economy

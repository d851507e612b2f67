// The amounts: setters, the profile's and the server's amounts, the boost multipliers.
#include "economy/CurrencyManager.h"

#include "engine/Store.h"
#include "online/ServerManager.h"
#include "puzzle/GameMenu.h"
#include "puzzle/GameOverManager.h"
#include "shell/MainManager.h"

namespace economy {

using engine::Store;

void CurrencyManager::Awake() {
    instance = this;
}

void CurrencyManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CurrencyManager::Initialize() {
    if (!instance) return;
    CurrencyManager& self = *instance;
    self.placeForScreen();
    self.gemPosition = puzzle::GameMenu::GetElementCounterWorldPosition("gem");
    // A conversion lays out at most a few hundred pieces; grown once, then reused.
    constexpr std::size_t kTypicalLayout = 64;
    self.coinStackScore.clear();
    self.coinStackScore.reserve(kTypicalLayout);
    self.coinStackSpeed.clear();
    self.coinStackSpeed.reserve(kTypicalLayout);
    self.gemStack.clear();
    self.gemStack.reserve(kTypicalLayout);
    self.elementButtonsShowing = false;
    self.currencyCounterActive = false;
    HideAllCurrency();
}

void CurrencyManager::placeForScreen() {
    screenRatio = shell::MainManager::ScreenRatio;
    // The rows of score and speed coins start beside the results text, which keeps to the screen's
    // left edge: on a 16:9 screen at x = -4, on a narrower one as far from the edge.
    constexpr float kWideRatio = 16.0f / 9.0f;
    const float fromLeftEdge = -4 - (2.5f - 7.5f * kWideRatio);
    const float x = 2.5f - 7.5f * screenRatio + fromLeftEdge;
    scoreCoinPosition = {x, 13.4f, -8.1f};
    speedCoinPosition = {x, 12.4f, -8.1f};
    defaultCoinPosition = {3 * screenRatio + 2.5f, 5, -2};
}

namespace {

// While a game's results are up, only the profile and the server's amounts are written.
bool resultsUp() {
    return puzzle::GameOverManager::IsGameOver();
}

} // namespace

void CurrencyManager::UpdateCoinAmount(Amount newCoinAmount) {
    if (resultsUp()) return;
    Store::SetLong("coins", newCoinAmount);
    updateCoinText();
}

void CurrencyManager::UpdateGemAmount(Amount newGemAmount) {
    if (resultsUp()) return;
    Store::SetLong("gems", newGemAmount);
    updateGemText();
}

void CurrencyManager::UpdateAirAmount(Amount newAmount) {
    if (resultsUp()) return;
    Store::SetLong("air", newAmount);
    updateElementButtons();
}

void CurrencyManager::UpdateFireAmount(Amount newAmount) {
    if (resultsUp()) return;
    Store::SetLong("fire", newAmount);
    updateElementButtons();
}

void CurrencyManager::UpdateWaterAmount(Amount newAmount) {
    if (resultsUp()) return;
    Store::SetLong("water", newAmount);
    updateElementButtons();
}

void CurrencyManager::UpdateEarthAmount(Amount newAmount) {
    if (resultsUp()) return;
    Store::SetLong("earth", newAmount);
    updateElementButtons();
}

void CurrencyManager::UpdateVoidAmount(Amount newAmount) {
    if (resultsUp()) return;
    Store::SetLong("void", newAmount);
    updateElementButtons();
}

void CurrencyManager::UpdateAllCurrency(Amount coins, Amount gems, Amount earth, Amount water, Amount fire,
                                        Amount air, Amount voidAmount) {
    Store::SetLong("coins", coins);
    Store::SetLong("gems", gems);
    Store::SetLong("earth", earth);
    Store::SetLong("water", water);
    Store::SetLong("fire", fire);
    Store::SetLong("air", air);
    Store::SetLong("void", voidAmount);
    updateCoinText();
    updateGemText();
    updateElementButtons();
}

void CurrencyManager::UpdateAllCurrency(Amount coins, Amount gems, Amount earth, Amount water, Amount fire,
                                        Amount air, Amount voidAmount, Amount earthTotal, Amount waterTotal,
                                        Amount fireTotal, Amount airTotal, Amount voidTotal) {
    Store::SetLong("earth_t", earthTotal);
    Store::SetLong("water_t", waterTotal);
    Store::SetLong("fire_t", fireTotal);
    Store::SetLong("air_t", airTotal);
    Store::SetLong("void_t", voidTotal);
    // A profile that arrives with a game's results already counts that game: its amounts wait for
    // the conversion to count up to them, as the submission's confirmed amounts do.
    if (resultsUp() && instance) {
        ProcessServerCurrencyAmount(coins, gems, earth, water, fire, air, voidAmount);
        return;
    }
    UpdateAllCurrency(coins, gems, earth, water, fire, air, voidAmount);
}

void CurrencyManager::UpdateAllCurrency(const engine::Json& record) {
    if (instance)
        instance->amountsAnswer = std::max(instance->amountsAnswer, online::ServerManager::AnswerNumber());
    // a record without an amount says nothing of it: the amount stays as it is
    auto amount = [&record](const char* key) {
        return record[key].IsNull() ? Store::GetLong(key) : record[key].AsLong();
    };
    UpdateAllCurrency(amount("coins"), amount("gems"), amount("earth"), amount("water"), amount("fire"),
                      amount("air"), amount("void"), amount("earth_t"), amount("water_t"), amount("fire_t"),
                      amount("air_t"), amount("void_t"));
}

void CurrencyManager::ProcessServerCurrencyAmount(Amount coins, Amount gems, Amount earth, Amount water,
                                                  Amount fire, Amount air, Amount voidAmount) {
    if (!instance) return;
    CurrencyManager& self = *instance;
    const std::uint64_t answer = online::ServerManager::AnswerNumber();
    if (answer != 0 && answer < self.amountsAnswer) return; // newer amounts are shown already
    self.amountsAnswer = std::max(self.amountsAnswer, answer);
    // No count is on screen to reach them: they are the amounts now, applied once.
    if (!self.currencyCounterActive && !resultsUp()) {
        UpdateAllCurrency(coins, gems, earth, water, fire, air, voidAmount);
        return;
    }
    self.storedAnswer = answer != 0 ? answer : self.amountsAnswer;
    self.storedCoinAmount = coins;
    self.storedGemAmount = gems;
    self.storedEarthAmount = earth;
    self.storedWaterAmount = water;
    self.storedFireAmount = fire;
    self.storedAirAmount = air;
    self.storedVoidAmount = voidAmount;
    self.storedCurrencyAmountValid = true;
    // An answer that comes after the conversion has finished would otherwise wait for the next one.
    if (self.finishedConverting()) setValidatedCurrency();
}

void CurrencyManager::setValidatedCurrency() {
    if (!instance || !instance->storedCurrencyAmountValid) return;
    CurrencyManager& self = *instance;
    // The server's amounts count this game's coins and gems: the counter's own tally is done.
    self.shownCoinGain = 0;
    self.shownGemGain = 0;
    self.amountsSettled = self.currencyCounterActive;
    // Amounts of a newer answer arrived while these waited: they would undo what it told.
    if (self.storedAnswer >= self.amountsAnswer)
        UpdateAllCurrency(self.storedCoinAmount, self.storedGemAmount, self.storedEarthAmount,
                          self.storedWaterAmount, self.storedFireAmount, self.storedAirAmount,
                          self.storedVoidAmount);
    self.storedCoinAmount = self.storedGemAmount = self.storedEarthAmount = self.storedWaterAmount =
        self.storedFireAmount = self.storedAirAmount = self.storedVoidAmount = -1;
    self.storedCurrencyAmountValid = false;
    self.transferredAir = self.transferredFire = self.transferredWater = self.transferredEarth =
        self.transferredVoid = 0;
}

void CurrencyManager::UpdateMultipliers(float airBoost, float fireBoost, float waterBoost, float earthBoost) {
    if (!instance) return;
    instance->airMultiplier = airBoost + 1;
    instance->fireMultiplier = fireBoost + 1;
    instance->waterMultiplier = waterBoost + 1;
    instance->earthMultiplier = earthBoost + 1;
}

} // namespace economy

// The conversion's element transfer: the won element units tick from the in-game counters onto
// the element buttons.
#include "economy/CurrencyManager.h"
#include "engine/Store.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "themes/AudioManager.h"

namespace economy {

using engine::Store;

namespace {

constexpr int kTicksPerSound = 30;

} // namespace

void CurrencyManager::transferEarnedElementStreams() {
    isTransferringElements = true;
    transferredElementCount = 0;
    transferRate = TransferRate(Store::GetInt("stored_air"));
    // One more chain of ticks beside those running: a long transfer speeds up.
    ++newTickChains;
}

void CurrencyManager::LateUpdate() {
    if (dueTickChains == 0 && newTickChains == 0) return;
    int running = 0;
    transferMoved = false;
    for (int k = 0; k < dueTickChains; ++k)
        if (tickElements()) ++running;
    dueTickChains = running + newTickChains;
    newTickChains = 0;
    // Many chains may tick in one frame: the counters show where the last one left them.
    if (transferMoved) showTransferOffsets();
}

bool CurrencyManager::tickElements() {
    if (transferredElementCount % kTicksPerSound == 0) themes::AudioManager::PlayBlockSound("COIN");
    ++transferredElementCount;
    if (transferRate <= 0 || transferredElementCount % transferRate != 0) return true;
    bool moved = false;
    auto step = [&moved](int& transferred, std::string_view storedKey) {
        if (transferred < Store::GetInt(storedKey)) {
            ++transferred;
            moved = true;
        }
    };
    step(transferredAir, "stored_air");
    step(transferredFire, "stored_fire");
    step(transferredWater, "stored_water");
    step(transferredEarth, "stored_earth");
    if (transferredVoid < Store::GetInt("stored_void")) {
        ++transferredVoid;
    } else if (!moved) {
        finishTransferringElements();
        return false;
    }
    transferMoved = isTransferringElements;
    return true;
}

void CurrencyManager::showTransferOffsets() {
    puzzle::GameMenu::UpdateElementCountTextWithOffsets(transferredEarth, transferredWater, transferredFire,
                                                        transferredAir, transferredVoid);
    updateElementButtons(transferredAir, transferredFire, transferredWater, transferredEarth,
                         transferredVoid);
}

void CurrencyManager::finishTransferringElements() {
    // The last units moved in this frame are shown before the stored amounts are cleared.
    showTransferOffsets();
    isTransferringElements = false;
    transferMoved = false;
    clearStoredCoinsAndElements();
    puzzle::GameProgress& game = puzzle::GameManager::Progress();
    game.destroyed.fill(0);
    game.earned.fill(0);
    // The buttons keep the totals they counted up to until the server's amounts replace them.
    if (storedCurrencyAmountValid) {
        setValidatedCurrency();
    } else {
        updateElementButtons(transferredAir, transferredFire, transferredWater, transferredEarth,
                             transferredVoid);
    }
}

void CurrencyManager::clearStoredCoinsAndElements() {
    for (const char* key : {"stored_coins_score", "stored_coins_speed", "stored_gems", "stored_air",
                            "stored_fire", "stored_water", "stored_earth", "stored_void"})
        Store::SetInt(key, 0);
    hasCurrencyToGenerate = false;
    hasElementsToGenerate = false;
}

} // namespace economy

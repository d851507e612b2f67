// The coins and gems that pop up during a game where something was earned.
#include "economy/Coin.h"
#include "economy/CurrencyManager.h"
#include "economy/Gem.h"
#include "engine/Log.h"
#include "puzzle/GameMenu.h"

#include <string>

namespace economy {

namespace {

// Where a gem of the preload stands: off the screen's right side.
constexpr engine::Vec3 kPreloadPosition{9.5f, 5, -2};

} // namespace

Coin* CurrencyManager::createCoin(engine::Vec3 position) {
    return Coin::Create(position);
}

Gem* CurrencyManager::CreateGem(engine::Vec3 position) {
    return Gem::Create(position);
}

Coin* CurrencyManager::SpawnCoinBy(std::string_view spawnType) {
    if (!instance) return nullptr;
    if (spawnType == "SCORE") return SpawnCoinAt(instance->scoreCoinPosition);
    if (spawnType == "SPEED") return SpawnCoinAt(instance->speedCoinPosition);
    if (spawnType == "DEFAULT") return SpawnCoinAt(instance->defaultCoinPosition);
    engine::Log("SPAWN COIN KEY ERROR: " + std::string(spawnType));
    return nullptr;
}

Coin* CurrencyManager::SpawnCoinAt(engine::Vec3 position) {
    Coin* coin = createCoin(position);
    coin->DoFade();
    return coin;
}

Gem* CurrencyManager::SpawnGem() {
    if (!instance) return nullptr;
    // The counter moves with the screen's shape.
    instance->gemPosition = puzzle::GameMenu::GetElementCounterWorldPosition("gem");
    return SpawnGemAt(instance->gemPosition);
}

Gem* CurrencyManager::SpawnGemAt(engine::Vec3 position) {
    Gem* gem = CreateGem(position);
    gem->SpawnAt(position);
    gem->DoFade();
    return gem;
}

void CurrencyManager::PreloadGem() {
    Gem* gem = CreateGem(kPreloadPosition);
    gem->SpawnAt(kPreloadPosition);
    gem->DoDestroy();
}

} // namespace economy

#pragma once

#include "common/GameRecord.h"
#include "rules/BoostRules.h"

#include <cstdint>
#include <string>

namespace server {

// The account's boost levels: element levels 0..3 and the gem boost (gems spent on the next games).
struct Powerups {
    int air = 0;
    int fire = 0;
    int water = 0;
    int earth = 0;
    int gem = 0;
};

constexpr int maxBoostLevel = economy::kMaxBoostLevel;
constexpr int coinsPerBoostLevel = economy::kCoinsPerBoostLevel;
constexpr int maxGemBoost = economy::kMaxGemBoost;

std::string PowerupsToJson(const Powerups& powerups);
Powerups PowerupsFromJson(const std::string& text);

// What one game earns, by the rules the game's ledger converts it with.
struct Earnings {
    std::int64_t coins = 0;
    std::int64_t gems = 0;
    std::int64_t earth = 0;
    std::int64_t water = 0;
    std::int64_t fire = 0;
    std::int64_t air = 0;
    std::int64_t voidAmount = 0;
};

Earnings RecordEarnings(const common::GameRecord& record, const Powerups& powerups);

} // namespace server

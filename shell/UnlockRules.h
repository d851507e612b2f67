#pragma once
#include <functional>
#include <optional>
#include <string_view>

namespace shell {

// Reads an int from the local store; a missing value reads as 0.
using StoredInt = std::function<int(std::string_view key)>;

// What a new seed costs, in coins (the server charges it): planting one is offered from there.
constexpr int SeedPriceCoins = 100;

// Whether the feature named key is unlocked by the stored values, or nullopt for an unknown key.
std::optional<bool> EvaluateUnlock(std::string_view key, const StoredInt& read);

} // namespace shell

#pragma once

#include "server/garden/Garden.h"

#include <functional>
#include <optional>

namespace server {

// The breezes a player can summon: level n costs 100 * 10^(n-1) wind and needs air level n.
std::optional<int> BreezeLevelForPrice(std::int64_t price);
std::int64_t BreezePrice(int level);

// A bee for a breeze of `level`, drawn with `random(bound)` (uniform in [0, bound)).
Bee SummonBee(int level, const std::function<unsigned(unsigned)>& random);

// The bee's traits added to the flower, which sets fruit.
void Pollinate(Garden& garden, const Bee& bee);

// New colour genes for a seed; a seed from a sold fruit inherits its parent's, slightly shifted.
std::array<std::string, 3> RandomDna(const std::function<unsigned(unsigned)>& random);
std::array<std::string, 3> InheritedDna(const std::array<std::string, 3>& parent,
                                        const std::function<unsigned(unsigned)>& random);

} // namespace server

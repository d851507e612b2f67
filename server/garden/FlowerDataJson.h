#pragma once
#include "server/garden/Garden.h"

#include <nlohmann/json.hpp>

namespace server {

// The plant's growth numbers as JSON members: one shape for the stored garden and the answers.
nlohmann::json FlowerDataJson(const FlowerData& data);

} // namespace server

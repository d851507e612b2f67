#pragma once
#include "engine/Json.h"
#include "online/ServerAnswer.h"

#include <string_view>

namespace online {

// The ranges within which the garden can use the flower record's numbers: beyond them a record is
// not one the server grows, and drawing from it would overflow.
struct FlowerRecordLimits {
    static constexpr std::int64_t kMaxLevel = 10'000;
    // sunshine, wind speed and time speed, and their upper ends
    static constexpr std::int64_t kMaxCare = 10'000;
    static constexpr std::int64_t kMaxMoisture = 1'000'000;
    static constexpr double kMaxGrowth = 1e9;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    static constexpr std::size_t kMaxNameBytes = 256;
};

// Checks a flower record (from a garden answer, a login answer or a score answer) before any of it
// is applied. It needs its state; every number present must be in range.
AnswerCheck CheckFlowerRecord(const engine::Json& record, std::string_view what = "flower record");

// Checks the bee record of a summoning's answer: the bee's name, the air left, its trigrams and the
// traits it carries.
AnswerCheck CheckBeeRecord(const engine::Json& bee);

} // namespace online

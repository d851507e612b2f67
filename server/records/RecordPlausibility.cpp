/*
 * Refuses a record that claims more than its own logs or its play time could yield.
 * ImplausibleRecord tests the date, then the score against the logs, then bounds speed and blocks
 * by the play time, and ends with a ceiling on the score built from those counts. The first
 * failing test gives the reason. It expects a record that ParseRecordBatch accepted, whose fields
 * are already in range.
 */
#include "server/records/RecordPlausibility.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace server {

namespace {

constexpr std::int64_t pastWindow = 90LL * 24 * 3600;
constexpr std::int64_t futureWindow = 14LL * 3600 + 10 * 60; // UTC+14 and a clock a little fast
constexpr std::int64_t pairsPerSecond = 60;
constexpr std::int64_t wellCells = 6 * 14;
constexpr std::int64_t maxMultiplier = 2 + wellCells / 4;
constexpr std::int64_t maxSquares = 5 * 13;
constexpr std::int64_t maxBlockPoints = 16;
constexpr std::int64_t maxVoidClearance = wellCells * (wellCells + 1) / 2;

// Counts days since 1970-01-01 with years that start in March, which puts the leap day last;
// January and February belong to the year before. 1970-01-01 becomes year 1969, era 4, yoe 369,
// doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t Sum(const nlohmann::json& values) {
    std::int64_t total = 0;
    for (const auto& value : values)
        if (value.is_number_integer()) total += value.get<std::int64_t>();
    return total;
}

std::int64_t Count(const nlohmann::json& combos, const char* element) {
    auto found = combos.find(element);
    return found != combos.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

} // namespace

std::int64_t RecordSeconds(const common::RecordTime& t) {
    return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
           t.hour * 3600 + t.minute * 60 + t.second;
}

std::optional<std::string> ImplausibleRecord(const ParsedRecord& parsed, std::int64_t now) {
    const auto& r = parsed.record;
    const std::int64_t playedAt = RecordSeconds(r.playedAt);
    if (playedAt > now + futureWindow) return "played in the future";
    if (playedAt < now - pastWindow) return "played too long ago";

    const auto log = nlohmann::json::parse(r.pointsLog, nullptr, false);
    const auto combos = nlohmann::json::parse(r.combos, nullptr, false);
    if (!log.is_object() || !combos.is_object()) return "unreadable logs";
    // Both keys must exist, as operator[] on a const JSON object does not add a missing one; the
    // parser has required them.
    if (r.score > Sum(log["point_types"]) || r.score > Sum(log["points_by_speed"]))
        return "score above its points log";

    const std::int64_t speed = r.speed;
    // The extra second keeps the bound above zero for a record of time 0: 60 pairs, so a speed up
    // to 121.
    const std::int64_t pairs = pairsPerSecond * (std::int64_t{r.time} + 1);
    if (speed > 1 + 2 * pairs) return "speed above what its play time allows";
    const std::int64_t voidBlocks = speed / 10 + 1;
    const std::int64_t destroyed[] = {Count(combos, "water"), Count(combos, "earth"), Count(combos, "air"),
                                      Count(combos, "fire"), Count(combos, "void")};
    const std::int64_t earned[] = {r.water, r.earth, r.air, r.fire, r.voidAmount};
    std::int64_t blocks = 0;
    for (int i = 0; i < 5; ++i) {
        blocks += destroyed[i];
        if (earned[i] > destroyed[i] * maxMultiplier) return "elements above the blocks it cleared";
    }
    if (blocks > 2 * pairs || destroyed[4] > voidBlocks) return "blocks above what its play time allows";
    if (r.clears > blocks) return "all-clears above the blocks it cleared";

    const std::int64_t squares = std::min(maxSquares, blocks);
    // The sum of c^3 over all steps is at most the largest c squared times the sum of c, for which
    // `blocks` stands in. With the parser's ranges the largest term is about 7 * 10^16, which 64
    // bits hold.
    const std::int64_t ceiling =
        pairs * speed                                         // hard drops
        + maxMultiplier * speed * squares * squares * blocks  // squares
        + maxMultiplier * maxBlockPoints * blocks             // their blocks
        + 100 * speed * (std::int64_t{r.clears} + voidBlocks) // all-clears, floor voids
        + maxVoidClearance * voidBlocks;
    if (r.score > ceiling) return "score above what its play time allows";
    return std::nullopt;
}

} // namespace server

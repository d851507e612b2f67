/*
 * Turns the submitted JSON text into typed game records, trusting no field before its type and
 * range are checked. Control runs from the nesting check through the JSON parse to one ReadRecord
 * per array item, which uses the small readers for numbers, texts, points and combos. Faults of
 * the text as a whole end the call with an error, while a faulty item only raises the refused
 * count. Within a record the order matters, since later checks use fields that earlier ones have
 * bounded.
 */
#include "server/records/RecordParser.h"

#include "server/api/FormDecoder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>

namespace server {

using nlohmann::json;

namespace {

// A well-formed batch reaches depth 5: the array, the item, its block_game_record, the points_log
// and the point_types inside it.
constexpr int maxNesting = 6;
// Counted in bytes, so text with multi-byte characters holds fewer than 32 of them.
constexpr std::size_t maxTextLength = 32;

const std::set<std::string>& AwardTypes() {
    static const std::set<std::string> types = {"DROP",      "DESTROY_SQUARE", "DESTROYED_ADJACENT_BLOCKS",
                                                "ALL_CLEAR", "TECH_BONUS",     "VOID"};
    return types;
}

// Nesting depth outside strings; a deeply nested text is refused before it is parsed.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take the depth below zero; the JSON parser then fails at
            // that bracket.
            --depth;
        }
    }
    return deepest;
}

// Both bounds are inclusive, and since they are ints the final cast loses nothing. A number
// written as 5.0 is refused because JSON parsing makes it a float. On failure `out` keeps its old
// value.
bool ReadInt(const json& object, const char* name, int min, int max, int& out) {
    auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return false;
    auto value = found->get<std::int64_t>();
    if (value < min || value > max) return false;
    out = static_cast<int>(value);
    return true;
}

// Unlike ReadInt, this fills `out` before the last check, so after a false result it may hold the
// refused text.
bool ReadText(const json& object, const char* name, std::string& out) {
    auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    return out.size() <= maxTextLength && IsCleanText(out);
}

// Accepts one to three digits with an optional "c_" in front: "2", "12" and "c_3" pass, while
// "c_", "1234" and "c_x" do not.
bool IsComboKey(const std::string& key) {
    std::string_view digits = key;
    if (digits.rfind("c_", 0) == 0) digits.remove_prefix(2);
    if (digits.empty() || digits.size() > 3) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

// The month indexes the table, so it must already be within 1 to 12. Century years are leap only
// when divisible by 400: 29 February passes in 2000 and fails in 2100.
bool DaysInMonthOk(int year, int month, int day) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int limit = days[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= limit;
}

bool ReadPointsLog(const json& log, int speed, std::string& out) {
    // Exactly two members are allowed, and both are looked up below, so no extra key can reach the
    // stored text.
    if (!log.is_object() || log.size() != 2) return false;
    auto types = log.find("point_types");
    auto bySpeed = log.find("points_by_speed");
    if (types == log.end() || !types->is_object() || bySpeed == log.end() || !bySpeed->is_array())
        return false;
    for (auto& [type, points] : types->items())
        if (!AwardTypes().count(type) || !points.is_number_integer() || points.get<std::int64_t>() < 0 ||
            points.get<std::int64_t>() > 2000000000)
            return false;
    // One entry per speed reached, capped at 99: speed 7 needs 7 entries, speed 150 needs 99. The
    // speed must have been range-checked before, as a negative one would turn into a huge size.
    if (bySpeed->size() != static_cast<std::size_t>(std::min(speed, 99))) return false;
    for (auto& points : *bySpeed)
        if (!points.is_number_integer() || points.get<std::int64_t>() < 0 ||
            points.get<std::int64_t>() > 2000000000)
            return false;
    // Stored as re-serialized JSON, so the spacing of the submitted text is not kept.
    out = log.dump();
    return true;
}

bool ReadCombos(const json& combos, std::map<std::string, int>& counts, std::string& out) {
    if (!combos.is_object() || combos.size() > 64) return false;
    // The five element counts must be present and in range, but their values are dropped here;
    // they survive only in the dumped text.
    for (const char* element : {"water", "earth", "air", "fire", "void"}) {
        int ignored = 0;
        if (!ReadInt(combos, element, 0, 100000000, ignored)) return false;
    }
    for (auto& [key, count] : combos.items()) {
        // Already checked above, and IsComboKey would refuse these names.
        if (key == "water" || key == "earth" || key == "air" || key == "fire" || key == "void") continue;
        if (!IsComboKey(key) || !count.is_number_integer() || count.get<std::int64_t>() < 0 ||
            count.get<std::int64_t>() > 1000000)
            return false;
        counts[key] = count.get<int>();
    }
    out = combos.dump();
    return true;
}

// Reads one record; false when anything is missing, mistyped or out of range.
bool ReadRecord(const json& item, ParsedRecord& parsed) {
    if (!item.is_object()) return false;
    auto body = item.find("block_game_record");
    auto time = item.find("time");
    if (body == item.end() || !body->is_object() || time == item.end() || !time->is_object()) return false;
    auto& r = parsed.record;
    const json& b = *body;
    // The chain stops at the first bad field, leaving the later ones unset; the caller discards
    // such a record.
    bool ok = ReadInt(b, "user_id", 0, 2147483647, r.userId) && ReadInt(b, "score", 0, 1000000000, r.score) &&
              ReadInt(b, "speed", 1, 9999, r.speed) && ReadInt(b, "clears", 0, 100000, r.clears) &&
              ReadInt(b, "difficulty", 1, 3, r.difficulty) && ReadInt(b, "time", 0, 604800, r.time) &&
              ReadInt(b, "water", 0, 100000000, r.water) && ReadInt(b, "earth", 0, 100000000, r.earth) &&
              ReadInt(b, "air", 0, 100000000, r.air) && ReadInt(b, "fire", 0, 100000000, r.fire) &&
              ReadInt(b, "void", 0, 100000000, r.voidAmount) && ReadText(b, "version", r.version) &&
              ReadText(b, "controls", r.controls) && ReadText(b, "platform", r.platform) &&
              ReadInt(b, "block_game_item_id", 0, 1000000, r.itemId);
    if (!ok) return false;
    // The replay is the game's own text (base64 of its moves); older games send none.
    if (auto replay = b.find("replay"); replay != b.end()) {
        // The length is read through a reference, so an oversized replay is refused without being
        // copied.
        if (!replay->is_string() || replay->get_ref<const std::string&>().size() > maxReplayLength)
            return false;
        r.replay = replay->get<std::string>();
    }
    auto log = b.find("points_log");
    auto combos = b.find("combos");
    if (log == b.end() || combos == b.end() || !ReadPointsLog(*log, r.speed, r.pointsLog) ||
        !ReadCombos(*combos, parsed.combos, r.combos))
        return false;
    auto& t = r.playedAt;
    const json& tj = *time;
    // The date check comes last because it relies on the month range tested before it.
    ok = ReadInt(tj, "year", 2000, 2200, t.year) && ReadInt(tj, "month", 1, 12, t.month) &&
         ReadInt(tj, "day", 1, 31, t.day) && ReadInt(tj, "hour", 0, 23, t.hour) &&
         ReadInt(tj, "minute", 0, 59, t.minute) && ReadInt(tj, "second", 0, 59, t.second) &&
         DaysInMonthOk(t.year, t.month, t.day);
    if (!ok) return false;
    // The check value is a signed 32-bit number; testing the range first keeps the cast below from
    // changing it.
    auto hash = item.find("score_hash");
    if (hash == item.end() || !hash->is_number_integer() || hash->get<std::int64_t>() < -2147483648LL ||
        hash->get<std::int64_t>() > 2147483647LL)
        return false;
    parsed.scoreHash = static_cast<std::int32_t>(hash->get<std::int64_t>());
    // The ranges above limit the year to four digits and the rest to two, so the text takes 19
    // characters and its terminator.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    parsed.playedAt = stamp;
    return true;
}

} // namespace

std::optional<RecordBatch> ParseRecordBatch(std::string_view text, std::int32_t tokenCharSum,
                                            std::int64_t userId, std::string& error, bool anyUser) {
    // Runs before the parse, so the depth is bounded before any JSON values are built.
    if (NestingDepth(text) > maxNesting) {
        error = "The game records are nested too deeply.";
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        error = "The game records are not a JSON array.";
        return std::nullopt;
    }
    if (parsed.size() > maxRecordsPerBatch) {
        error = "Too many game records in one submission.";
        return std::nullopt;
    }
    RecordBatch batch;
    batch.size = parsed.size();
    std::size_t position = 0;
    for (const auto& item : parsed) {
        ParsedRecord record;
        // Advances for refused items too. If the second of three fails, the accepted records keep
        // positions 0 and 2, and size stays 3.
        record.position = position++;
        // ReadRecord must come first, since the account and hash checks read the fields it fills.
        if (!ReadRecord(item, record) || (!anyUser && record.record.userId != userId) ||
            common::ScoreHash(tokenCharSum, record.record) != record.scoreHash) {
            ++batch.refused;
            continue;
        }
        batch.accepted.push_back(std::move(record));
    }
    return batch;
}

} // namespace server

// libFuzzer entry, built once per kind of server answer (ELEMORA_ANSWER_KIND): any bytes are
// checked without fault, and an answer that passes its check reads only numbers in range where
// the game uses them.
#include "engine/Json.h"
#include "garden/PlantMeasures.h"
#include "online/AnswerChecks.h"
#include "online/FlowerRecord.h"
#include "online/LeaderboardMenu.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using engine::Json;

// Calls abort rather than assert, so a broken rule still stops the run when NDEBUG is defined, and
// libFuzzer keeps the input that caused it.
void require(bool holds) {
    if (!holds) std::abort();
}

// Both ends are inclusive. A null value passes, so this proves a field's range only when the field
// is there; a NaN or an infinity fails.
void inRange(const Json& value, double low, double high) {
    if (value.IsNull()) return;
    const double number = value.AsNumber();
    require(std::isfinite(number) && number >= low && number <= high);
}

// Also runs on the flower nested in a login answer, so CheckLoginAnswer has to hold that record to
// the same limits as CheckFlowerRecord.
void useFlower(const Json& record) {
    using L = online::FlowerRecordLimits;
    for (const char* amount : {"coins", "gems", "earth", "water", "fire", "air", "void"})
        inRange(record[amount], 0, static_cast<double>(online::AnswerCheck::kMaxAmount));
    for (const char* care : {"sunshine", "wind_speed", "time_speed"}) {
        inRange(record[care], 0, static_cast<double>(L::kMaxCare));
        // The range is required first, so the conversion to int and the product below only ever
        // see a value from 0 to kMaxCare, or a null.
        const int w = record[care].AsInt();
        (void)(w * (w + 10)); // what the wind computes: in range, no overflow
    }
    // The plant data may come as an object or as a string holding JSON. A string that does not
    // parse is still handed to Derive, as an error value, and must do no harm there.
    Json data = record["flower_data"];
    if (data.IsString()) data = Json::Parse(data.AsString());
    const garden::PlantMeasures m = garden::PlantMeasures::Derive(record["flower_state"].AsString(), data);
    (void)m;
}

void useBee(const Json& bee) {
    inRange(bee["air"], 0, static_cast<double>(online::AnswerCheck::kMaxAmount));
    require(!bee["name"].AsString().empty());
}

// The id must fit a signed 32-bit integer and start at 1. The flower is optional, and its fields
// are looked at only when it is not null.
void useLogin(const Json& answer) {
    inRange(answer["id"], 1, 2'147'483'647);
    require(!answer["token"].AsString().empty());
    if (!answer["flower"].IsNull()) useFlower(answer["flower"]);
}

void useFriends(const Json& answer) {
    for (const char* list : {"requests", "friends"})
        for (std::size_t i = 0; i < answer[list].Size(); ++i)
            inRange(answer[list][i]["id"], 1, 2'147'483'647);
}

// Nothing is required of the text: the columns are built only so that a fault while formatting the
// rows or the offsets shows up.
void useLeaderboard(const Json& answer) {
    (void)online::LeaderboardMenu::ColumnText("SCORES", answer["high_scores"], "score",
                                              answer["score_offset"].AsLong(), "ember");
    (void)online::LeaderboardMenu::ColumnText("SPEEDS", answer["high_speeds"], "speed",
                                              answer["speed_offset"].AsLong(), "ember");
}

} // namespace

// Bytes that fail to parse are not turned away here: the error value goes on to the check, which
// has to cope with it. A refused answer is a normal outcome and also returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Json answer = Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // the kind this binary was built for: one target per kind of answer
    constexpr std::string_view kind = ELEMORA_ANSWER_KIND;
    // The check stands before the use in each of these lines, so the use functions may abort on a
    // bad value: reaching them means the check let it through.
    if (kind == "flower" && online::CheckFlowerRecord(answer).Ok()) useFlower(answer);
    if (kind == "bee" && online::CheckBeeRecord(answer).Ok()) useBee(answer);
    if (kind == "login" && online::CheckLoginAnswer(answer).Ok()) useLogin(answer);
    if (kind == "friends" && online::CheckFriendsList(answer).Ok()) useFriends(answer);
    if (kind == "leaderboard" && online::CheckLeaderboard(answer).Ok()) useLeaderboard(answer);
    return 0;
}

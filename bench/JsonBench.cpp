/*
 * Measures parsing, member lookup and dumping on one flower record, and parsing alone on a short
 * preferences text. The record is built as a tree and dumped to text, which the benchmarks then
 * use directly or parse back into a tree. That preparation happens before each timed loop, so only
 * the operation under test is measured. DoNotOptimize keeps the compiler from dropping results
 * that nobody reads.
 */
#include "engine/Json.h"

#include <benchmark/benchmark.h>
#include <string>

using engine::Json;

namespace {

// A flower record of about 2 KB, shaped like the server's answers.
std::string flowerRecord() {
    Json flower = Json::Object();
    flower.Set("id", 4211).Set("user_id", 977).Set("name", "Blossom").Set("state", "GROWING");
    flower.Set("fruit_type", "CHERRY").Set("age", 86400).Set("dna", "a1b2c3d4e5f60718293a4b5c6d7e8f90");
    flower.Set("soil_moisture", 55).Set("max_soil_moisture", 100).Set("sunshine", 3).Set("wind_speed", 2);
    flower.Set("time_speed", 1).Set("max_time_speed", 4).Set("humidity", 40);
    // Each element adds three members, such as air, air_level and air_t, so the loop adds fifteen.
    for (const char* element : {"air", "earth", "fire", "water", "void"}) {
        flower.Set(std::string(element), 120).Set(std::string(element) + "_level", 3);
        flower.Set(std::string(element) + "_t", 4500);
    }
    flower.Set("coins", 12500).Set("gems", 31);
    Json powerups = Json::Array();
    for (const char* element : {"air", "earth", "fire", "water"})
        powerups.Push(
            Json::Object().Set("element", element).Set("multiplier", "1.25").Set("level", 2).Set("games", 3));
    // The list is stored as a string holding JSON, not as a nested array. Its quotes are therefore
    // escaped when the record is dumped, and one parse of the record leaves it as text.
    flower.Set("powerups", powerups.Dump());
    Json data = Json::Object();
    // Mixes fractions, whole numbers and text in small arrays: b4 holds 1.48, 6, 1 and "leaf".
    for (int branch = 0; branch < 26; ++branch)
        data.Set("b" + std::to_string(branch),
                 Json::Array().Push(branch * 0.37).Push(branch * 1.5).Push(branch % 3).Push("leaf"));
    flower.Set("flower_data", data);
    flower.Set("achievements",
               R"({"first_game":true,"ten_games":true,"first_harvest":false,"combo_5":true})");
    flower.Set("block_log",
               "DROP:12;DESTROY_SQUARE:4;DESTROYED_ADJACENT_BLOCKS:9;ALL_CLEAR:0;TECH_BONUS:1;VOID:2");
    flower.Set("created_at", "2026-12-20T10:15:00Z").Set("updated_at", "2026-12-22T21:40:12Z");
    return flower.Dump();
}

void BM_JsonParseFlowerRecord(benchmark::State& state) {
    std::string text = flowerRecord();
    // Each pass also pays for destroying the parsed tree, as the temporary dies at the end of the
    // statement.
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::Parse(text));
    // The total over all passes, from which the library derives a rate: 1000 passes over 2000
    // bytes would count as 2000000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonParseFlowerRecord)->Unit(benchmark::kMicrosecond);

// Standard JSON demands quotes around keys. Here only the one text value has them.
void BM_JsonParsePreferencesWithoutQuotes(benchmark::State& state) {
    std::string text = "{current_skin:0,mute:0,sound_volume:10,music_volume:10,difficulty:2,"
                       "mobile_control:\"BALANCED\",modern_horizontal_sensitivity:65,"
                       "modern_vertical_sensitivity:55,modern_lock:0}";
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::Parse(text));
}
BENCHMARK(BM_JsonParsePreferencesWithoutQuotes)->Unit(benchmark::kMicrosecond);

// What applying a flower record does: read a few dozen members.
void BM_JsonReadTwentyMembers(benchmark::State& state) {
    Json flower = Json::Parse(flowerRecord());
    // All twenty are top-level members. Fifteen hold numbers, so AsString has to turn those into
    // text, while the other five are strings already.
    const char* names[] = {"id",         "name",     "state",    "age",       "dna",        "soil_moisture",
                           "sunshine",   "coins",    "gems",     "air",       "earth",      "fire",
                           "water",      "void",     "humidity", "air_level", "fire_level", "time_speed",
                           "created_at", "block_log"};
    // One iteration covers all twenty reads, so the reported time is for the whole set.
    for (auto _ : state)
        for (const char* name : names)
            benchmark::DoNotOptimize(flower[name].AsString());
}
BENCHMARK(BM_JsonReadTwentyMembers)->Unit(benchmark::kMicrosecond);

// The tree comes from the parser, not straight from the Set calls, and each pass builds a new
// string.
void BM_JsonDumpFlowerRecord(benchmark::State& state) {
    Json flower = Json::Parse(flowerRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(flower.Dump());
}
BENCHMARK(BM_JsonDumpFlowerRecord)->Unit(benchmark::kMicrosecond);

} // namespace

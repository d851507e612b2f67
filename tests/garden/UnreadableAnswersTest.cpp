// Every garden answer path keeps what the game has when a success answer cannot be read, lacks
// what it needs or holds a number out of range: nothing in the store changes, the log says why
// and the player is told.
#include "GardenWorld.h"

#include "economy/BoostMenu.h"
#include "economy/CurrencyManager.h"
#include "economy/FloatingTextManager.h"
#include "engine/UiText.h"
#include "garden/BeeMenu.h"
#include "garden/FlowerHarvestMenu.h"
#include "garden/FlowerMenu.h"
#include "garden/PlantSeedMenu.h"
#include "online/ServerAnswer.h"
#include "puzzle/ScoreText.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

#include <functional>

using engine::Json;
using engine::Store;
using garden::GardenManager;

namespace {

using UnreadableAnswers = GardenWorld;

// Hands broken server bodies straight to the garden's answer callbacks, with no network between,
// and compares a dump of the whole store from before and after each one. BrokenRecords spoils the
// record that GoodRecord builds, Snapshot keeps the earlier dump and PlayerIsTold looks at the
// message on screen. Further tests cover records that lack some amounts, bee records, amounts too
// large for an int, the short form of amounts, the status read from an error text and drawing from
// extreme stored values.
struct AnswerPath {
    const char* name;
    std::function<void(const std::string& text)> deliver;
};

// Each entry passes an empty error text, so the callback has only the body to judge by. A callback
// added here is run against every broken body.
const AnswerPath kFlowerPaths[] = {
    {"water_plant", [](const std::string& t) { garden::FlowerMenu::saveWaterPlantCallback(t, ""); }},
    {"uproot_flower", [](const std::string& t) { garden::FlowerMenu::uprootCallback(t, ""); }},
    {"sell_fruit", [](const std::string& t) { garden::FlowerHarvestMenu::sellFruitCallback(t, ""); }},
    {"plant_seed", [](const std::string& t) { garden::PlantSeedMenu::plantSeedCallback(t, ""); }},
    {"pollinate_flower", [](const std::string& t) { garden::BeeMenu::pollinateFlowerCallback(t, ""); }},
    {"purchase_boost", [](const std::string& t) { economy::BoostMenu::purchaseBoostCallback(t, ""); }},
    {"update_flower", [](const std::string& t) { GardenManager::reloadFlowerFromServerCallback(t, ""); }},
};

// A whole record as the server sends it, then the ways it arrives broken.
std::string GoodRecord() {
    // The state FRUIT and the 900 coins are looked for again at the end of the first test. The
    // text must end with the record's own closing brace, because BrokenRecords cuts off the last
    // character to append a member.
    return R"({"flower_state":"FRUIT","fruit_type":"CHERRY","flower_name":"Blossom","coins":900,"gems":9,)"
           R"("earth":1,"water":2,"fire":3,"air":4,"void":5,"air_level":2,"water_level":2,"earth_level":2,)"
           R"("wind_speed":3,"sunshine":4,"soil_moisture":20,"max_soil_moisture":50,"powerups":{},)"
           R"("flower_data":{"veg_age":30,"size":30,"bushiness":30,"maturity":0.5}})";
}

// Some bodies are not JSON at all, some are JSON of the wrong shape, and the rest are objects with
// one missing, mistyped or out-of-range value.
std::vector<std::pair<std::string, std::string>> BrokenRecords() {
    const std::string good = GoodRecord();
    // The appended key then stands twice in the object: wind_speed is 3 first and 2147483647 at
    // the end. A reader that kept the first value would accept the record, and the test would
    // fail.
    auto with = [&good](const std::string& member) {
        return good.substr(0, good.size() - 1) + "," + member + "}";
    };
    return {
        {"an HTML page", "<html><body>502 Bad Gateway</body></html>"},
        {"a record cut in half", good.substr(0, good.size() / 2)},
        {"an empty object", "{}"},
        {"null", "null"},
        {"an empty body", ""},
        {"an array", "[1,2,3]"},
        {"a wind speed beyond any int", with(R"("wind_speed":2147483647)")},
        {"a sunshine beyond any int", with(R"("sunshine":99999999999)")},
        {"a negative amount", R"({"flower_state":"FRUIT","coins":-5})"},
        {"an amount that is not a number", R"({"flower_state":"FRUIT","gems":"lots"})"},
        {"a level out of range", with(R"("earth_level":1e12)")},
        {"growth data beyond a float", with(R"("flower_data":{"veg_age":1e300})")},
        {"a state that is not text", R"({"flower_state":7,"coins":1})"},
    };
}

// Must be constructed before the answer is delivered, since the constructor takes the dump. Any
// key added, removed or changed in the store makes the two dumps differ.
class Snapshot {
public:
    Snapshot() : store_(Store::DumpJson()) {}
    // Compares text with text, so it relies on the store dumping equal contents in the same order
    // each time.
    bool Unchanged() const { return Store::DumpJson() == store_; }
    const std::string& before() const { return store_; }

private:
    std::string store_;
};

// The line must be active as well as hold the right text, because a hidden line keeps the message
// of an earlier case.
bool PlayerIsTold() {
    const engine::UiText* line = economy::FloatingTextManager::MenuText();
    return line && line->gameObject().activeSelf() && line->text() == online::ServerAnswer::kUnreadable;
}

} // namespace

// Seven callbacks times thirteen bodies give 91 deliveries to one world. Nothing is reloaded
// between them, so each case starts from what the last one left.
TEST_F(UnreadableAnswers, EveryFlowerAnswerPathKeepsTheGardenAndSaysWhy) {
    // Fills the store first, so that a callback that wrongly wrote or cleared something would have
    // values to damage.
    ASSERT_TRUE(GardenManager::SetFlowerVarsFromString(GoodRecord()));
    for (const AnswerPath& path : kFlowerPaths) {
        for (const auto& [what, body] : BrokenRecords()) {
            const Snapshot before;
            // Emptying the log and hiding the message for every case ties the count of exactly one
            // error, and the message seen, to this delivery alone.
            log.clear();
            economy::FloatingTextManager::MenuText()->gameObject().SetActive(false);
            path.deliver(body);
            Frames(1);
            EXPECT_TRUE(before.Unchanged()) << path.name << ", " << what << ":\n"
                                            << before.before() << "\n"
                                            << Store::DumpJson();
            EXPECT_EQ(Logged("ERROR READING SERVER ANSWER: "), 1) << path.name << ", " << what;
            EXPECT_TRUE(PlayerIsTold()) << path.name << ", " << what;
        }
    }
    // The snapshots only compare neighbouring moments; these two values show that the record
    // loaded at the start is still there after all deliveries.
    EXPECT_EQ(Store::GetString("flower_state"), "FRUIT");
    EXPECT_EQ(Store::GetInt("coins"), 900);
}

TEST_F(UnreadableAnswers, ARecordWithoutAnAmountLeavesThatAmountAsItIs) {
    Store::SetInt("coins", 120);
    Store::SetInt("air", 33);
    // A missing amount is not an error: the call succeeds, gems becomes 4, and coins and air keep
    // 120 and 33 instead of falling to zero.
    ASSERT_TRUE(GardenManager::SetFlowerVarsFromString(R"({"flower_state":"SEED","gems":4})"));
    EXPECT_EQ(Store::GetInt("coins"), 120);
    EXPECT_EQ(Store::GetInt("air"), 33);
    EXPECT_EQ(Store::GetInt("gems"), 4);
}

TEST_F(UnreadableAnswers, ABeeThatCannotBeReadLeavesTheAirAsItIs) {
    Store::SetInt("air", 250);
    // Three of these carry a valid air of 150 beside another fault, so writing the air before the
    // rest of the bee is checked would turn 250 into 150 and fail.
    const char* bees[] = {
        "{}",
        "<html>oops</html>",
        R"({"name":"Buzz","air":)",
        R"({"name":"Buzz"})",
        R"({"name":"Buzz","air":-1})",
        R"({"name":"Buzz","air":150,"trigram_0":2147483647})",
        R"({"name":"Buzz","air":150,"traits":{"size":1e40}})",
        R"({"name":"","air":150})",
    };
    for (const char* bee : bees) {
        log.clear();
        garden::BeeMenu::showBee(bee);
        EXPECT_EQ(Store::GetInt("air"), 250) << bee;
        EXPECT_EQ(Logged("ERROR READING SERVER ANSWER: bee record"), 1) << bee;
    }
    // A whole record must pass, which shows that the refusals above come from the faults and not
    // from showBee turning down everything.
    garden::BeeMenu::showBee(R"({"name":"Buzz","air":150,"trigram_0":3,"trigram_1":5,"traits":{"size":2}})");
    EXPECT_EQ(Store::GetInt("air"), 150) << "a bee that reads is shown and its air applied";
}

TEST_F(UnreadableAnswers, AmountsBeyondAnIntReachTheStoreAndTheScreenWhole) {
    // 2147483648 is one more than the largest 32-bit int, so a value passing through an int
    // anywhere on the way would come out changed.
    ASSERT_TRUE(GardenManager::SetFlowerVarsFromString(
        R"({"flower_state":"SEED","coins":3400000000,"gems":2147483648,"void":1000000,"air":999999,)"
        R"("water":12345678901,"fire":0,"earth":5})"));
    EXPECT_EQ(Store::GetLong("coins"), 3'400'000'000LL);
    EXPECT_EQ(Store::GetLong("gems"), 2'147'483'648LL);
    EXPECT_EQ(Store::GetLong("water"), 12'345'678'901LL);
    // Every amount on the start menu's buttons stays on one line: whole where it fits, short
    // where it does not.
    economy::CurrencyManager::SlideInElementButtons();
    economy::CurrencyManager::showCurrency("COINS");
    economy::CurrencyManager::showCurrency("GEMS");
    Frames(30);
    // The same record is applied again now that the currency displays have been brought in, so
    // their labels are checked after an update as well.
    ASSERT_TRUE(GardenManager::SetFlowerVarsFromString(
        R"({"flower_state":"SEED","coins":3400000000,"gems":2147483648,"void":1000000,"air":999999,)"
        R"("water":12345678901,"fire":0,"earth":5})"));
    for (const char* key :
         {"voidCurrencyButton", "airCurrencyButton", "waterCurrencyButton", "earthCurrencyButton"}) {
        engine::UiText* label = ui::ButtonManager::GetButtonText(key);
        if (!label) continue; // a screen still locked shows no amount
        EXPECT_EQ(label->lineCount(), 1) << key << ": " << label->text();
    }
    engine::UiText* water = ui::ButtonManager::GetButtonText("waterCurrencyButton");
    ASSERT_NE(water, nullptr);
    // 12,345,678,901 is 12.34 billion, cut to one decimal.
    EXPECT_EQ(water->text(), "12.3B");
    engine::UiText* coins = ui::TextManager::GetText("coinText");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->lineCount(), 1) << coins->text();
    EXPECT_EQ(coins->text(), "3.4B");
}

// Digits are cut, not rounded: 1,299,999 gives 1.2M and 999,999 gives 999K, so the text never
// shows more than the player has. Shortening starts at 10,000, and a zero decimal is dropped, as
// in 2T.
TEST(CompactAmount, IsShortAndNeverClaimsMore) {
    // The last amount is the largest a long long holds. Q is the largest unit in the table, so the
    // number before it grows past 999 and takes a comma.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {9'999, "9,999"},
        {10'000, "10K"},
        {12'345, "12.3K"},
        {999'999, "999K"},
        {1'000'000, "1M"},
        {1'250'000, "1.2M"},
        {1'299'999, "1.2M"},
        {3'400'000'000, "3.4B"},
        {12'345'678'901, "12.3B"},
        {999'999'999'999, "999B"},
        {2'000'000'000'000, "2T"},
        {-1'500'000, "-1.5M"},
        {9'223'372'036'854'775'807LL, "9,223Q"},
    };
    for (auto [amount, text] : cases)
        EXPECT_EQ(puzzle::FormatCompactAmount(amount), text) << amount;
}

// Zero means that no status was found. A number inside a sentence, such as the 30000 milliseconds,
// must not be taken for one.
TEST(AnswerStatus, IsReadFromTheErrorText) {
    const std::pair<const char*, int> cases[] = {
        {"HTTP/1.1 429 Too Many Requests", 429},
        {"HTTP/2 503", 503},
        {"401", 401},
        {"", 0},
        {"Operation timed out after 30000 milliseconds", 0},
        {"Couldn't resolve host: example", 0},
        {"HTTP/1.1 abc", 0},
    };
    for (auto [error, status] : cases)
        EXPECT_EQ(online::ServerAnswer::Status(error), status) << error;
}

TEST_F(UnreadableAnswers, TheGardenDrawsFromExtremeStoredValuesWithoutOverflow) {
    // A damaged store can hold what no answer may bring: the drawing still computes in range
    // (the sanitizer build stops on an overflow).
    for (const int extreme : {2147483647, -2147483647 - 1}) {
        // All five keys are extreme at the same moment, so calculations that combine them are
        // strained too.
        for (const char* key : {"wind_speed", "sunshine", "time_speed", "earth_level", "soil_moisture"})
            Store::SetInt(key, extreme);
        GardenManager::ShowGarden();
        Frames(2);
    }
    // There is no value to compare; getting here without being stopped is the result.
    SUCCEED();
}

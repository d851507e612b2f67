/*
 * Builds game records, writes them as JSON with a check value, and tests which of them
 * server::ParseRecordBatch accepts. Game gives a record that passes, a test may change one field,
 * Signed adds the check value, and Parse reads the text back for account 42. Both sides start from
 * the same token, so a record changed before signing still carries a matching check value, while
 * one changed afterwards does not. The last test leaves parsing aside and checks what a game
 * earns.
 */
#include "server/records/RecordParser.h"
#include "common/GameRecord.h"
#include "server/records/Rewards.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr const char* token = "5f0c1e2d3b4a69788796a5b4c3d2e1f0";

// The fields have to agree with each other: speed 2 goes with two entries in points_by_speed, and
// a record with a shorter list is refused. Changing the speed of a record that will be parsed
// means changing pointsLog too.
common::GameRecord Game(int score, int second) {
    common::GameRecord r;
    r.userId = 42;
    r.score = score;
    r.speed = 2;
    r.clears = 1;
    r.difficulty = 2;
    r.time = 61;
    r.water = 30;
    r.earth = 20;
    r.air = 10;
    r.fire = 40;
    r.voidAmount = 2;
    r.version = "v0.1";
    r.pointsLog = R"({"point_types":{"DROP":7,"DESTROY_SQUARE":2},"points_by_speed":[5,4])"
                  "}";
    r.combos = R"({"water":12,"earth":8,"air":4,"fire":16,"void":0,"2":3,"c_2":1})";
    r.controls = "BALANCED";
    r.platform = "STANDALONE_LINUX";
    r.playedAt = {2026, 2, 28, 23, 59, second};
    return r;
}

std::string Signed(const common::GameRecord& r) {
    return common::WriteRecord(r, common::ScoreHash(token, r));
}

// Gives back an empty batch when the whole text is refused, so the caller's size checks fail with
// a message instead of reading an empty optional.
server::RecordBatch Parse(const std::string& text) {
    std::string error;
    auto batch = server::ParseRecordBatch(text, common::TokenCharSum(token), 42, error);
    EXPECT_TRUE(batch) << error;
    return batch ? *batch : server::RecordBatch{};
}

TEST(RecordParser, ReadsWhatTheGameWrites) {
    auto batch = Parse("[" + Signed(Game(1500, 1)) + "," + Signed(Game(900, 2)) + "]");
    ASSERT_EQ(batch.accepted.size(), 2u);
    EXPECT_EQ(batch.refused, 0);
    const auto& first = batch.accepted[0];
    EXPECT_EQ(first.record.score, 1500);
    EXPECT_EQ(first.record.fire, 40);
    EXPECT_EQ(first.playedAt, "2026-02-28 23:59:01");
    // The parsed map keeps keys such as "2" and "c_2", while "water" from the same JSON object is
    // left out of it.
    EXPECT_EQ(first.combos.at("2"), 3);
    EXPECT_EQ(first.combos.at("c_2"), 1);
    EXPECT_EQ(first.combos.count("water"), 0u);
}

TEST(RecordParser, RefusesRecordsThatFailTheirChecks) {
    struct Case {
        const char* name;
        std::string text;
    };
    auto tampered = Game(1500, 1);
    std::string forged = common::WriteRecord(tampered, common::ScoreHash(token, tampered));
    // The 12 characters of "score":1500 are overwritten after signing, so the text claims 9500
    // with the check value of 1500. This relies on WriteRecord putting no space after the colon:
    // otherwise find gives npos and replace throws.
    forged.replace(forged.find("\"score\":1500"), 12, "\"score\":9500");
    auto other = Game(10, 1);
    // This record and the ones below are changed first and signed afterwards, so the check value
    // fits and the refusal has to come from the rule on the changed field.
    other.userId = 43;
    auto outOfRange = Game(10, 1);
    outOfRange.difficulty = 4;
    auto badDate = Game(10, 1);
    badDate.playedAt.day = 30; // 30 February
    auto wrongLog = Game(10, 1);
    wrongLog.pointsLog = R"({"point_types":{"CHEAT":7},"points_by_speed":[5,4]})";
    auto shortLog = Game(10, 1);
    shortLog.pointsLog = R"({"point_types":{},"points_by_speed":[5]})";
    auto badCombo = Game(10, 1);
    badCombo.combos = R"({"water":1,"earth":1,"air":1,"fire":1,"void":0,"x":1})";
    auto negative = Game(10, 1);
    negative.air = -5;
    const std::vector<Case> cases = {
        {"changed score", forged},
        {"wrong check value", common::WriteRecord(Game(10, 1), 12345)},
        {"another account's record", Signed(other)},
        {"difficulty out of range", Signed(outOfRange)},
        {"no such date", Signed(badDate)},
        {"unknown award type", Signed(wrongLog)},
        {"points for fewer speeds than reached", Signed(shortLog)},
        {"unknown combo key", Signed(badCombo)},
        {"negative amount", Signed(negative)},
        {"a number as text", R"({"block_game_record":{"score":"10"},"time":{},"score_hash":1})"},
        {"not an object", "17"},
    };
    for (const auto& c : cases) {
        // A good record goes in front of the bad one: one accepted and one refused shows that a
        // bad record costs only itself, not the batch.
        auto batch = Parse("[" + Signed(Game(700, 5)) + "," + c.text + "]");
        EXPECT_EQ(batch.accepted.size(), 1u) << c.name;
        EXPECT_EQ(batch.refused, 1) << c.name;
    }
}

TEST(RecordParser, RefusesTextsThatAreNotRecordArrays) {
    for (std::string text :
         {std::string(""), std::string("{}"), std::string("[1,"), std::string("[") + "\"x\"",
          std::string(5000, '[') + std::string(5000, ']'), std::string("nul")}) {
        std::string error;
        EXPECT_FALSE(server::ParseRecordBatch(text, 0, 42, error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
    std::string many = "[";
    // The loop runs up to and including the limit, which makes one element too many. Bare numbers
    // would do as elements, since a non-object inside a batch of allowed size is merely refused.
    for (std::size_t i = 0; i <= server::maxRecordsPerBatch; ++i)
        many += (i ? ",1" : "1");
    std::string error;
    EXPECT_FALSE(server::ParseRecordBatch(many + "]", 0, 42, error));
}

TEST(RecordParser, MutatedBatchesNeverCrashAndNeverYieldUncheckedRecords) {
    const std::string valid = "[" + Signed(Game(1500, 1)) + "," + Signed(Game(2500, 2)) + "]";
    // The fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 random(7);
    const std::string bytes = "{}[]\",:0123456789-ae\\\x80 ";
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = bytes[random() % bytes.size()];
                break;
            case 1:
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.insert(at, 1, bytes[random() % bytes.size()]);
            }
            // An erase can remove the last characters, and the next edit would then compute a
            // remainder by zero.
            if (text.empty()) text = "[";
        }
        std::string error;
        auto batch = server::ParseRecordBatch(text, common::TokenCharSum(token), 42, error);
        if (!batch) continue;
        for (const auto& parsed : batch->accepted) {
            // whatever survives must still carry a matching check value and sane numbers
            EXPECT_EQ(common::ScoreHash(token, parsed.record), parsed.scoreHash);
            EXPECT_EQ(parsed.record.userId, 42);
            EXPECT_GE(parsed.record.score, 0);
            EXPECT_GE(parsed.record.speed, 1);
        }
    }
}

TEST(Rewards, ConvertsAGameLikeTheLedger) {
    auto game = Game(12345, 1);
    game.speed = 17;
    game.clears = 4;
    game.air = 40;
    server::Powerups boosts;
    // Air and fire both start at 40, so the boost alone explains the difference: 40 plus 50 % is
    // 60, and fire stays at 40.
    boosts.air = 1; // +50 %
    auto earned = server::RecordEarnings(game, boosts);
    EXPECT_EQ(earned.coins, 12 + 3);
    EXPECT_EQ(earned.gems, 4);
    EXPECT_EQ(earned.air, 60);
    EXPECT_EQ(earned.fire, 40);
    EXPECT_EQ(earned.voidAmount, 2);
}

} // namespace

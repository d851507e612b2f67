/*
 * Pins down the check value and the text form of a game record, which client and server have to
 * compute alike. The tests go from the character sum of the token, through the hash of a record,
 * to the exact text WriteRecord produces. All but the first work on SampleRecord, so changing a
 * hashed value there invalidates the stored hash constant too.
 */
#include "common/GameRecord.h"

#include <gtest/gtest.h>

namespace {

common::GameRecord SampleRecord() {
    common::GameRecord r;
    r.userId = 7;
    r.score = 12345;
    r.speed = 3;
    r.clears = 1;
    r.difficulty = 2;
    r.time = 95;
    r.water = 12;
    r.earth = 8;
    r.air = 4;
    r.fire = 16;
    r.voidAmount = 0;
    r.version = "v0.1";
    r.pointsLog = R"({"point_types":{"DROP":7,"DESTROY_SQUARE":2},"points_by_speed":[5,20,0]})";
    r.combos = R"({"water":12,"earth":8,"air":4,"fire":16,"void":0,"2":3})";
    r.controls = "BALANCED";
    r.platform = "STANDALONE_LINUX";
    r.itemId = 0;
    r.playedAt = {2026, 12, 22, 21, 5, 9};
    return r;
}

TEST(TokenCharSum, SumsUtf16CodeUnits) {
    // 97 + 98 + 99 = 294.
    EXPECT_EQ(common::TokenCharSum("abc"), 294);
    EXPECT_EQ(common::TokenCharSum(""), 0);
    // Adding the two UTF-8 bytes instead would give 195 + 169 = 364, not 233.
    EXPECT_EQ(common::TokenCharSum("\xC3\xA9"), 0xE9);                    // é: one unit
    EXPECT_EQ(common::TokenCharSum("\xF0\x9F\x98\x80"), 0xD83D + 0xDE00); // an emoji: a surrogate pair
}

TEST(ScoreHash, IsStableAcrossBuilds) {
    // the game and the server must agree forever: a change of formula breaks stored records
    EXPECT_EQ(common::TokenCharSum("0123456789abcdef"), 1122);
    EXPECT_EQ(common::ScoreHash("0123456789abcdef", SampleRecord()), -325593999);
}

TEST(ScoreHash, ChangesWithEveryBoundValue) {
    const auto base = SampleRecord();
    const std::int32_t expected = common::ScoreHash("token", base);
    // Lambdas without captures convert to plain function pointers, so they fit in one list. A
    // value newly bound into the hash needs an entry here.
    std::vector<void (*)(common::GameRecord&)> changes = {
        [](common::GameRecord& r) { r.score += 1; },
        [](common::GameRecord& r) { r.speed += 1; },
        [](common::GameRecord& r) { r.clears += 1; },
        [](common::GameRecord& r) { r.water += 1; },
        [](common::GameRecord& r) { r.earth += 1; },
        [](common::GameRecord& r) { r.air += 1; },
        [](common::GameRecord& r) { r.fire += 1; },
        [](common::GameRecord& r) { r.voidAmount += 1; },
        [](common::GameRecord& r) { r.difficulty = 3; },
        [](common::GameRecord& r) { r.time += 1; },
        [](common::GameRecord& r) { r.playedAt.year++; },
        [](common::GameRecord& r) { r.playedAt.month++; },
        [](common::GameRecord& r) { r.playedAt.day++; },
        [](common::GameRecord& r) { r.playedAt.hour++; },
        [](common::GameRecord& r) { r.playedAt.minute++; },
        [](common::GameRecord& r) { r.playedAt.second++; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy each time, so that the record differs from the base in one value only.
        auto changed = base;
        changes[i](changed);
        EXPECT_NE(common::ScoreHash("token", changed), expected) << "change " << i;
    }
    // The last letter is one higher, which raises the character sum by just one.
    EXPECT_NE(common::ScoreHash("tokeo", base), expected);
}

// The comparison is exact to the byte. The check value is written as given, without being
// verified, and the points log and combos go in as JSON objects rather than quoted strings.
TEST(WriteRecord, WritesTheFixedMemberOrderWithoutSpaces) {
    EXPECT_EQ(
        common::WriteRecord(SampleRecord(), -5),
        R"({"block_game_record":{"user_id":7,"score":12345,"speed":3,"clears":1,"difficulty":2,"time":95,)"
        R"("water":12,"earth":8,"air":4,"fire":16,"void":0,"version":"v0.1","points_log":{"point_types":)"
        R"({"DROP":7,"DESTROY_SQUARE":2},"points_by_speed":[5,20,0]},"combos":{"water":12,"earth":8,"air":4,)"
        R"("fire":16,"void":0,"2":3},"controls":"BALANCED","platform":"STANDALONE_LINUX",)"
        R"("block_game_item_id":0},"time":{"year":2026,"month":12,"day":22,"hour":21,"minute":5,"second":9},)"
        R"("score_hash":-5})");
}

} // namespace

/*
 * Checks how finished games become signed records, how queued records are grouped into batches for
 * sending, and how the server's answer decides which of them leave the queue. Records are plain
 * JSON strings, built here from a fixed game, a session token and a fixed date, so equal input
 * gives equal text and records can be compared as strings. NextBatch is given the queue, the user,
 * the token and the set of records already tried; the caller adds to that set between calls. The
 * play clock, which measures the length of a game, is tested here too.
 */
#include "puzzle/RecordQueue.h"
#include "common/RecordBatch.h"
#include "engine/Json.h"
#include "puzzle/RecordWriting.h"
#include "rules/FinishedGame.h"
#include "rules/PlayClock.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Json;
using puzzle::FinishedGame;
using puzzle::RecordQueue;

namespace {

const std::string tokenA = "aaaa1111";
const std::string tokenB = "bbbb2222";

FinishedGame Game(int score, int userId = 7) {
    FinishedGame game;
    game.score = score;
    game.seconds = 75.9;
    game.earned = {1, 2, 3, 4, 5};
    game.pointsLog = R"({"point_types":{"DROP":5},"points_by_speed":[5]})";
    game.combos = R"({"water":0,"earth":0,"air":0,"fire":0,"void":0})";
    game.settings = {userId, "v0.1", "BALANCED", "ANDROID", 2};
    return game;
}

// The score also sets the second of the date, as score % 60: 42 gives second 42, and 61 gives
// second 1. Records with different scores are therefore different texts, which the queue tests
// rely on.
std::string Record(int score, const std::string& token = tokenA, int userId = 7) {
    return puzzle::WriteGameRecord(Game(score, userId), token, {2026, 12, 24, 20, 30, score % 60});
}

int ScoreOf(const std::string& record) {
    return Json::Parse(record)["block_game_record"]["score"].AsInt();
}

TEST(FinishedGame, TheRecordIsAFunctionOfTheGameTheTokenAndTheClock) {
    const std::string record = Record(42);
    EXPECT_EQ(record, Record(42)) << "nothing else goes in";
    EXPECT_NE(record, Record(42, tokenB));
    const Json parsed = Json::Parse(record);
    const Json body = parsed["block_game_record"];
    EXPECT_EQ(body["time"].AsInt(), 75);
    EXPECT_EQ(body["water"].AsInt(), 1);
    EXPECT_EQ(body["void"].AsInt(), 5);
    EXPECT_EQ(body["controls"].AsString(), "BALANCED");
    EXPECT_EQ(body["block_game_item_id"].AsInt(), 2);
    EXPECT_EQ(parsed["time"]["second"].AsInt(), 42);
    // The check value is computed again from separately filled fields. It matches only if the
    // record was signed over the whole seconds, 75, and the same date.
    common::GameRecord check;
    check.userId = 7;
    check.score = 42;
    check.time = 75;
    check.water = 1, check.earth = 2, check.air = 3, check.fire = 4, check.voidAmount = 5;
    check.playedAt = {2026, 12, 24, 20, 30, 42};
    EXPECT_EQ(parsed["score_hash"].AsLong(), common::ScoreHash(tokenA, check));
}

TEST(PlayClock, CountsFramesSoHoursOfPlayKeepEverySecond) {
    puzzle::PlayClock clock;
    const float frame = 1.0f / 60.0f;
    float summed = 0;
    // Four hours at 60 frames a second are 864,000 ticks. The floor taken below would show 14399
    // if the clock ended even slightly short.
    for (int i = 0; i < 4 * 3600 * 60; ++i) {
        clock.Tick(frame);
        summed += frame;
    }
    EXPECT_EQ(std::floor(clock.Seconds()), 14400.0);
    EXPECT_NEAR(clock.Seconds(), 14400.0, 1e-3);
    EXPECT_GT(std::abs(summed - 14400.0f), 10.0f) << "a float sum drifts; the count must not";
    // Frames that let no game time pass (a paused game) count nothing; a new frame length adds on.
    clock.Tick(0);
    clock.Reset();
    // Sixty frames of 1/60 s and then thirty of 1/30 s are one second each, so changing the frame
    // length must keep the second already counted.
    for (int i = 0; i < 60; ++i)
        clock.Tick(frame);
    for (int i = 0; i < 30; ++i)
        clock.Tick(1.0f / 30.0f);
    EXPECT_NEAR(clock.Seconds(), 2.0, 1e-6);
}

TEST(RecordQueue, BatchesHoldAtMostTheServersCapOldestFirst) {
    std::vector<std::string> queue;
    for (int i = 0; i < 1100; ++i)
        queue.push_back(Record(i));
    std::set<std::string> tried;
    std::vector<std::size_t> sizes;
    // Runs on across the batches, so it checks the order within a batch and also that the next
    // batch goes on where the last one stopped.
    int next = 0;
    for (auto batch = RecordQueue::NextBatch(queue, 7, tokenA, tried); !batch.sent.empty();
         batch = RecordQueue::NextBatch(queue, 7, tokenA, tried)) {
        sizes.push_back(batch.sent.size());
        for (const auto& record : batch.sent)
            EXPECT_EQ(ScoreOf(record), next++);
        EXPECT_EQ(batch.sent, batch.queued) << "signed for this session already";
        // NextBatch does not change the queue, so this set is what moves the loop forward; without
        // it the same batch would come back endlessly.
        tried.insert(batch.queued.begin(), batch.queued.end());
    }
    EXPECT_EQ(sizes,
              (std::vector<std::size_t>{common::kMaxRecordsPerBatch, common::kMaxRecordsPerBatch, 100}));
}

TEST(RecordQueue, RecordsWithLongReplaysLeaveInBatchesOfAtMostHalfAMegabyte) {
    std::vector<std::string> queue;
    for (int i = 0; i < 300; ++i) {
        FinishedGame game = Game(i);
        // Three hundred of these come to at least 1.8 million characters, so here the limit on
        // bytes ends a batch long before the limit on records does.
        game.replay = std::string(6000, 'A'); // a four-minute game's replay is about this long
        queue.push_back(puzzle::WriteGameRecord(game, tokenA, {2026, 12, 24, 20, 30, i % 60}));
    }
    std::set<std::string> tried;
    std::size_t sent = 0;
    for (auto batch = RecordQueue::NextBatch(queue, 7, tokenA, tried); !batch.sent.empty();
         batch = RecordQueue::NextBatch(queue, 7, tokenA, tried)) {
        std::size_t bytes = 0;
        for (const auto& record : batch.sent)
            bytes += record.size();
        EXPECT_LE(bytes, common::kMaxBatchTextBytes);
        // Guards the other side: batches must be well filled, so sending records one at a time
        // would fail here.
        EXPECT_GT(batch.sent.size(), 50u);
        sent += batch.sent.size();
        tried.insert(batch.queued.begin(), batch.queued.end());
    }
    EXPECT_EQ(sent, queue.size());
    // One record longer than a batch still leaves, alone.
    FinishedGame huge = Game(1);
    huge.replay = std::string(common::kMaxBatchTextBytes, 'A');
    const std::string alone = puzzle::WriteGameRecord(huge, tokenA, {2026, 12, 24, 20, 30, 1});
    // The first record alone is over the byte limit and is taken anyway, as it would otherwise
    // block the queue for good. The short record behind it has to wait.
    EXPECT_EQ(RecordQueue::NextBatch({alone, Record(2)}, 7, tokenA, {}).sent.size(), 1u);
}

TEST(RecordQueue, RecordsOfAnEndedSessionAreSignedAgainAndOtherAccountsWait) {
    const std::vector<std::string> queue = {Record(1, tokenA), Record(2, tokenA, 9), Record(3, tokenB),
                                            "{\"block_game_record\":1}", "{\"cut\":"};
    // User 7 now has a session with token B. Record 1 was signed with token A and is signed again,
    // record 2 belongs to user 9 and waits, and record 3 goes out as it is. The two malformed
    // texts together give an unreadable count of 1.
    auto split = RecordQueue::Split(RecordQueue::Join(queue));
    const auto batch = RecordQueue::NextBatch(split, 7, tokenB, {});
    EXPECT_EQ(batch.otherAccounts, 1);
    EXPECT_EQ(batch.signedAgain, 1);
    EXPECT_EQ(batch.unreadable, 1);
    ASSERT_EQ(batch.sent.size(), 2u);
    // The two lists match by index: queued has the text as it stands in the queue, needed to find
    // the record there again, and sent has the text that goes to the server.
    EXPECT_EQ(batch.queued[0], queue[0]);
    EXPECT_EQ(batch.sent[0], Record(1, tokenB)) << "the same record, its check value for the new session";
    EXPECT_EQ(batch.sent[1], queue[2]);
}

TEST(RecordQueue, OnlyAnAnswerThatNamesEveryRecordSettlesAny) {
    struct Case {
        const char* answer;
        std::size_t sent;
        // True means the record may leave the queue, false means it stays for another try. No
        // value at all means the answer settles nothing and the whole batch stays.
        std::optional<std::vector<bool>> settled;
    };
    const Case cases[] = {
        {"{}", 1, std::nullopt},
        {R"({"error":"Please sign in."})", 1, std::nullopt},
        {R"({"accepted_records":2})", 2, std::nullopt},
        {R"({"record_statuses":["accepted"]})", 2, std::nullopt},
        {R"({"record_statuses":["accepted",1]})", 2, std::nullopt},
        {R"({"record_statuses":"accepted"})", 1, std::nullopt},
        {R"({"record_statuses":["accepted","refused","duplicate","later"]})", 4,
         std::vector<bool>{true, false, true, false}},
        // a record its replay does not give, or too old to carry one, never will be taken: it goes
        {R"({"record_statuses":["unverified","outdated","refused"]})", 3,
         std::vector<bool>{true, true, false}},
    };
    // A list of statuses counts only if it is an array of strings, one for each record sent: one
    // status for two records, or a number among them, settles nothing.
    for (const auto& c : cases)
        EXPECT_EQ(RecordQueue::Settled(Json::Parse(c.answer), c.sent), c.settled) << c.answer;
    // A refusal of the whole batch stored nothing: it lets go only of what will never be taken.
    const Case refusals[] = {
        {R"({"error":"The game records failed their check and were not stored."})", 1, std::nullopt},
        {R"({"error":"x","record_statuses":["unverified","unverified"]})", 2, std::vector<bool>{true, true}},
        {R"({"error":"x","record_statuses":["outdated","refused","accepted"]})", 3,
         std::vector<bool>{true, false, false}},
    };
    // With the last argument true, "accepted" no longer releases a record, because the batch was
    // refused as a whole.
    for (const auto& c : refusals)
        EXPECT_EQ(RecordQueue::Settled(Json::Parse(c.answer), c.sent, true), c.settled) << c.answer;
    // One entry is removed per name given, not every match: the first "a" goes and the second
    // stays.
    EXPECT_EQ(RecordQueue::Without({"a", "b", "a", "c"}, {"a", "c"}), (std::vector<std::string>{"b", "a"}));
}

} // namespace

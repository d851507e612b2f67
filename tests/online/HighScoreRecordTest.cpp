/*
 * Checks what the game writes down when a block game ends: the points and combo logs, the high
 * score lists and the queue of JSON records kept in the store. The plain tests pass values
 * straight to HighScoreManager's text functions. The Records tests go through LogPoints, LogCombo
 * and SubmitScores with the network off, so a finished record stays in the store and can be read
 * back. The logs are shared static state that gathers between calls until a record is written.
 */
#include "OnlineWorld.h"

#include "common/GameRecord.h"
#include "engine/Json.h"
#include "puzzle/HighScoreManager.h"
#include "shell/InitializerScript.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using engine::Json;
using engine::Store;
using puzzle::HighScoreManager;
using puzzle::OrderedTally;

namespace {

// Gives each test a signed-in player without a network. The user id must not be 0, since that
// means no account and nothing would be queued.
class Records : public OnlineWorld {
protected:
    void SetUp() override {
        OnlineWorld::SetUp();
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
        // Offline on a phone: records are written and kept, nothing is sent.
        shell::MainManager::isLocal = false;
        engine::Device::SetInternetReachable(false);
        Store::SetInt("user_id", 7);
        // The token holds a two-byte UTF-8 letter, so the check value is also tested on bytes
        // outside ASCII.
        Store::SetString("token", "tok\xc3\xa9n");
        Store::SetString("score_version", "v0.1");
        Store::SetString("platform", "ANDROID");
        Store::SetString("mobile_control", "BALANCED");
        Store::SetInt("current_skin", 2);
    }
    // The store holds the whole queue as one string of records joined by commas; this splits it in
    // stored order.
    static std::vector<std::string> Queue() {
        return HighScoreManager::SplitRecords(Store::GetString(HighScoreManager::queueKey));
    }
    // Keeps the order in which the members were written, so comparing the result checks order as
    // well as presence.
    static std::vector<std::string> MemberNames(const Json& object) {
        std::vector<std::string> names;
        for (const auto& member : object)
            names.emplace_back(member.name);
        return names;
    }
};

} // namespace

TEST(PointsLog, FollowsTheAwardsInFirstLoggedOrderAndListsSpeedsFromOne) {
    // The index is the speed, and slot 0 is not listed. With a final speed of 3 the list is 5, 20,
    // 0; with a final speed of 1 only the 5 is left, although slot 2 holds 20.
    std::array<int, HighScoreManager::levelSlots> perLevel{};
    perLevel[1] = 5;
    perLevel[2] = 20;
    const OrderedTally log = {{"DROP", 7}, {"DESTROY_SQUARE", 2}, {"DESTROYED_ADJACENT_BLOCKS", 16}};
    EXPECT_EQ(
        HighScoreManager::PointsLogText(perLevel, log, 3),
        R"({"point_types":{"DROP":7,"DESTROY_SQUARE":2,"DESTROYED_ADJACENT_BLOCKS":16},"points_by_speed":[5,20,0]})");
    EXPECT_EQ(HighScoreManager::PointsLogText(perLevel, {}, 1),
              R"({"point_types":{},"points_by_speed":[5]})");
    // Speeds beyond the last slot list up to speed 99.
    const std::string fast = HighScoreManager::PointsLogText(perLevel, {}, 250);
    // The speed passed is 250, but the list stops at 99 entries.
    EXPECT_EQ(Json::Parse(fast)["points_by_speed"].Size(), 99u);
}

TEST(ComboLog, ListsTheDestroyedCountsThenTheChainKeys) {
    const OrderedTally combos = {{"2", 3}, {"3", 1}, {"c_2", 1}};
    // The five counts come first under their element names, then the chain keys in logged order,
    // with the c_ keys kept apart from the plain ones.
    EXPECT_EQ(HighScoreManager::ComboText({12, 8, 4, 16, 0}, combos),
              R"({"water":12,"earth":8,"air":4,"fire":16,"void":0,"2":3,"3":1,"c_2":1})");
}

TEST(HighScoreLists, ShowSixEntriesWithSeparatorsHighlightAndRank) {
    // Seven scores go in and six come out, so the final 2 is dropped. The order is kept as given,
    // not sorted, and the entry equal to 900 gets the colour.
    const Json scores = Json::Parse("[12345,900,1234567,5,4,3,2]");
    const std::string text = HighScoreManager::ScoresListText(scores, 900, "#911", 42);
    EXPECT_EQ(text, "<size=36>SCORES</size>\n\n"
                    "<b>1</b> . . . . . . . <size=30>12,345\n</size>"
                    "<b>2</b> . . . . . . . <size=30><color=#911>900</color>\n</size>"
                    "<b>3</b> . . . . . . . <size=30>1,234,567\n</size>"
                    "<b>4</b> . . . . . . . <size=30>5\n</size>"
                    "<b>5</b> . . . . . . . <size=30>4\n</size>"
                    "<b>6</b> . . . . . . . <size=30>3\n</size>"
                    "\nGlobal Rank: <size=36>42</size>");
    const std::string speeds = HighScoreManager::SpeedsListText(Json::Parse("[12]"), 12, "#911", 3);
    EXPECT_EQ(
        speeds,
        "<size=36>SPEEDS</size>\n\n<b>1</b> . . . . . . . . . . <size=30><color=#911>12</color>\n</size>"
        "\nGlobal Rank: <size=36>3</size>");
    // A rank of 1 is passed, yet an empty list prints only the heading. The default Json below,
    // which is no array at all, gives the same result.
    EXPECT_EQ(HighScoreManager::ScoresListText(Json::Parse("[]"), 0, "#911", 1), "<size=36>SCORES</size>\n\n")
        << "no games yet: no rank";
    EXPECT_EQ(HighScoreManager::SpeedsListText(Json(), 0, "#911", 1), "<size=36>SPEEDS</size>\n\n");
}

TEST(RecordQueue, SplitsWholeRecordsAndDropsWhatLiesBetween) {
    // The version string contains braces, a comma and an escaped quote, so a splitter that counted
    // braces without following strings would cut this record in the wrong place.
    const std::string a = R"({"block_game_record":{"version":"v{0,}\"1"},"score_hash":1})";
    const std::string b = R"({"x":{"y":[1,2]}})";
    EXPECT_EQ(HighScoreManager::SplitRecords(a + "," + b), (std::vector<std::string>{a, b}));
    EXPECT_EQ(HighScoreManager::SplitRecords(""), std::vector<std::string>{});
    // The text before the record and the unfinished object after it are both dropped, while the
    // whole record between them survives.
    EXPECT_EQ(HighScoreManager::SplitRecords("garbage," + b + ",{\"cut"), std::vector<std::string>{b});
}

TEST_F(Records, ARecordIsWrittenMemberByMemberWithTheSharedCheckValue) {
    // Awards add up by type and by speed: DROP gets 10 + 2 = 12 and DESTROY_SQUARE 30, while speed
    // 1 gets 10 and speed 2 gets 30 + 2 = 32. The two plain combos of 2 become "2":2 and the
    // flagged one "c_2":1.
    HighScoreManager::LogPoints(10, 1, "DROP");
    HighScoreManager::LogPoints(30, 2, "DESTROY_SQUARE");
    HighScoreManager::LogPoints(2, 2, "DROP");
    HighScoreManager::LogCombo(2, false);
    HighScoreManager::LogCombo(2, true);
    HighScoreManager::LogCombo(2, false);
    // The time of 95.8 seconds is cut to 95, not rounded to 96.
    HighScoreManager::SubmitScores(42, 2, 1, 95.8f);

    const auto queue = Queue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].find(' '), std::string::npos);
    const Json record = Json::Parse(queue[0]);
    EXPECT_EQ(MemberNames(record), (std::vector<std::string>{"block_game_record", "time", "score_hash"}));
    const Json body = record["block_game_record"];
    EXPECT_EQ(MemberNames(body),
              (std::vector<std::string>{"user_id", "score", "speed", "clears", "difficulty", "time", "water",
                                        "earth", "air", "fire", "void", "version", "points_log", "combos",
                                        "controls", "platform", "block_game_item_id"}));
    EXPECT_EQ(MemberNames(record["time"]),
              (std::vector<std::string>{"year", "month", "day", "hour", "minute", "second"}));
    EXPECT_EQ(body["user_id"].AsInt(), 7);
    EXPECT_EQ(body["time"].AsInt(), 95);
    EXPECT_EQ(body["platform"].AsString(), "ANDROID");
    EXPECT_EQ(body["block_game_item_id"].AsInt(), 2);
    EXPECT_EQ(body["points_log"].Dump(),
              R"({"point_types":{"DROP":12,"DESTROY_SQUARE":30},"points_by_speed":[10,32]})");
    EXPECT_EQ(body["combos"].Dump(), R"({"water":0,"earth":0,"air":0,"fire":0,"void":0,"2":2,"c_2":1})");

    // Rebuilds the check value from the parsed record, the way a reader of the record would.
    // Difficulty and the time of play are not arguments of SubmitScores, so they are taken from
    // the record itself.
    common::GameRecord check;
    check.score = 42;
    check.speed = 2;
    check.clears = 1;
    check.difficulty = body["difficulty"].AsInt();
    check.time = 95;
    const Json t = record["time"];
    check.playedAt = {t["year"].AsInt(), t["month"].AsInt(),  t["day"].AsInt(),
                      t["hour"].AsInt(), t["minute"].AsInt(), t["second"].AsInt()};
    EXPECT_EQ(record["score_hash"].AsLong(), common::ScoreHash("tok\xc3\xa9n", check));
    EXPECT_EQ(Store::GetInt("high_score"), 42);
    EXPECT_EQ(Store::GetInt("high_speed"), 2);
    // A written record empties both logs, so the next game starts from zero.
    EXPECT_TRUE(HighScoreManager::pointsLog().empty());
    EXPECT_TRUE(HighScoreManager::comboLog().empty());
}

TEST_F(Records, StringsInARecordAreJsonEscaped) {
    // A quote, a backslash and a line break each need escaping; unescaped, they would break the
    // record or change the value read back.
    Store::SetString("mobile_control", "BAL\"AN\\CED\n");
    HighScoreManager::SubmitScores(1, 1, 0, 1);
    const Json record = Json::Parse(Queue().at(0));
    ASSERT_FALSE(record.IsError()) << Queue().at(0);
    EXPECT_EQ(record["block_game_record"]["controls"].AsString(), "BAL\"AN\\CED\n");
}

TEST_F(Records, OfflineGamesQueueInPlayOrderAndTheListsReadOffline) {
    HighScoreManager::Show(false);
    // The scores are neither rising nor falling, so a sorted queue would show. The best score ends
    // at 9.
    for (int score : {5, 3, 9})
        HighScoreManager::SubmitScores(score, 1, 0, 10);
    const auto queue = Queue();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(Json::Parse(queue[0])["block_game_record"]["score"].AsInt(), 5);
    EXPECT_EQ(Json::Parse(queue[2])["block_game_record"]["score"].AsInt(), 9);
    EXPECT_EQ(HighScoreManager::highScoreText(), "<size=36>OFFLINE</size>");
    EXPECT_EQ(Store::GetInt("high_score"), 9);
}

TEST_F(Records, WithoutAnAccountNothingIsRecordedAndTheLogsCarryOn) {
    Store::SetInt("user_id", 0);
    // Neither game leaves a record, so the points log is not emptied, but the best score is still
    // updated.
    for (int game = 0; game < 2; ++game) {
        HighScoreManager::LogPoints(100, 1, "DROP");
        HighScoreManager::SubmitScores(100, 1, 0, 10);
    }
    EXPECT_FALSE(Store::HasKey(HighScoreManager::queueKey));
    EXPECT_EQ(Store::GetInt("high_score"), 100);

    Store::SetInt("user_id", 7);
    HighScoreManager::LogPoints(50, 1, "DROP");
    HighScoreManager::SubmitScores(50, 1, 0, 10);
    const Json record = Json::Parse(Queue().at(0));
    // The first recorded game carries the points of the two before it: 100 + 100 + 50 = 250.
    EXPECT_EQ(record["block_game_record"]["points_log"]["point_types"]["DROP"].AsInt(), 250);
}

TEST_F(Records, TheLoginAnswerSetsTheBestScoresAndRanks) {
    HighScoreManager::Show(true);
    shell::MainManager::isLocal = true;
    // The two indexes in the answer become the stored ranks, and the speed index of 9 reappears as
    // the global rank in the speeds text.
    HighScoreManager::SetHighScores(Json::Parse(R"({"score":800,"speed":6,"score_index":3,"speed_index":9})"),
                                    Json(), Json(), Json::Parse("[800,20]"), Json::Parse("[6,2]"));
    EXPECT_EQ(Store::GetInt("high_score"), 800);
    EXPECT_EQ(Store::GetInt("high_speed"), 6);
    EXPECT_EQ(Store::GetInt("high_score_index"), 3);
    EXPECT_EQ(Store::GetInt("high_speed_index"), 9);
    EXPECT_THAT(HighScoreManager::highScoreText(), testing::HasSubstr("<size=30>800\n</size>"));
    EXPECT_THAT(HighScoreManager::highSpeedText(), testing::HasSubstr("Global Rank: <size=36>9</size>"));
}

TEST_F(Records, AGameKilledRightAfterTheGameEndKeepsItsRecord) {
    // A writable array is needed because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/elemora-kill-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/store.db";
    // The child opens its own store file and dies by a signal it cannot catch, so no destructor or
    // exit handler can finish a pending write. The parent then reads only what had already reached
    // the file.
    if (pid_t child = fork(); child == 0) {
        Store::Open(path);
        Store::SetInt("user_id", 7);
        HighScoreManager::SubmitScores(777, 1, 0, 10);
        kill(getpid(), SIGKILL); // no close, no checkpoint
    } else {
        int status = 0;
        waitpid(child, &status, 0);
        // Confirms that the child died from a signal; a normal exit would not test the abrupt end.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    Store::Open(path);
    const auto queue = Queue();
    // The store is closed and the folder removed before the checks below, so a failed check leaves
    // nothing on disk.
    Store::Close();
    std::filesystem::remove_all(folder);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(Json::Parse(queue[0])["block_game_record"]["score"].AsInt(), 777);
}

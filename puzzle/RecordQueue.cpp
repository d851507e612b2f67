/*
 * Turns the stored text of waiting records into batches for the server and takes the settled ones
 * out again. Split cuts the text into records, NextBatch picks those to send and signs them anew
 * where needed, Settled reads the answer, and Without and Join give the text to keep. No state is
 * held here, so the caller carries the queue from step to step. Batch.queued and Batch.sent run in
 * parallel: flag i of Settled belongs to entry i of both.
 */
#include "puzzle/RecordQueue.h"

#include "common/GameRecord.h"
#include "common/RecordBatch.h"

#include <algorithm>

namespace puzzle {

using engine::Json;

namespace {

// The numbers the check value binds, read back from a record's text.
std::optional<common::GameRecord> ReadChecked(const Json& record) {
    const Json body = record["block_game_record"];
    const Json t = record["time"];
    // The two objects and a numeric check value are required; the single fields below are read
    // without a test of their own.
    if (!body.IsObject() || !t.IsObject() || !record["score_hash"].IsNumber()) return std::nullopt;
    common::GameRecord r;
    r.userId = body["user_id"].AsInt();
    r.score = body["score"].AsInt();
    r.speed = body["speed"].AsInt();
    r.clears = body["clears"].AsInt();
    r.difficulty = body["difficulty"].AsInt();
    r.time = body["time"].AsInt();
    r.water = body["water"].AsInt();
    r.earth = body["earth"].AsInt();
    r.air = body["air"].AsInt();
    r.fire = body["fire"].AsInt();
    r.voidAmount = body["void"].AsInt();
    r.playedAt = {t["year"].AsInt(), t["month"].AsInt(),  t["day"].AsInt(),
                  t["hour"].AsInt(), t["minute"].AsInt(), t["second"].AsInt()};
    return r;
}

// The record with its last member, the check value, replaced.
std::optional<std::string> WithCheckValue(const std::string& text, std::int32_t hash) {
    // The last occurrence is taken and everything after its colon replaced, so this holds only
    // while score_hash is the final member: {"a":1,"score_hash":5} with hash 7 becomes
    // {"a":1,"score_hash":7}. An empty text fails the npos test before back() is reached.
    constexpr std::string_view member = "\"score_hash\":";
    const std::size_t at = text.rfind(member);
    if (at == std::string::npos || text.back() != '}') return std::nullopt;
    return text.substr(0, at + member.size()) + std::to_string(hash) + "}";
}

} // namespace

std::vector<std::string> RecordQueue::Split(std::string_view queue) {
    std::vector<std::string> records;
    int depth = 0;
    bool inString = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const char c = queue[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and a brace behind it is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            // Quotes outside an object are ignored; a stray one between records would otherwise
            // hide the braces of the next record.
            inString = depth > 0;
        } else if (c == '{') {
            if (depth++ == 0) start = i;
        } else if (c == '}' && depth > 0) {
            // Only the brace that returns the depth to 0 ends a record, so nested objects stay
            // inside theirs. An object cut off at the end of the text is never added.
            if (--depth == 0) records.emplace_back(queue.substr(start, i - start + 1));
        }
    }
    return records;
}

std::string RecordQueue::Join(const std::vector<std::string>& records) {
    std::string joined;
    for (const auto& record : records) {
        if (!joined.empty()) joined += ',';
        joined += record;
    }
    return joined;
}

RecordQueue::Batch RecordQueue::NextBatch(const std::vector<std::string>& queue, int userId,
                                          std::string_view token, const std::set<std::string>& tried) {
    Batch batch;
    const std::int32_t tokenSum = common::TokenCharSum(token);
    std::size_t bytes = 0;
    for (const auto& text : queue) {
        if (batch.sent.size() >= common::kMaxRecordsPerBatch) break;
        // The first record always goes, whatever its size.
        if (!batch.sent.empty() && bytes + text.size() > common::kMaxBatchTextBytes) break;
        // Compared with the text as queued, so `tried` must hold entries of Batch.queued; a text
        // signed again would not match.
        if (tried.contains(text)) continue;
        const Json record = Json::Parse(text);
        const auto checked = record.IsObject() ? ReadChecked(record) : std::nullopt;
        if (!checked) {
            // One text the server cannot read would make it refuse the whole batch.
            ++batch.unreadable;
            continue;
        }
        if (checked->userId != userId) {
            ++batch.otherAccounts;
            continue;
        }
        std::string sent = text;
        const std::int32_t hash = common::ScoreHash(tokenSum, *checked);
        // The hash depends on the token, so a record written under another token differs here and
        // gets the value for this one.
        if (record["score_hash"].AsLong() != hash) {
            auto signedAgain = WithCheckValue(text, hash);
            if (!signedAgain) {
                ++batch.unreadable;
                continue;
            }
            sent = std::move(*signedAgain);
            ++batch.signedAgain;
        }
        bytes += sent.size();
        batch.queued.push_back(text);
        batch.sent.push_back(std::move(sent));
    }
    return batch;
}

std::optional<std::vector<bool>> RecordQueue::Settled(const Json& answer, std::size_t sent, bool refusal) {
    const Json statuses = answer["record_statuses"];
    // Statuses are matched to records by position alone, so a different count makes the whole
    // answer unusable.
    if (!statuses.IsArray() || statuses.Size() != sent) return std::nullopt;
    std::vector<bool> settled;
    for (std::size_t i = 0; i < sent; ++i) {
        const Json status = statuses.At(i);
        if (!status.IsString()) return std::nullopt;
        // A record whose replay does not give it, or from a game too old to send one, will never
        // be taken: it leaves the queue as a stored one does.
        const std::string text = status.AsString();
        // With `refusal` set, "accepted" gives false while "outdated" still gives true. An unknown
        // word gives false, which keeps the record queued.
        const bool stored = !refusal && (text == "accepted" || text == "duplicate");
        settled.push_back(stored || text == "unverified" || text == "outdated");
    }
    return settled;
}

std::vector<std::string> RecordQueue::Without(std::vector<std::string> queue,
                                              const std::vector<std::string>& settled) {
    // Matches whole texts and erases one copy per entry: a, a, b without a leaves a, b. Pass the
    // queued texts, since re-signed ones are not in the queue.
    for (const auto& record : settled)
        if (auto found = std::find(queue.begin(), queue.end(), record); found != queue.end())
            queue.erase(found);
    return queue;
}

} // namespace puzzle

#include "server/accounts/DailyRecordRoom.h"
#include "server/api/Answers.h"
#include "server/api/Api.h"
#include "server/profile/Profile.h"
#include "server/profile/RankTree.h"
#include "server/records/RecordParser.h"
#include "server/records/RecordPlausibility.h"
#include "server/records/Rewards.h"

#include <iostream>

namespace server {

using nlohmann::json;

namespace {

void AddToBlockLog(Profile& profile, const std::map<std::string, int>& combos) {
    if (combos.empty()) return;
    json log = json::parse(profile.blockLog, nullptr, false);
    if (!log.is_object()) log = json::object();
    for (const auto& [key, count] : combos) {
        std::int64_t before =
            log.contains(key) && log[key].is_number_integer() ? log[key].get<std::int64_t>() : 0;
        log[key] = before + count;
    }
    profile.blockLog = log.dump();
}

// Counts one new game: amounts, lifetime totals, bests and the block log.
void CountGame(Profile& p, const ParsedRecord& parsed) {
    const auto& r = parsed.record;
    Earnings e = RecordEarnings(r, p.powerups);
    p.coins += e.coins;
    p.gems += e.gems;
    p.earth += e.earth;
    p.water += e.water;
    p.fire += e.fire;
    p.air += e.air;
    p.voidAmount += e.voidAmount;
    p.earthTotal += e.earth;
    p.waterTotal += e.water;
    p.fireTotal += e.fire;
    p.airTotal += e.air;
    p.voidTotal += e.voidAmount;
    p.highScore = std::max<std::int64_t>(p.highScore, r.score);
    p.highSpeed = std::max<std::int64_t>(p.highSpeed, r.speed);
    KeepBest(p.bestScores, r.score);
    KeepBest(p.bestSpeeds, r.speed);
    p.gamesPlayed += 1;
    AddToBlockLog(p, parsed.combos);
}

bool StoreRecord(Transaction& tx, std::int64_t userId, const ParsedRecord& parsed, std::int64_t now) {
    const auto& r = parsed.record;
    // The same game signed again for a newer session (the game re-signs records kept from an ended
    // one) carries another check value: the account, local time and numbers still name it.
    if (tx.queryOne("SELECT 1 FROM game_records WHERE user_id = $1 AND played_at = $2 AND score = $3 AND "
                    "speed = $4 AND clears = $5 AND play_time = $6",
                    {userId, parsed.playedAt, std::int64_t{r.score}, std::int64_t{r.speed},
                     std::int64_t{r.clears}, std::int64_t{r.time}}))
        return false;
    if (parsed.replayDigest != 0 && tx.queryOne("SELECT 1 FROM game_records WHERE replay_digest = $1",
                                                {static_cast<std::int64_t>(parsed.replayDigest)}))
        return false;
    // Any conflict (the same signed record, or the same replay stored by a request in between)
    // stores nothing.
    auto inserted = tx.queryOne(
        "INSERT INTO game_records (user_id, played_at, score_hash, score, speed, clears, difficulty, "
        "play_time,"
        " water, earth, air, fire, void_amount, version, controls, platform, item_id, points_log, combos,"
        " received_at, replay_digest) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, "
        "$15, "
        "$16, $17, $18, $19, $20, $21) ON CONFLICT DO NOTHING RETURNING id",
        {userId,
         parsed.playedAt,
         std::int64_t{parsed.scoreHash},
         std::int64_t{r.score},
         std::int64_t{r.speed},
         std::int64_t{r.clears},
         std::int64_t{r.difficulty},
         std::int64_t{r.time},
         std::int64_t{r.water},
         std::int64_t{r.earth},
         std::int64_t{r.air},
         std::int64_t{r.fire},
         std::int64_t{r.voidAmount},
         r.version,
         r.controls,
         r.platform,
         std::int64_t{r.itemId},
         r.pointsLog,
         r.combos,
         now,
         parsed.replayDigest != 0 ? SqlValue{static_cast<std::int64_t>(parsed.replayDigest)} : SqlValue{}});
    return inserted.has_value();
}

// The player's best verified game keeps its replay, for others to watch; a lower one leaves it.
void KeepBestReplay(Transaction& tx, std::int64_t userId, const ParsedRecord& parsed) {
    tx.query(
        "INSERT INTO best_replays (user_id, score, speed, replay) VALUES ($1, $2, $3, $4)"
        " ON CONFLICT (user_id) DO UPDATE SET score = excluded.score, speed = excluded.speed,"
        " replay = excluded.replay WHERE excluded.score > best_replays.score",
        {userId, std::int64_t{parsed.record.score}, std::int64_t{parsed.record.speed}, parsed.record.replay});
}

// Whether the player already has `maxGamesPerMinute` games with a local time in this record's minute.
bool MinuteFull(Transaction& tx, std::int64_t userId, const ParsedRecord& parsed) {
    const std::string minute = parsed.playedAt.substr(0, 16);
    auto row = tx.queryOne("SELECT COUNT(*) FROM game_records WHERE user_id = $1 AND played_at >= $2"
                           " AND played_at <= $3",
                           {userId, minute + ":00", minute + ":59"});
    return row && row->int64(0) >= maxGamesPerMinute;
}

bool AlreadyStored(Transaction& tx, std::int64_t userId, const ParsedRecord& parsed) {
    return tx
        .queryOne("SELECT 1 FROM game_records WHERE user_id = $1 AND played_at = $2 AND score_hash = $3",
                  {userId, parsed.playedAt, std::int64_t{parsed.scoreHash}})
        .has_value();
}

// Records that could not have been played are refused one by one and reported once per submission.
struct Suspicion {
    std::string what = "suspicious records";
    int records = 0;
    std::string reason;
    void add(std::string why) {
        if (records++ == 0) reason = std::move(why);
    }
    void report(const std::optional<Player>& player) const {
        if (records == 0 || !player) return;
        std::cerr << "elemora-server: " << what << " from player " << player->id << ": " << records
                  << " refused (first: " << reason << ")\n";
    }
};

} // namespace

void Api::addRecordRoutes() {
    // The best verified game of a player (the signed-in one without `user_id`), to watch.
    addReader("GET", "best_replay", [](Call& call, Transaction& tx) {
        const std::int64_t userId = OptionalInteger(call, "user_id", 1, INT64_MAX).value_or(call.player->id);
        auto row = tx.queryOne("SELECT u.name, b.score, b.speed, b.replay FROM best_replays b JOIN users u ON"
                               " u.id = b.user_id WHERE b.user_id = $1",
                               {userId});
        if (!row) throw ApiError(404, "This player has no verified game to watch yet.");
        return json{{"user_id", userId},
                    {"name", row->text(0)},
                    {"score", row->int64(1)},
                    {"speed", row->int64(2)},
                    {"replay", row->text(3)}};
    });

    // Parsing and answer building run outside the transaction: only the database work holds it.
    const int recordsPerDay = options_.recordsPerDay;
    addRaw("POST", "block_game_records", [this, recordsPerDay](Call& call, Database& db) {
        // the batch is parsed and its replays played before the transaction; its refusals wait
        // until the token is checked
        const std::string token = BearerToken(call.request.authorization);
        const std::string* text = call.form.find("block_game_records");
        std::string error;
        std::optional<RecordBatch> batch;
        if (text) batch = ParseRecordBatch(*text, common::TokenCharSum(token), -1, error, true);
        std::vector<std::optional<std::string>> verdicts;
        if (batch) {
            // Replays cost CPU: only a signed-in player's own records are played, so a stranger's
            // batch costs a parse and one read.
            std::optional<Player> sender;
            db.read([&](Transaction& tx) { sender = FindPlayer(tx, token, call.now); });
            std::vector<ParsedRecord*> own;
            for (ParsedRecord& parsed : batch->accepted)
                if (sender && parsed.record.userId == sender->id) own.push_back(&parsed);
            verdicts = verification_->verify(own, batch->size);
        }
        const bool acceptUnreplayed = options_.acceptUnreplayedRecords;
        Profile profile;
        int counted = 0;
        int refused = 0;
        Ranks ranks;
        Suspicion suspicion;
        Suspicion unverified{"records whose replay does not give them", 0, {}};
        struct ReportOnce {
            const Suspicion& suspicion;
            const Suspicion& unverified;
            const Call& call;
            ~ReportOnce() {
                suspicion.report(call.player);
                unverified.report(call.player);
            }
        } reportOnce{suspicion, unverified, call};
        // What became of each record, in the order sent: "accepted", "duplicate", "refused",
        // "unverified" (its replay does not give it) or "outdated" (a game too old to send one).
        std::vector<std::string> statuses;
        RunTransaction(db, call, true, [&](Transaction& tx) {
            suspicion = Suspicion{};
            unverified = Suspicion{"records whose replay does not give them", 0, {}};
            if (call.form.text("method") != "mass") throw ApiError(422, "The field method must be mass.");
            if (call.form.has("version")) RequireText(call, "version", 32);
            if (!text) throw ApiError(422, "The field block_game_records is missing.");
            if (!batch) throw ApiError(400, error);
            counted = 0;
            refused = batch->refused;
            statuses.assign(batch->size, "refused");
            std::vector<const ParsedRecord*> own;
            for (std::size_t k = 0; k < batch->accepted.size(); ++k) {
                const ParsedRecord& parsed = batch->accepted[k];
                const std::optional<std::string>& verdict = verdicts[parsed.position];
                const bool unreplayed = parsed.record.replay.empty();
                if (parsed.record.userId != call.player->id) {
                    ++refused;
                } else if (unreplayed && !acceptUnreplayed) {
                    ++refused;
                    statuses[parsed.position] = "outdated";
                } else if (verdict && !unreplayed) {
                    ++refused;
                    statuses[parsed.position] = "unverified";
                    unverified.add(*verdict);
                } else if (auto reason = ImplausibleRecord(parsed, call.now)) {
                    ++refused;
                    suspicion.add(*reason);
                } else {
                    own.push_back(&parsed);
                }
            }
            // Nothing stored keeps the refusal's status, but the game must still learn each record's
            // fate: one that will never be taken leaves its queue.
            const auto refuseAll = [&] {
                return ApiError(422, "The game records failed their check and were not stored.",
                                json{{"record_statuses", statuses}});
            };
            if (own.empty() && refused > 0) throw refuseAll();
            // games leave the garden alone; it grows with the new levels at its next request
            auto loaded = LoadProfile(tx, call.player->id, true, false);
            if (!loaded) throw DatabaseError("account without profile");
            profile = std::move(*loaded);
            const std::int64_t scoreBefore = profile.highScore;
            const std::int64_t speedBefore = profile.highSpeed;
            int minuteRefusals = 0;
            const ParsedRecord* bestVerified = nullptr;
            for (const ParsedRecord* parsed : own) {
                if (!AlreadyStored(tx, call.player->id, *parsed) &&
                    MinuteFull(tx, call.player->id, *parsed)) {
                    ++refused;
                    ++minuteRefusals;
                    suspicion.add("too many games in one minute");
                    continue;
                }
                if (!AlreadyStored(tx, call.player->id, *parsed) &&
                    !DailyRecordRoom(tx, call.player->id, call.now, recordsPerDay)) {
                    ++refused;
                    ++minuteRefusals;
                    suspicion.add("more games in a day than a person can play");
                    continue;
                }
                if (!StoreRecord(tx, call.player->id, *parsed, call.now)) {
                    statuses[parsed->position] = "duplicate"; // sent before, when its answer was lost
                    continue;
                }
                statuses[parsed->position] = "accepted";
                CountGame(profile, *parsed);
                ++counted;
                if (parsed->replayDigest != 0 &&
                    (!bestVerified || parsed->record.score > bestVerified->record.score))
                    bestVerified = parsed;
            }
            if (bestVerified) KeepBestReplay(tx, call.player->id, *bestVerified);
            if (minuteRefusals == static_cast<int>(own.size()) && refused > 0) throw refuseAll();
            if (counted > 0) profile.powerups.gem = 0; // the gem boost lasts for the games of one submission
            SaveProfile(tx, profile, false);
            RankTree::move(tx, {{RankTree::score, scoreBefore, profile.highScore},
                                {RankTree::speed, speedBefore, profile.highSpeed}});
        });
        // the ranks are read after the commit, beside the writer, not inside its transaction
        db.read([&](Transaction& tx) { ranks = RanksOf(tx, profile.highScore, profile.highSpeed); });

        // the flower as it stands now, decoded and grown outside the transaction (not stored)
        profile.garden = GardenFromJson(profile.gardenText);
        GrowGarden(profile, call.now);
        return json{
            {"player_score_index", ranks.score},
            {"player_speed_index", ranks.speed},
            {"player_high_score", {{"score", profile.highScore}, {"speed", profile.highSpeed}}},
            {"player_high_scores", {{"score", profile.bestScores}, {"speed", profile.bestSpeeds}}},
            {"block_game_profile",
             {{"flower", FlowerRecord(profile).dump()},
              {"coins", profile.coins},
              {"gems", profile.gems},
              {"earth", profile.earth},
              {"water", profile.water},
              {"fire", profile.fire},
              {"air", profile.air},
              {"void", profile.voidAmount}}},
            {"accepted_records", counted},
            {"duplicate_records",
             static_cast<int>(batch->accepted.size()) - (refused - batch->refused) - counted},
            {"refused_records", refused},
            {"record_statuses", statuses},
        };
    });
}

} // namespace server

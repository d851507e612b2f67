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
    auto inserted = tx.queryOne(
        "INSERT INTO game_records (user_id, played_at, score_hash, score, speed, clears, difficulty, "
        "play_time,"
        " water, earth, air, fire, void_amount, version, controls, platform, item_id, points_log, combos,"
        " received_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, "
        "$18,"
        " $19, $20) ON CONFLICT (user_id, played_at, score_hash) DO NOTHING RETURNING id",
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
         now});
    return inserted.has_value();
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
    int records = 0;
    std::string reason;
    void add(std::string why) {
        if (records++ == 0) reason = std::move(why);
    }
    void report(const std::optional<Player>& player) const {
        if (records == 0 || !player) return;
        std::cerr << "elemora-server: suspicious records from player " << player->id << ": " << records
                  << " refused (first: " << reason << ")\n";
    }
};

} // namespace

void Api::addRecordRoutes() {
    // Parsing and answer building run outside the transaction: only the database work holds it.
    const int recordsPerDay = options_.recordsPerDay;
    addRaw("POST", "block_game_records", [recordsPerDay](Call& call, Database& db) {
        // the batch is parsed before the transaction; its refusals wait until the token is checked
        const std::string token = BearerToken(call.request.authorization);
        const std::string* text = call.form.find("block_game_records");
        std::string error;
        std::optional<RecordBatch> batch;
        if (text) batch = ParseRecordBatch(*text, common::TokenCharSum(token), -1, error, true);
        Profile profile;
        int counted = 0;
        int refused = 0;
        Ranks ranks;
        Suspicion suspicion;
        struct ReportOnce {
            const Suspicion& suspicion;
            const Call& call;
            ~ReportOnce() { suspicion.report(call.player); }
        } reportOnce{suspicion, call};
        // What became of each record, in the order sent: "accepted", "duplicate" or "refused".
        std::vector<std::string> statuses;
        RunTransaction(db, call, true, [&](Transaction& tx) {
            suspicion = Suspicion{};
            if (call.form.text("method") != "mass") throw ApiError(422, "The field method must be mass.");
            if (call.form.has("version")) RequireText(call, "version", 32);
            if (!text) throw ApiError(422, "The field block_game_records is missing.");
            if (!batch) throw ApiError(400, error);
            counted = 0;
            refused = batch->refused;
            statuses.assign(batch->size, "refused");
            std::vector<const ParsedRecord*> own;
            for (const auto& parsed : batch->accepted) {
                if (parsed.record.userId != call.player->id) {
                    ++refused;
                } else if (auto reason = ImplausibleRecord(parsed, call.now)) {
                    ++refused;
                    suspicion.add(*reason);
                } else {
                    own.push_back(&parsed);
                }
            }
            if (own.empty() && refused > 0)
                throw ApiError(422, "The game records failed their check and were not stored.");
            // games leave the garden alone; it grows with the new levels at its next request
            auto loaded = LoadProfile(tx, call.player->id, true, false);
            if (!loaded) throw DatabaseError("account without profile");
            profile = std::move(*loaded);
            const std::int64_t scoreBefore = profile.highScore;
            const std::int64_t speedBefore = profile.highSpeed;
            int minuteRefusals = 0;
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
            }
            if (minuteRefusals == static_cast<int>(own.size()) && refused > 0)
                throw ApiError(422, "The game records failed their check and were not stored.");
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

/*
 * Tallies points and combos during a game, records the finished game, delivers the records to the
 * server and shows the player's best scores and speeds. LogPoints and LogCombo fill the tallies;
 * SubmitScores keeps the bests and, for a signed-in player, has the record written to a queue in
 * the local store. SubmitQueuedRecords then sends batch after batch, each answer starting the
 * next, until no untried record is left. draining_ keeps this to one run at a time and tried_
 * keeps a record from going out twice in one run. The answers also renew the bests and lists that
 * the screen shows.
 */
#include "puzzle/HighScoreManager.h"
#include "puzzle/RecordWriting.h"

#include "common/GameRecord.h"
#include "economy/CurrencyManager.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "online/ServerManager.h"
#include "puzzle/GameManager.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/TextManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace puzzle {

using engine::Json;
using engine::Store;

namespace {

// Keeps one entry per key, in the order the keys first came up, and the record's text lists them
// in that order. Adding 5 and then 3 under one key leaves a single entry of 8.
void AddTo(OrderedTally& tally, std::string_view key, int amount) {
    auto found =
        std::find_if(tally.begin(), tally.end(), [&](const auto& entry) { return entry.first == key; });
    if (found == tally.end())
        tally.emplace_back(std::string(key), amount);
    else
        found->second += amount;
}

// Whole numbers with comma thousands separators ("12,345", "-1,000").
std::string Thousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right, so an inserted comma does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Stopping above 0 keeps 123 from turning into ",123",
    // and the sign is added last so that it does not count as a digit.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

common::RecordTime LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two corrections.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Builds one list as rich text. `dots` must close the <b> of the place number and open a <size>
// tag, because each row ends by closing that size.
std::string ListText(const Json& entries, const std::string& title, const std::string& dots, bool formatted,
                     int highlighted, const std::string& highlight, int rank) {
    std::string text = "<size=36>" + title + "</size>\n\n";
    // The list shows six rows at most, even when there are more entries.
    const std::size_t count = std::min<std::size_t>(entries.Size(), 6);
    for (std::size_t i = 0; i < count; ++i) {
        const Json entry = entries.At(i);
        std::string shown = formatted ? Thousands(entry.AsLong()) : entry.AsString();
        // The match is by value, so equal entries are all coloured when they equal the last game's
        // result. An empty highlight colour turns this off.
        if (!highlight.empty() && entry.AsLong() == highlighted)
            shown = "<color=" + highlight + ">" + shown + "</color>";
        text += "<b>" + std::to_string(i + 1) + dots + shown + "\n</size>";
    }
    // before a first game there is nothing to rank: the server's place would read as first
    if (count > 0) text += "\nGlobal Rank: <size=36>" + std::to_string(rank) + "</size>";
    return text;
}

} // namespace

void HighScoreManager::Awake() {
    instance = this;
}

void HighScoreManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HighScoreManager::LogPoints(int amount, int speed, std::string_view type) {
    if (!instance) return; // a well without the records (tests of the rules alone)
    // Awards beyond the last speed slot count in the last one.
    const int slot = std::clamp(speed, 0, levelSlots - 1);
    // Slot 0 takes what is awarded at speed 0 or below; PointsLogText starts its list at speed 1.
    instance->pointsPerLevel_[static_cast<std::size_t>(slot)] += amount;
    AddTo(instance->pointsLog_, type, amount);
}

void HighScoreManager::LogCombo(int comboCount, bool isClear) {
    if (!instance) return;
    engine::Log("LOGGING COMBO: " + std::to_string(comboCount) + ", " + (isClear ? "True" : "False"));
    // The prefix keeps the two kinds apart: a combo of 3 counts under "3", one with a clear under
    // "c_3".
    AddTo(instance->comboLog_, (isClear ? "c_" : "") + std::to_string(comboCount), 1);
}

// Needs the instance. The end values outlive the call because the lists highlight them and the
// points text is cut at the end speed.
void HighScoreManager::SubmitScores(FinishedGame game) {
    HighScoreManager& self = *instance;
    self.endScore_ = game.score;
    self.endSpeed_ = game.speed;
    self.endClears_ = game.clears;
    self.endTime_ = static_cast<int>(std::floor(game.seconds));
    // Taking the larger value keeps a weaker game from lowering the stored best.
    Store::SetInt("high_score", std::max(Store::GetInt("high_score"), game.score));
    Store::SetInt("high_speed", std::max(Store::GetInt("high_speed"), game.speed));
    // Without an account nothing is recorded and the logs carry on into the next game.
    if (Store::GetInt("user_id") != 0) self.submitStoredHighScores(std::move(game));
}

// Writes the JSON by hand and does not escape the keys, so an award name must not contain quotes
// or backslashes. Points of 30 under A and 5 under B, with 10 made at speed 1 and 25 at speed 2,
// give {"point_types":{"A":30,"B":5},"points_by_speed":[10,25]}.
std::string HighScoreManager::PointsLogText(const std::array<int, levelSlots>& pointsPerLevel,
                                            const OrderedTally& pointsLog, int endSpeed) {
    std::string text = "{\"point_types\":{";
    for (std::size_t i = 0; i < pointsLog.size(); ++i) {
        if (i > 0) text += ',';
        text += '"' + pointsLog[i].first + "\":" + std::to_string(pointsLog[i].second);
    }
    text += "},\"points_by_speed\":[";
    // The list ends at the speed the game reached or at the last slot, whichever is lower. An end
    // speed of 0 leaves it empty.
    const int last = std::min(endSpeed, levelSlots - 1);
    for (int level = 1; level <= last; ++level) {
        if (level > 1) text += ',';
        text += std::to_string(pointsPerLevel[static_cast<std::size_t>(level)]);
    }
    return text + "]}";
}

std::string HighScoreManager::ComboText(const std::array<int, 5>& destroyed, const OrderedTally& comboLog) {
    // The order of the names is the order of the counts in `destroyed`: index 0 is water and index
    // 4 is void.
    static constexpr const char* names[] = {"water", "earth", "air", "fire", "void"};
    std::string text = "{";
    for (std::size_t i = 0; i < 5; ++i) {
        if (i > 0) text += ',';
        text += std::string("\"") + names[i] + "\":" + std::to_string(destroyed[i]);
    }
    // Each combo can begin with a comma because the five elements always stand before it.
    for (const auto& [key, count] : comboLog)
        text += ",\"" + key + "\":" + std::to_string(count);
    return text + "}";
}

void HighScoreManager::submitStoredHighScores(FinishedGame game) {
    // Each text is built before its tally is emptied, and the emptying lets the next game count
    // from zero. endSpeed_ must already hold this game's speed, as SubmitScores sees to.
    game.pointsLog = PointsLogText(pointsPerLevel_, pointsLog_, endSpeed_);
    pointsPerLevel_ = {};
    pointsLog_.clear();
    game.combos = ComboText(game.destroyed, comboLog_);
    comboLog_.clear();
    game.settings = RecordSettingsFromStore();

    // The record is in the store before anything is sent: a killed game loses nothing.
    std::vector<std::string> queued = SplitRecords(Store::GetString(queueKey));
    queued.push_back(WriteGameRecord(game, Store::GetString("token"), LocalNow()));
    Store::SetString(queueKey, RecordQueue::Join(queued));

    // The record stays in the queue, and a later SubmitQueuedRecords sends it.
    if (shell::MainManager::IsOffline()) {
        updateHighScoreText();
        return;
    }
    SubmitQueuedRecords();
}

void HighScoreManager::SubmitQueuedRecords() {
    if (!instance || shell::MainManager::IsOffline() || Store::GetInt("user_id") == 0) return;
    // A submission under way takes the new record in its next batch.
    if (instance->draining_) return;
    // A new run forgets the earlier attempts, so records refused last time get another try.
    instance->tried_.clear();
    instance->sendNextBatch();
}

// Sends one batch of untried records, or ends the run if there are none. The queue is read from
// the store each time, so a record added since the last batch is found too.
void HighScoreManager::sendNextBatch() {
    RecordQueue::Batch batch =
        RecordQueue::NextBatch(SplitRecords(Store::GetString(queueKey)), Store::GetInt("user_id"),
                               Store::GetString("token"), tried_);
    if (batch.otherAccounts > 0)
        engine::Log("Keeping " + std::to_string(batch.otherAccounts) +
                    " game record(s) of another account until it signs in again");
    if (batch.signedAgain > 0)
        engine::Log("Sending " + std::to_string(batch.signedAgain) +
                    " game record(s) played in an ended session, signed for this one");
    if (batch.unreadable > 0)
        engine::Log("Keeping " + std::to_string(batch.unreadable) + " unreadable game record(s) unsent");
    // An empty batch lowers the flag, which lets the next SubmitQueuedRecords start a new run.
    draining_ = !batch.sent.empty();
    if (!draining_) return;
    // Noted before sending. A refused record stays in the queue, and without this mark NextBatch
    // would offer it again and the run would not end.
    tried_.insert(batch.queued.begin(), batch.queued.end());
    online::FormFields form = {{"method", "mass"},
                               {"block_game_records", "[" + RecordQueue::Join(batch.sent) + "]"},
                               {"version", Store::GetString("score_version")}};
    StartRoutine(online::ServerManager::ServerPostRequest(
        std::move(form), "block_game_records",
        [this, batch = std::move(batch)](const std::string& text, const std::string& error) {
            submitScoresCallback(batch, text, error);
        },
        "Saved"));
}

void HighScoreManager::submitScoresCallback(const RecordQueue::Batch& batch, const std::string& text,
                                            const std::string& error) {
    // Lowered before the answer is looked at, so that a failure does not block later submissions;
    // sendNextBatch raises it again if there is more to send.
    draining_ = false;
    // An answer that does not say which records the server has cannot let any go: they stay
    // queued (the server counts a record sent twice only once).
    const Json answer = Json::Parse(text);
    // Holds one flag per sent record, in the order sent. It has no value if the answer is not a
    // JSON object.
    const auto settled =
        answer.IsObject() ? RecordQueue::Settled(answer, batch.sent.size(), !error.empty()) : std::nullopt;
    if (!error.empty() || !settled) {
        engine::Log("ERROR SUBMITTING SCORE: " +
                    (error.empty() ? std::string("the server's answer is unreadable") : error));
        ui::TextManager::FlashText("Error: Score submission failed", 1);
        // A refusal of the whole batch still names the records it will never take: they go, or
        // they would be sent again at every start.
        if (settled) dropSettled(batch, *settled);
        // A failure ends the run without trying the next batch. What is left waits for the next
        // call of SubmitQueuedRecords.
        return;
    }
    // The settled records leave the stored queue before sendNextBatch reads it again.
    dropSettled(batch, *settled);
    readSubmissionAnswer(answer);
    // On to the next batch, until every queued record was tried once.
    sendNextBatch();
}

void HighScoreManager::dropSettled(const RecordQueue::Batch& batch, const std::vector<bool>& settled) {
    // Only the records settled leave the queue; those refused for now and those written since stay.
    std::vector<std::string> gone;
    // The flags match `queued` by index. The texts to remove come from `queued` and not from
    // `sent`, because a record signed again for this session differs from the one in the store.
    for (std::size_t i = 0; i < settled.size(); ++i)
        if (settled[i]) gone.push_back(batch.queued[i]);
    const std::size_t refused = batch.queued.size() - gone.size();
    if (refused > 0)
        engine::Log("The server refused " + std::to_string(refused) + " game record(s); they stay queued");
    // The queue is read afresh here: a game may have ended while the batch was under way and added
    // its record.
    Store::SetString(queueKey,
                     RecordQueue::Join(RecordQueue::Without(SplitRecords(Store::GetString(queueKey)), gone)));
}

// Takes the server's view over the local one. Unlike SubmitScores, it sets the bests outright, so
// they can also go down.
void HighScoreManager::readSubmissionAnswer(const Json& answer) {
    Store::SetInt("high_score_index", answer["player_score_index"].AsInt());
    Store::SetInt("high_speed_index", answer["player_speed_index"].AsInt());
    Store::SetInt("high_score", answer["player_high_score"]["score"].AsInt());
    Store::SetInt("high_speed", answer["player_high_score"]["speed"].AsInt());
    // The flower arrives as a string that itself holds JSON, hence the second parse.
    garden::GardenManager::SetFlowerVars(Json::Parse(answer["block_game_profile"]["flower"].AsString()));
    garden::GardenManager::ZoomOut(0);
    playerHighScores_ = answer["player_high_scores"]["score"];
    playerHighSpeeds_ = answer["player_high_scores"]["speed"];
    updateHighScoreText();
    const Json profile = answer["block_game_profile"];
    // The currency is passed on only if the answer holds a profile, so a missing one is not taken
    // for a set of amounts.
    if (profile.IsObject()) {
        economy::CurrencyManager::ProcessServerCurrencyAmount(
            profile["coins"].AsLong(), profile["gems"].AsLong(), profile["earth"].AsLong(),
            profile["water"].AsLong(), profile["fire"].AsLong(), profile["air"].AsLong(),
            profile["void"].AsLong());
    }
}

void HighScoreManager::SetHighScores(const Json& userHighScore, const Json& /*allHighScores*/,
                                     const Json& /*allHighSpeeds*/, const Json& userHighScores,
                                     const Json& userHighSpeeds) {
    HighScoreManager& self = *instance;
    // Anything but an array becomes an empty list, for which ListText writes the title alone,
    // without rows or rank.
    self.playerHighScores_ = userHighScores.IsArray() ? userHighScores : Json::Array();
    self.playerHighSpeeds_ = userHighSpeeds.IsArray() ? userHighSpeeds : Json::Array();
    Store::SetInt("high_score", userHighScore["score"].AsInt());
    Store::SetInt("high_speed", userHighScore["speed"].AsInt());
    Store::SetInt("high_score_index", userHighScore["score_index"].AsInt());
    Store::SetInt("high_speed_index", userHighScore["speed_index"].AsInt());
    self.updateHighScoreText();
}

// Redraws the lists at once, so a change of colour also reaches a screen that is already open.
void HighScoreManager::ChangeHighlightColor(const std::string& colorString) {
    if (!instance) return;
    instance->menuHighlightColorString_ = colorString;
    instance->updateHighScoreText();
}

std::string HighScoreManager::ScoresListText(const Json& scores, int endScore, const std::string& highlight,
                                             int rank) {
    return ListText(scores, "SCORES", "</b> . . . . . . . <size=30>", true, endScore, highlight, rank);
}

std::string HighScoreManager::SpeedsListText(const Json& speeds, int endSpeed, const std::string& highlight,
                                             int rank) {
    return ListText(speeds, "SPEEDS", "</b> . . . . . . . . . . <size=30>", false, endSpeed, highlight, rank);
}

void HighScoreManager::updateHighScoreText() {
    // The two texts exist while the screen is shown. At other times new values just wait in the
    // fields and the store until Show calls this.
    if (!highScoreText_ || !highSpeedText_) return;
    if (shell::MainManager::IsOffline()) {
        highScoreText_->SetText("<size=36>OFFLINE</size>");
        highSpeedText_->SetText("<size=36>OFFLINE</size>");
        return;
    }
    highScoreText_->SetText(ScoresListText(playerHighScores_, endScore_, menuHighlightColorString_,
                                           Store::GetInt("high_score_index")));
    highSpeedText_->SetText(SpeedsListText(playerHighSpeeds_, endSpeed_, menuHighlightColorString_,
                                           Store::GetInt("high_speed_index")));
}

std::string HighScoreManager::highScoreText() {
    return instance && instance->highScoreText_ ? instance->highScoreText_->text() : std::string();
}

std::string HighScoreManager::highSpeedText() {
    return instance && instance->highSpeedText_ ? instance->highSpeedText_->text() : std::string();
}

// Builds the screen from pooled widgets. `isEndOfGame` decides where the button leads: to "START"
// after a game, to "PROFILE" otherwise.
void HighScoreManager::Show(bool isEndOfGame) {
    if (!instance) return;
    HighScoreManager& self = *instance;
    // A hide still sliding its drawer out gives its widgets back now, before they are asked for again.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolDrawer();
    }
    economy::CurrencyManager::HideAllCurrency();
    ui::CameraManager::SetScreen("BLANK");
    ui::CameraManager::ShowScreen();
    self.closeButton_ =
        ui::ButtonManager::CreateButton("highScoreMenuClose", "MAIN MENU", 25, -25, 200, 80, "BACK_BUTTON",
                                        24, "UL", true, isEndOfGame ? clickBack : clickBackToProfile);
    self.highScoreText_ = ui::TextManager::CreateText(
        "highScoreText", {-125, 0}, {250, 500}, engine::TextAlignment::MiddleCenter, "CENTER", 22, true);
    self.highSpeedText_ = ui::TextManager::CreateText(
        "highSpeedText", {125, 0}, {250, 500}, engine::TextAlignment::MiddleCenter, "CENTER", 22, true);
    self.leftDrawer_ = ui::DrawerManager::CreateDrawer("highScoreMenuLeftDrawer", {0, 0}, 150, 620,
                                                       engine::Color(0, 0, 0, 0), "LL", "HORIZONTAL");
    // As a child of the drawer, the button slides in and out with it.
    self.leftDrawer_->AddChild(self.closeButton_);
    self.leftDrawer_->Open();
    // Has to come after both texts are created, since it does nothing without them.
    self.updateHighScoreText();
}

void HighScoreManager::Hide() {
    if (!instance) return;
    HighScoreManager& self = *instance;
    // Safe on a screen already hidden: the router may hide it twice.
    if (!self.highScoreText_) return;
    ui::CameraManager::HideScreen();
    // The pointers take what the pooling returns; the check above and updateHighScoreText go by
    // them to tell whether the screen is shown.
    self.highScoreText_ = ui::TextManager::DestroyAndPool(self.highScoreText_);
    self.highSpeedText_ = ui::TextManager::DestroyAndPool(self.highSpeedText_);
    if (GameManager::instance) GameManager::ClearScoreText();
    if (self.leftDrawer_) self.leftDrawer_->Close();
    // The texts go at once, but the drawer and its button are still sliding out, so their pooling
    // is left to a routine that Show can cut short.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine HighScoreManager::poolAfterSlide() {
    // Waits for the drawers' default move time, so the widgets are not taken away in mid-slide.
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolDrawer();
}

// Called when the slide is over, or early by Show, which stops the waiting routine first so that
// the widgets are not pooled twice.
void HighScoreManager::poolDrawer() {
    closeButton_ = ui::ButtonManager::DestroyAndPool(closeButton_);
    leftDrawer_ = ui::DrawerManager::DestroyAndPool(leftDrawer_);
}

void HighScoreManager::clickBack() {
    shell::MenuManager::ShowMenu("START");
}

void HighScoreManager::clickBackToProfile() {
    shell::MenuManager::ShowMenu("PROFILE");
}

} // namespace puzzle

#include "online/LeaderboardMenu.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "online/AnswerChecks.h"
#include "online/ServerAnswer.h"
#include "online/ServerManager.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/ScrollPanelManager.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <algorithm>

namespace online {

using ui::ButtonManager;
using ui::TextManager;

namespace {

// The columns scroll inside a panel below the back button: fifty entries are far taller than the
// screen. Scores need more room than speeds, and both fit side by side on a 4:3 screen.
constexpr float kPanelTop = -105;
constexpr float kPanelWidth = 780;
constexpr float kPanelHeight = 475;
constexpr float kScoreColumnWidth = 440, kSpeedColumnWidth = 320;

void PlaceInContent(engine::Component* widget, std::string_view code, ui::Vec2 position, ui::Vec2 size) {
    if (auto* box = widget->gameObject().GetComponent<engine::UiRect>())
        ui::ApplyPlacement(*box, ui::PlaceByAnchor(code, position, size, 0));
}

} // namespace

void LeaderboardMenu::Awake() {
    instance = this;
}

void LeaderboardMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string LeaderboardMenu::ColumnText(std::string_view heading, const engine::Json& entries,
                                        std::string_view valueName, long offset, const std::string& ownName) {
    std::string text = "<size=36>" + std::string(heading) + "</size>\n\n";
    long rank = 0;
    std::string previousValue;
    for (std::size_t i = 0; i < entries.Size(); ++i) {
        const engine::Json entry = entries[i];
        const std::string name = entry["name_formatted"].AsString();
        const std::string value = entry[std::string(valueName)].AsString();
        // players tied on a value share its place, as the server ranks them: 31, 31, 31, 34
        if (i == 0 || value != previousValue) rank = offset + static_cast<long>(i) + 1;
        previousValue = value;
        const bool own = name == ownName;
        if (own) text += "<color=" + TextManager::HighlightColorString + ">";
        text += "<b>" + std::to_string(rank) + "</b>. <size=30>" + name + " - " + value + "\n</size>";
        if (own) text += "</color>";
    }
    return text;
}

void LeaderboardMenu::Show() {
    if (!instance) return;
    LeaderboardMenu& self = *instance;
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    self.showing_ = true;
    ++self.visit_;
    ui::CameraManager::FadeInScreen();
    self.columnsPanel = ui::ScrollPanelManager::CreateScrollPanel(
        "leaderboardScrollPanel", 0, kPanelTop, kPanelWidth, kPanelHeight, engine::Color(0, 0, 0, 0), "UC");
    self.backButton = ButtonManager::CreateButton("leaderboardMenuClose", "PROFILE", 25, -25, 200, 80,
                                                  "BACK_BUTTON", 24, "UL", true, clickBack);
    self.leaderboardScoreText =
        TextManager::CreateText("leaderboardScoreText", {-200, 0}, {400, 500},
                                engine::TextAlignment::MiddleRight, "CENTER", 24, true);
    self.leaderboardSpeedText = TextManager::CreateText(
        "leaderboardSpeedText", {200, 0}, {400, 500}, engine::TextAlignment::MiddleRight, "CENTER", 24, true);
    for (engine::UiText* column : {self.leaderboardScoreText, self.leaderboardSpeedText})
        self.columnsPanel->AddToPanel(column, kPanelHeight);
    self.statusText = TextManager::CreateText("leaderboardStatusText", {0, -40}, {700, 80},
                                              engine::TextAlignment::MiddleCenter, "CENTER", 24, true);
    self.fillColumns(engine::Json());
    self.setStatus(loadingMessage);
    self.leftDrawer = ui::DrawerManager::CreateDrawer("leaderboardMenuLeftDrawer", {0, 0}, 150, 620,
                                                      engine::Color(0, 0, 0, 0), "LL", "HORIZONTAL");
    self.leftDrawer->AddChild(self.backButton);
    self.leftDrawer->Open();
    engine::Log("TODO: Cache Leaderboard");
    const int visit = self.visit_;
    self.StartRoutine(ServerManager::ServerGetRequest(
        "", "block_game_high_scores", [&self, visit](const std::string& text, const std::string& error) {
            if (self.showing_ && visit == self.visit_) self.leaderboardCallback(text, error);
        }));
}

void LeaderboardMenu::leaderboardCallback(const std::string& text, const std::string& error) {
    if (shell::MainManager::IsOffline() || ServerManager::IsUnreachable(error)) {
        engine::Log("OFFLINE");
        setStatus(offlineMessage);
        return;
    }
    if (!error.empty()) {
        engine::Log("ERROR");
        // The server's own words when it sent any.
        const engine::Json body = engine::Json::Parse(text);
        const std::string reason = body.IsObject() ? body["error"].AsString() : std::string();
        setStatus("The leaderboard could not be loaded.\n" + (reason.empty() ? error : reason));
        return;
    }
    const engine::Json answer = engine::Json::Parse(text);
    if (const AnswerCheck check = CheckLeaderboard(answer); !check.Ok()) {
        engine::Log("ERROR READING SERVER ANSWER: " + check.Problem() + "; nothing was changed");
        setStatus("The leaderboard could not be loaded.\n" + std::string(ServerAnswer::kUnreadable));
        return;
    }
    engine::Log("SUCCESS");
    engine::Log(answer.Dump());
    engine::Log(answer["score_offset"].AsString());
    engine::Log(answer["speed_offset"].AsString());
    fillColumns(answer);
    setStatus(answer["high_scores"].Size() + answer["high_speeds"].Size() == 0 ? noGamesMessage : "");
}

void LeaderboardMenu::fillColumns(const engine::Json& answer) {
    const std::string ownName = engine::Store::GetString("name");
    leaderboardScoreText->SetText(
        ColumnText("SCORES", answer["high_scores"], "score", answer["score_offset"].AsLong(), ownName));
    leaderboardSpeedText->SetText(
        ColumnText("SPEEDS", answer["high_speeds"], "speed", answer["speed_offset"].AsLong(), ownName));
    // Both columns as tall as the longer one needs and never shorter than the panel, read from
    // the top so their headings stay level; a long table scrolls.
    const float scoreX = -kPanelWidth / 2 + kScoreColumnWidth / 2;
    const float speedX = kPanelWidth / 2 - kSpeedColumnWidth / 2;
    PlaceInContent(leaderboardScoreText, "UC", {scoreX, 0}, {kScoreColumnWidth, kPanelHeight});
    PlaceInContent(leaderboardSpeedText, "UC", {speedX, 0}, {kSpeedColumnWidth, kPanelHeight});
    float height = kPanelHeight;
    for (engine::UiText* column : {leaderboardScoreText, leaderboardSpeedText}) {
        column->alignment = engine::TextAlignment::UpperRight;
        height = std::max(height, column->preferredHeight());
    }
    PlaceInContent(leaderboardScoreText, "UC", {scoreX, 0}, {kScoreColumnWidth, height});
    PlaceInContent(leaderboardSpeedText, "UC", {speedX, 0}, {kSpeedColumnWidth, height});
    if (engine::UiRect* content = columnsPanel->content()) {
        content->sizeDelta.y = height;
        content->anchoredPosition = {};
    }
}

void LeaderboardMenu::setStatus(std::string_view text) {
    if (statusText) statusText->SetText(text);
}

void LeaderboardMenu::Hide() {
    if (!instance || !instance->showing_) return; // the router may hide it twice
    LeaderboardMenu& self = *instance;
    self.showing_ = false;
    if (self.leftDrawer) self.leftDrawer->Close();
    ui::CameraManager::FadeOutScreen();
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine LeaderboardMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void LeaderboardMenu::poolWidgets() {
    // The panel hands its columns back to the canvas first.
    columnsPanel = ui::ScrollPanelManager::DestroyAndPool(columnsPanel);
    backButton = ButtonManager::DestroyAndPool(backButton);
    leaderboardScoreText = TextManager::DestroyAndPool(leaderboardScoreText);
    leaderboardSpeedText = TextManager::DestroyAndPool(leaderboardSpeedText);
    statusText = TextManager::DestroyAndPool(statusText);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

void LeaderboardMenu::clickBack() {
    // The profile screen leads here; until it is in the game the way back is the start menu.
    shell::MenuManager::ShowMenu(shell::MenuManager::HasScreen("PROFILE") ? "PROFILE" : "START");
}

std::string LeaderboardMenu::scoreColumn() {
    return instance && instance->leaderboardScoreText ? instance->leaderboardScoreText->text()
                                                      : std::string();
}

std::string LeaderboardMenu::speedColumn() {
    return instance && instance->leaderboardSpeedText ? instance->leaderboardSpeedText->text()
                                                      : std::string();
}

std::string LeaderboardMenu::statusShown() {
    return instance && instance->statusText ? instance->statusText->text() : std::string();
}

} // namespace online

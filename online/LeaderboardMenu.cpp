/*
 * Shows the best scores and speeds as two rich-text columns in a scroll panel, with a status line
 * for loading, errors and an empty table. Show creates the widgets, draws the columns without
 * entries and starts the server request; the answer then either changes the status line or is
 * stored and laid out. The stored answer lets Update lay the columns out again when the canvas
 * width changes, without asking the server. Hide ends the visit at once, but the widgets stay
 * until the drawer has slid out, so a quick return has to clear them away first.
 */
#include "online/LeaderboardMenu.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/RichText.h"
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
#include "ui/NumberText.h"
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
// Together 760 of the panel's 780, which leaves a gap of 20 between the columns.
constexpr float kScoreColumnWidth = 420, kSpeedColumnWidth = 340;
// On a screen narrower than the panel (a phone held upright) the columns stack, this far apart
// and this far from the screen's sides.
constexpr float kStackGap = 30, kSideMargin = 15, kStackedDrop = 40;

// The width in canvas units, not pixels, worked out from the current screen size at each call so
// that a turned or resized screen is noticed.
float CanvasWidth() {
    return ui::CanvasSizeFor(static_cast<float>(engine::Device::ScreenWidth()),
                             static_cast<float>(engine::Device::ScreenHeight()))
        .x;
}

// An entry's text size, and the smaller ones a long name takes to stay on one line.
constexpr int kEntrySizes[] = {30, 26, 22, 19, 16, 14, 12};

void PlaceInContent(engine::Component* widget, std::string_view code, ui::Vec2 position, ui::Vec2 size) {
    if (auto* box = widget->gameObject().GetComponent<engine::UiRect>())
        ui::ApplyPlacement(*box, ui::PlaceByAnchor(code, position, size, 0));
}

} // namespace

void LeaderboardMenu::Awake() {
    instance = this;
}

// Clears the pointer only while it still names this object, so a newer menu that has already
// registered itself stays reachable.
void LeaderboardMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Ties are found by comparing each value with the one before it, so the entries must arrive
// sorted. With offset 30 and three equal values on top, the ranks are 31, 31, 31, and the fourth
// entry (i = 3) gets 30 + 3 + 1 = 34.
std::string LeaderboardMenu::ColumnText(std::string_view heading, const engine::Json& entries,
                                        std::string_view valueName, long offset, const std::string& ownName,
                                        const LineFits& fits) {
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
        // The line is split around the font size so that each candidate size can be tried with the
        // same text. The name is escaped, so markup inside a player's name is shown as text and
        // cannot restyle the column.
        const std::string start = "<b>" + std::to_string(rank) + "</b>. <size=";
        const std::string rest =
            ">" + engine::EscapeRichText(name) + " - " + ui::WithThousandsSeparators(value);
        int size = kEntrySizes[0];
        for (int candidate : kEntrySizes) {
            // Set before the test, so a name that fits at no size keeps the last and smallest, 12.
            // Without a fits function the loop stops at the first, 30.
            size = candidate;
            if (!fits || fits(start + std::to_string(size) + rest + "</size>")) break;
        }
        // The line break is added only here: fits counts lines, and the measured text must not
        // bring one of its own.
        text += start + std::to_string(size) + rest + "\n</size>";
        if (own) text += "</color>";
    }
    return text;
}

void LeaderboardMenu::Show() {
    if (!instance) return;
    LeaderboardMenu& self = *instance;
    // Reopened while the last visit is still sliding out. The waiting routine has to stop, or it
    // would later pool the widgets created below; pooling the old ones now does its work early.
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
    // Drops the answer of the previous visit, so old entries do not show during loading. It has to
    // follow the creation of the panel and both columns, which layOut uses without checking them.
    self.fillColumns(engine::Json());
    self.setStatus(loadingMessage);
    self.leftDrawer = ui::DrawerManager::CreateDrawer("leaderboardMenuLeftDrawer", {0, 0}, 150, 620,
                                                      engine::Color(0, 0, 0, 0), "LL", "HORIZONTAL");
    self.leftDrawer->AddChild(self.backButton);
    self.leftDrawer->Open();
    engine::Log("TODO: Cache Leaderboard");
    // Copied into the callback, since visit_ moves on. If the player leaves during visit 1 and
    // returns as visit 2, the late answer to 1 finds showing_ true but 1 != 2 and is dropped.
    const int visit = self.visit_;
    self.StartRoutine(ServerManager::ServerGetRequest(
        "", "block_game_high_scores", [&self, visit](const std::string& text, const std::string& error) {
            if (self.showing_ && visit == self.visit_) self.leaderboardCallback(text, error);
        }));
}

// Tests for no connection first, then for a reported error, then for an answer of the wrong shape.
// Each of these returns before fillColumns, so a failure changes only the status line.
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
        // A body that is not a JSON object, or one with no reason in it, falls back to the error
        // text of the request.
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
    // Both lists must be empty for the message; a single speed without scores is enough to clear
    // the loading text instead.
    setStatus(answer["high_scores"].Size() + answer["high_speeds"].Size() == 0 ? noGamesMessage : "");
}

// layOut records the width it used, so this runs once per change and not every frame. Widgets
// sliding out after Hide are left alone, because showing_ is already false.
void LeaderboardMenu::Update() {
    if (showing_ && leaderboardScoreText && CanvasWidth() != laidOutFor_) layOut();
}

void LeaderboardMenu::fillColumns(const engine::Json& answer) {
    answer_ = answer;
    layOut();
}

// Works in two passes: the columns first get their final width, so the text can be measured and
// wrapped, and then their final height from the text that came out.
void LeaderboardMenu::layOut() {
    laidOutFor_ = CanvasWidth();
    // A canvas 1000 wide gives min(780, 970) = 780, side by side; one 600 wide gives 570, stacked.
    // The change comes below 810.
    const float panelWidth = std::min(kPanelWidth, laidOutFor_ - 2 * kSideMargin);
    const bool stacked = panelWidth < kPanelWidth;
    const float scoreWidth = stacked ? panelWidth : kScoreColumnWidth;
    const float speedWidth = stacked ? panelWidth : kSpeedColumnWidth;
    // Centres measured from the panel's middle: -390 + 210 = -180 for the scores and 390 - 170 =
    // 220 for the speeds.
    const float scoreX = stacked ? 0 : -kPanelWidth / 2 + kScoreColumnWidth / 2;
    const float speedX = stacked ? 0 : kPanelWidth / 2 - kSpeedColumnWidth / 2;
    // Stacked, the panel starts below the back button, which then stands over the middle.
    const float panelTop = stacked ? kPanelTop - kStackedDrop : kPanelTop;
    if (auto* box = columnsPanel->gameObject().GetComponent<engine::UiRect>()) {
        // What the top moves down is taken off the height: stacked, the top goes from -105 to -145
        // and the height from 475 to 435, so the lower edge stays in place.
        box->sizeDelta = {panelWidth, kPanelHeight - (kPanelTop - panelTop)};
        box->anchoredPosition.y = panelTop;
    }
    if (statusText)
        if (auto* box = statusText->gameObject().GetComponent<engine::UiRect>())
            box->sizeDelta.x = panelWidth;

    const std::string ownName = engine::Store::GetString("name");
    PlaceInContent(leaderboardScoreText, "UC", {scoreX, 0}, {scoreWidth, kPanelHeight});
    PlaceInContent(leaderboardSpeedText, "UC", {speedX, 0}, {speedWidth, kPanelHeight});
    // Measured on the column itself, at its width and in its font, as it will wrap the line.
    auto fitsIn = [](engine::UiText* column) {
        // Measuring overwrites the column's text with one trial line after another. That does no
        // harm because ColumnText finishes before the outer SetText writes the whole column.
        return [column](const std::string& line) {
            column->SetText(line);
            return column->lineCount() <= 1;
        };
    };
    leaderboardScoreText->SetText(ColumnText("SCORES", answer_["high_scores"], "score",
                                             answer_["score_offset"].AsLong(), ownName,
                                             fitsIn(leaderboardScoreText)));
    leaderboardSpeedText->SetText(ColumnText("SPEEDS", answer_["high_speeds"], "speed",
                                             answer_["speed_offset"].AsLong(), ownName,
                                             fitsIn(leaderboardSpeedText)));
    for (engine::UiText* column : {leaderboardScoreText, leaderboardSpeedText})
        column->alignment = stacked ? engine::TextAlignment::UpperCenter : engine::TextAlignment::UpperRight;
    // Side by side both columns are as tall as the longer one needs and never shorter than the
    // panel, read from the top so their headings stay level; stacked, the speeds follow the scores.
    // A long table scrolls.
    const float scoreHeight = leaderboardScoreText->preferredHeight();
    const float speedHeight = leaderboardSpeedText->preferredHeight();
    float height = kPanelHeight;
    if (stacked) {
        // With scores 900 tall and speeds 700, the content is 900 + 30 + 700 = 1630 and the speeds
        // start at -930.
        height = std::max(height, scoreHeight + kStackGap + speedHeight);
        PlaceInContent(leaderboardScoreText, "UC", {0, 0}, {scoreWidth, scoreHeight});
        PlaceInContent(leaderboardSpeedText, "UC", {0, -(scoreHeight + kStackGap)},
                       {speedWidth, speedHeight});
    } else {
        height = std::max({height, scoreHeight, speedHeight});
        PlaceInContent(leaderboardScoreText, "UC", {scoreX, 0}, {scoreWidth, height});
        PlaceInContent(leaderboardSpeedText, "UC", {speedX, 0}, {speedWidth, height});
    }
    // The content takes the new size and goes back to its starting position, so a new layout also
    // undoes any scrolling.
    if (engine::UiRect* content = columnsPanel->content()) {
        content->sizeDelta = {panelWidth, height};
        content->anchoredPosition = {};
    }
}

void LeaderboardMenu::setStatus(std::string_view text) {
    if (statusText) statusText->SetText(text);
}

void LeaderboardMenu::Hide() {
    if (!instance || !instance->showing_) return; // the router may hide it twice
    LeaderboardMenu& self = *instance;
    // Cleared before the slide starts: from here on a late answer is ignored and Update no longer
    // lays out.
    self.showing_ = false;
    if (self.leftDrawer) self.leftDrawer->Close();
    ui::CameraManager::FadeOutScreen();
    // The id is kept so that Show can cut the wait short.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

// Waits for the drawer's move time, so the back button is still there while it slides out.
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

// Still returns the text while the screen slides out, since the column is pooled only afterwards.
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

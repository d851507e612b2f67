#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"
#include "ui/ScrollPanel.h"

#include <functional>
#include <string>
#include <string_view>

namespace online {

// The global best scores and speeds (menu key "LEADERBOARD"), fetched every time the screen opens
// and shown as two columns with the player's own entries highlighted.
class LeaderboardMenu : public engine::Behaviour {
public:
    static inline LeaderboardMenu* instance = nullptr;
    static constexpr std::string_view offlineMessage =
        "You are offline.\nThe leaderboard needs a connection to the server.";
    static constexpr std::string_view loadingMessage = "Loading...";
    static constexpr std::string_view noGamesMessage = "No games on the leaderboard yet.";

    void Awake() override;
    void OnDestroy() override;
    // A screen that changes shape lays the columns out again.
    void Update() override;

    static void Show();
    static void Hide();
    static void clickBack();

    // One column: its heading, then a line per entry numbered from offset + 1, the entries whose
    // "name_formatted" is ownName in the highlight colour. valueName is "score" or "speed".
    // `fits`, when given, answers whether an entry's line fits the column's width: a long name
    // is written smaller until it does, so it never wraps inside itself or away from its rank.
    using LineFits = std::function<bool(const std::string& line)>;
    static std::string ColumnText(std::string_view heading, const engine::Json& entries,
                                  std::string_view valueName, long offset, const std::string& ownName,
                                  const LineFits& fits = {});

    static bool isShowing() { return instance && instance->showing_; }
    static std::string scoreColumn();
    static std::string speedColumn();
    static std::string statusShown();

    engine::UiButton* backButton = nullptr;
    ui::Drawer* leftDrawer = nullptr;
    ui::ScrollPanel* columnsPanel = nullptr;
    engine::UiText* leaderboardScoreText = nullptr;
    engine::UiText* leaderboardSpeedText = nullptr;
    engine::UiText* statusText = nullptr;

private:
    void leaderboardCallback(const std::string& text, const std::string& error);
    void fillColumns(const engine::Json& answer);
    // Side by side where the screen is wide enough, else one above the other.
    void layOut();
    void setStatus(std::string_view text);
    engine::Routine poolAfterSlide();
    void poolWidgets();

    bool showing_ = false;
    engine::Json answer_;
    float laidOutFor_ = 0; // the canvas width of the last layout
    // Answers to an earlier visit are not shown.
    int visit_ = 0;
    engine::RoutineId hiding_;
};

} // namespace online

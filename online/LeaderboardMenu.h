#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"
#include "ui/ScrollPanel.h"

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

    static void Show();
    static void Hide();
    static void clickBack();

    // One column: its heading, then a line per entry numbered from offset + 1, the entries whose
    // "name_formatted" is ownName in the highlight colour. valueName is "score" or "speed".
    static std::string ColumnText(std::string_view heading, const engine::Json& entries,
                                  std::string_view valueName, long offset, const std::string& ownName);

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
    void setStatus(std::string_view text);
    engine::Routine poolAfterSlide();
    void poolWidgets();

    bool showing_ = false;
    // Answers to an earlier visit are not shown.
    int visit_ = 0;
    engine::RoutineId hiding_;
};

} // namespace online

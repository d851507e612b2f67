#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"
#include "ui/Meter.h"
#include "ui/ScrollPanel.h"

#include <map>
#include <string>
#include <string_view>

namespace menus {

// The achievements screen ("ACHIEVEMENTS"): one scrolling row per ladder with its icon, title,
// level badge and a meter from the current value to the next target. The ladders themselves are
// AchievementTargets'.
class AchievementsMenu : public engine::Behaviour {
public:
    static inline AchievementsMenu* instance = nullptr;

    static inline engine::UiButton* backButton = nullptr;
    static inline ui::Drawer* leftDrawer = nullptr;
    static inline ui::ScrollPanel* achievementsPanel = nullptr;
    static inline std::map<std::string, engine::UiImage*> achievementImages;
    static inline std::map<std::string, engine::UiText*> achievementTexts;
    static inline std::map<std::string, ui::Meter*> achievementMeters;
    static inline int achievementsCount = 0;

    // What one row shows.
    struct Row {
        std::string key;
        std::string title;
        std::string icon;
        int currentValue = 0;
        int targetValue = 0;
        std::string level; // the badge; empty for none
        engine::Color iconColor;
        engine::Color meterColor;
    };

    void Awake() override;
    void OnDestroy() override;
    // A screen that changes shape fits the rows again.
    void Update() override;

    static void Show();
    static void Hide();
    static void clickBack();

    // The rows for the profile in the local store, in the screen's order.
    static std::vector<Row> Rows();
    // "7200 / 5000".
    static std::string MeterText(const Row& row);
    // The meter's fill: a target of 0 shows it full.
    static float MeterFill(const Row& row);

private:
    static void createAchievement(const Row& row);
    // On a screen narrower than a row, the rows are drawn smaller to fit it.
    static void fitRowsToScreen();
    static inline float fittedFor_ = 0;
    engine::Routine poolAfterSlide();
    void poolDrawer();

    engine::RoutineId hiding_;
    bool showing_ = false;
};

} // namespace menus

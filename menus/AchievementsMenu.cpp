/*
 * Builds the achievements list from the local store and takes it down again. Show turns each entry
 * of Rows into a set of pooled widgets through createAchievement, which places them by
 * achievementsCount and records them in static maps; fitRowsToScreen then scales the whole list,
 * and Update repeats that when the canvas width changes. Hide returns the rows and the panel at
 * once by walking those maps, but leaves the back button and its drawer to a routine that waits
 * for the drawer to slide out. Show cancels that routine if the screen is reopened in the
 * meantime.
 */
#include "menus/AchievementsMenu.h"

#include "engine/Device.h"

#include "engine/Store.h"
#include "engine/UiOutline.h"
#include "menus/AchievementTargets.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/MeterManager.h"
#include "ui/ScrollPanelManager.h"
#include "ui/TextManager.h"

#include <algorithm>

namespace menus {

using engine::Color;
using engine::Store;
using engine::TextAlignment;
using shell::MainManager;

namespace {
constexpr float kRowHeight = 125;
constexpr float kListTop = 115;
constexpr float kMeterSpeed = 1.5f;
constexpr int kTitleFont = 36, kSmallestTitleFont = 24;
// The level badge: a small disc beside the tile's lower right corner, in the gap before the
// title, so the number never sits on the icon.
constexpr float kBadgeX = -176, kBadgeDrop = 60, kBadgeSize = 38;
constexpr int kBadgeFont = 26;
// A row reaches from the tile's left edge to the title's and meter's right edge.
constexpr float kRowLeft = -300, kRowRight = 150, kRowMargin = 12;

// The width in canvas units, the measure the rows are laid out in, rather than in screen pixels.
float CanvasWidth() {
    return ui::CanvasSizeFor(static_cast<float>(engine::Device::ScreenWidth()),
                             static_cast<float>(engine::Device::ScreenHeight()))
        .x;
}

// Anything stored that is not a JSON object becomes an empty one, so callers can use Has on the
// result without checking it first.
engine::Json parsedObject(std::string_view key) {
    engine::Json parsed = engine::Json::Parse(Store::GetString(key));
    return parsed.IsObject() ? parsed : engine::Json::Object();
}

void outline(engine::UiText* text, bool enabled) {
    auto* rim = text->gameObject().GetComponent<engine::UiOutline>();
    // Switching off an outline that was never added must not add one. An existing outline is kept
    // and only disabled, ready for the next time the text needs it.
    if (!rim && !enabled) return;
    if (!rim) rim = text->gameObject().AddComponent<engine::UiOutline>();
    rim->effectColor = Color(0, 0, 0, 1);
    rim->effectDistance = {1.5f, 1.5f};
    rim->SetEnabled(enabled);
}

// A negative level reads as "0". The result is never empty, so a row that uses it always gets a
// badge.
std::string levelText(int level) {
    return std::to_string(std::max(level, 0));
}
} // namespace

void AchievementsMenu::Awake() {
    instance = this;
}

void AchievementsMenu::OnDestroy() {
    // The widget pointers and maps are static, so only the current instance may clear them; an
    // older one destroyed after its successor's Awake must leave them alone.
    if (instance != this) return;
    instance = nullptr;
    backButton = nullptr;
    leftDrawer = nullptr;
    achievementsPanel = nullptr;
    achievementImages.clear();
    achievementTexts.clear();
    achievementMeters.clear();
}

std::vector<AchievementsMenu::Row> AchievementsMenu::Rows() {
    const Color white = Color::White();
    // The ladders without an element colour fill in light grey: black would not show on the
    // meter's dark track.
    const Color plain(0.8f, 0.8f, 0.8f, 1);
    const engine::Json levels = parsedObject("achievements");
    // A ladder the account has no entry for counts as level 0 and shows "0" on its badge.
    auto accountLevel = [&](std::string_view key) { return levels.Has(key) ? levels[key].AsInt() : 0; };
    std::vector<Row> rows;
    // Best score and speed: their badge is the account's level on the ladder.
    rows.push_back({"SC", "Top Score", "trophy_icon", Store::GetInt("high_score"),
                    AchievementTargets::TargetAt("SC", 1), levelText(accountLevel("SC")), white, plain});
    rows.push_back({"SP", "Top Speed", "trophy_icon", Store::GetInt("high_speed"),
                    AchievementTargets::TargetAt("SP", 1), levelText(accountLevel("SP")), white, plain});
    // The element rows climb with the garden's level of their element, which their badge shows.
    struct Owned {
        const char *key, *title, *icon, *amount, *level;
        Color iconColor, meterColor;
    };
    const Owned owned[] = {
        {"AO", "Air Owned", "air_icon", "air", "air_level", MainManager::AirColor, MainManager::AirColor},
        {"FO", "Fire Owned", "fire_icon", "fire", "fire_level", MainManager::FireColor,
         MainManager::FireColor},
        {"WO", "Water Owned", "water_icon", "water", "water_level", MainManager::WaterColor,
         MainManager::WaterColor},
        {"EO", "Earth Owned", "earth_icon", "earth", "earth_level", MainManager::EarthColor,
         MainManager::EarthColor},
        {"VO", "Void Owned", "void_icon", "void", "void_level", white, plain},
    };
    for (const Owned& row : owned) {
        const int level = Store::GetInt(row.level);
        rows.push_back({row.key, row.title, row.icon, Store::GetInt(row.amount),
                        AchievementTargets::TargetAt(row.key, level), levelText(level), row.iconColor,
                        row.meterColor});
    }
    // Combo counts, for the kinds the log has.
    const engine::Json blockLog = parsedObject("block_log");
    const std::pair<const char*, const char*> combos[] = {
        {"2", "Two Combos"},         {"3", "Three Combos"},         {"4", "Four Combos"},
        {"c_2", "Two Combo Clears"}, {"c_3", "Three Combo Clears"}, {"c_4", "Four Combo Clears"}};
    // Runs parallel to combos: the same index must mean the same combo in both arrays. These keys
    // name the row's widgets and have no ladder.
    const char* comboKeys[] = {"2C", "3C", "4C", "C2C", "C3C", "C4C"};
    for (std::size_t c = 0; c < std::size(combos); ++c) {
        // A kind absent from the log gets no row at all. One that is present has target 0 and an
        // empty level, which gives a bare count, a full meter and no badge.
        if (!blockLog.Has(combos[c].first)) continue;
        rows.push_back({comboKeys[c], combos[c].second, "trophy_icon", blockLog[combos[c].first].AsInt(), 0,
                        "", white, plain});
    }
    return rows;
}

std::string AchievementsMenu::MeterText(const Row& row) {
    // A count with no ladder reads as itself ("14", not "14 / 0").
    if (row.targetValue == 0) return std::to_string(row.currentValue);
    return std::to_string(row.currentValue) + " / " + std::to_string(row.targetValue);
}

// Returns the plain ratio, which may exceed 1: 7200 of 5000 gives 1.44. The zero check also keeps
// the division from having a zero divisor.
float AchievementsMenu::MeterFill(const Row& row) {
    if (row.targetValue == 0) return 1;
    return static_cast<float>(row.currentValue) / static_cast<float>(row.targetValue);
}

void AchievementsMenu::Show() {
    if (!instance) return;
    AchievementsMenu& self = *instance;
    // Reopened while the old drawer is still sliding out. The waiting routine reads the same
    // static pointers that are filled below, so left running it would pool the new button and
    // drawer; it is stopped and the old ones are pooled now.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolDrawer();
    }
    self.showing_ = true;
    ui::CameraManager::FadeInScreen();
    // The count is the index of the next row, so it has to be back at 0 before the first
    // createAchievement.
    achievementsCount = 0;
    achievementsPanel = ui::ScrollPanelManager::CreateScrollPanel(
        "achievementsScrollPanel", 0, -kListTop, 1300, 600 - kListTop, Color(0, 0, 0, 0), "UC");
    for (const Row& row : Rows())
        createAchievement(row);
    fitRowsToScreen();
    backButton = ui::ButtonManager::CreateButton("achievementsMenuClose", "PROFILE", 25, -25, 200, 80,
                                                 "BACK_BUTTON", 24, "UL", true, clickBack);
    leftDrawer = ui::DrawerManager::CreateDrawer("achievementsMenuLeftDrawer", {0, 0}, 150, 620,
                                                 Color(0, 0, 0, 0), "LL", "HORIZONTAL");
    leftDrawer->AddChild(backButton);
    leftDrawer->Open();
}

void AchievementsMenu::Update() {
    // Exact comparison is enough here, because fittedFor_ holds the result of the same calculation
    // and differs only when the screen does.
    if (showing_ && achievementsPanel && CanvasWidth() != fittedFor_) fitRowsToScreen();
}

void AchievementsMenu::fitRowsToScreen() {
    // Recorded before the content check, so that a panel without content is not tried again on
    // every frame.
    fittedFor_ = CanvasWidth();
    engine::UiRect* content = achievementsPanel ? achievementsPanel->content() : nullptr;
    if (!content) return;
    const float available = fittedFor_ - 2 * kRowMargin;
    // A row is 450 wide. On a canvas 400 wide 376 is available, so the scale is about 0.84; the
    // row's middle, at -75, then lands near -63 and the shift below moves it by +63 to the centre.
    // The scale never goes above 1.
    const float scale = std::min(1.0f, available / (kRowRight - kRowLeft));
    content->transform().SetLocalScale({scale, scale, 1});
    // centred when it must shrink; where it fits, the rows stay where they always stood
    content->anchoredPosition.x = scale < 1 ? -scale * (kRowLeft + kRowRight) / 2 : 0;
}

// Lays out one row at the next free place and hands its widgets to the panel and the maps. The
// row's key starts every widget name, so keys must differ between rows.
void AchievementsMenu::createAchievement(const Row& row) {
    const float n = static_cast<float>(achievementsCount);
    // Below the back button, so a scrolled row never passes under it.
    const float y = -kRowHeight * n - 15;
    const std::string& key = row.key;
    engine::UiImage* background =
        ui::ImageManager::CreateImage(key + "AchieveBackground", "round_block_tile", -250, y, 100, 100, "UC");
    background->color = Color(0.5f, 0.5f, 0.5f, 0.5f);
    engine::UiImage* icon =
        ui::ImageManager::CreateImage(key + "AchieveIcon", row.icon, -250, y, 100, 100, "UC");
    icon->color = row.iconColor;
    // Rows without a ladder have no level and so no badge.
    engine::UiImage* badge = nullptr;
    if (!row.level.empty()) {
        badge = ui::ImageManager::CreateImage(key + "AchieveBadge", "circle", kBadgeX, y - kBadgeDrop,
                                              kBadgeSize, kBadgeSize, "UC");
        badge->color = Color(0.28f, 0.28f, 0.3f, 1);
    }
    // This text is made for rows without a badge too and simply stays empty there; only the disc
    // behind it is left out.
    engine::UiText* level = ui::TextManager::CreateText(key + "AchieveLevelText", {kBadgeX, y - kBadgeDrop},
                                                        {kBadgeSize, kBadgeSize}, TextAlignment::MiddleCenter,
                                                        "UC", kBadgeFont, true);
    level->SetText(row.level);
    engine::UiText* title = ui::TextManager::CreateText(key + "AchieveTitleText", {0, y}, {300, 100},
                                                        TextAlignment::UpperLeft, "UC", kTitleFont, true);
    title->fontSize = kTitleFont;
    title->SetText(row.title);
    // A long title is written smaller rather than wrapping under its meter.
    while (title->lineCount() > 1 && title->fontSize > kSmallestTitleFont) {
        // Goes down from 36 in steps of 2 and stops at 24, so after at most six steps a title that
        // is still too long keeps its extra line. The text is set again so that the next check
        // counts lines at the new size.
        title->fontSize -= 2;
        title->SetText(row.title);
    }
    ui::Meter* meter = ui::MeterManager::CreateMeter(key + "AchieveMeter", 0, y - 50, 300, 40, "DEFAULT",
                                                     "UC", row.meterColor);
    if (engine::UiText* meterText =
            ui::MeterManager::AddTextToMeter(key + "AchieveMeter", 24, Color::White())) {
        meterText->SetText(MeterText(row));
        // The fill behind it may be as light as air's green.
        outline(meterText, true);
    }
    // The fill is capped at 1 here, while the text keeps the true numbers: "7200 / 5000" stands on
    // a full meter.
    meter->SlidePercentage(std::min(MeterFill(row), 1.0f), kMeterSpeed);
    // The height grows by one row each time: 135 for the first row, 260 for the second, 385 for
    // the third.
    const float contentHeight = 250 + kRowHeight * n - kListTop;
    if (achievementsPanel)
        for (engine::Component* widget :
             std::initializer_list<engine::Component*>{background, icon, badge, level, title, meter})
            if (widget) achievementsPanel->AddToPanel(widget, contentHeight);
    achievementImages[key + "AchieveBackground"] = background;
    // Just the badge can be missing, and a null entry would reach DestroyAndPool in Hide, so it is
    // recorded only when it was made.
    if (badge) achievementImages[key + "AchieveBadge"] = badge;
    achievementImages[key + "AchieveIcon"] = icon;
    achievementTexts[key + "AchieveLevelText"] = level;
    achievementTexts[key + "AchieveTitleText"] = title;
    // Hide finds the meter's text by this key with "Text" added, so the key must stay the name the
    // meter was created under.
    achievementMeters[key + "AchieveMeter"] = meter;
    achievementsCount += 1;
}

void AchievementsMenu::Hide() {
    if (!instance || !instance->showing_) return; // the router may hide it twice
    AchievementsMenu& self = *instance;
    self.showing_ = false;
    if (leftDrawer) leftDrawer->Close();
    ui::CameraManager::FadeOutScreen();
    // The panel lets go of its children before it is pooled; the rows themselves go back one by
    // one through the maps below.
    if (achievementsPanel) achievementsPanel->ClearChildren();
    // the pooled panel goes back at its own size for the next screen that takes it
    if (engine::UiRect* content = achievementsPanel ? achievementsPanel->content() : nullptr) {
        content->transform().SetLocalScale({1, 1, 1});
        content->anchoredPosition.x = 0;
    }
    achievementsPanel = ui::ScrollPanelManager::DestroyAndPool(achievementsPanel);
    for (auto& [key, image] : achievementImages)
        ui::ImageManager::DestroyAndPool(image);
    for (auto& [key, text] : achievementTexts)
        ui::TextManager::DestroyAndPool(text);
    for (auto& [key, meter] : achievementMeters) {
        // Pooled texts serve other keys later, without the outline.
        if (engine::UiText* meterText = ui::TextManager::GetText(key + "Text")) outline(meterText, false);
        ui::MeterManager::DestroyAndPool(meter);
    }
    achievementImages.clear();
    achievementTexts.clear();
    achievementMeters.clear();
    // The id is kept so that a Show during the wait can stop the routine.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

// Waits for the drawer's default move time, so that the back button stays visible while it slides
// out with its drawer.
engine::Routine AchievementsMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolDrawer();
}

// Called from the routine after the slide, or straight from Show when the screen is reopened
// before the slide has ended.
void AchievementsMenu::poolDrawer() {
    backButton = ui::ButtonManager::DestroyAndPool(backButton);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

void AchievementsMenu::clickBack() {
    shell::MenuManager::ShowMenu("PROFILE");
}

} // namespace menus

/*
 * Runs the menu where a player raises four element boosts with coins and a shared boost with gems.
 * Show copies the saved levels from the store into pending ones, the arrow buttons and the slider
 * change just those, and purchaseBoost sends them to the server. When the answer has been taken
 * in, the callback reads the saved levels again and pricing restarts from zero. Hide returns the
 * widgets to their pools, the drawer and its back button last, once they have slid away. The
 * static entry points, which buttons and requests call, reach the menu through the shared
 * instance.
 */
#include "economy/BoostMenu.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/UiOutline.h"
#include "garden/GardenManager.h"
#include "online/ServerManager.h"
#include "puzzle/GameTextColors.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/Drawer.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"

#include <algorithm>

namespace economy {

using engine::Store;

namespace {

// What sets one element's row apart: the widget keys, the icon, the store key of its highest
// level, its height on screen and the actions of its two arrows. A row's index here must mean the
// same element in rowColor, savedLevel, levelOf and the boostAir to boostEarth calls. The member
// rows needs as many entries as this table, since loops take their bound from one and index both.
struct RowLook {
    std::string_view iconKey, countKey, upKey, downKey, icon, maxKey;
    float y;
    void (*up)();
    void (*down)();
};

// Rows from the top: air, fire, water, earth.
const std::array<RowLook, 4> kRows{{
    {"airIconGame", "airCountGame", "airBoostButton", "airBoostDownButton", "air_icon", "air_boost_max", -125,
     BoostMenu::boostAirUp, BoostMenu::boostAirDown},
    {"fireIconGame", "fireCountGame", "fireBoostButton", "fireBoostDownButton", "fire_icon", "fire_boost_max",
     -245, BoostMenu::boostFireUp, BoostMenu::boostFireDown},
    {"waterIconGame", "waterCountGame", "waterBoostButton", "waterBoostDownButton", "water_icon",
     "water_boost_max", -365, BoostMenu::boostWaterUp, BoostMenu::boostWaterDown},
    {"earthIconGame", "earthCountGame", "earthBoostButton", "earthBoostDownButton", "earth_icon",
     "earth_boost_max", -485, BoostMenu::boostEarthUp, BoostMenu::boostEarthDown},
}};
// Columns are placed from the icon's x: the arrows 50 to its left (75), the count 100 to its right
// (225). Rows are 120 apart, which leaves room for the down arrow 50 below the up arrow.
constexpr float kRowX = 125;
constexpr float kIconSize = 80;
constexpr float kStepButtonSize = 50;
constexpr int kCountFontSize = 36;

engine::Color rowColor(std::size_t row) {
    switch (row) {
    case 0:
        return shell::MainManager::AirColor;
    case 1:
        return shell::MainManager::FireColor;
    case 2:
        return shell::MainManager::WaterColor;
    default:
        return shell::MainManager::EarthColor;
    }
}

// The level already paid for, which is the lowest a row may be set to.
int savedLevel(const BoostLevels& levels, std::size_t row) {
    switch (row) {
    case 0:
        return levels.air;
    case 1:
        return levels.fire;
    case 2:
        return levels.water;
    default:
        return levels.earth;
    }
}

// Water and earth read at under 3:1 on the black screen: each icon and count gets the outline
// that stands out from its colour, as the counters in a game have.
constexpr float kOutlineWidth = 1.25f;
// Gives the widget an enabled outline, reusing one it already carries. A pooled widget may come
// back with its outline switched off by dropOutline, so enabling it is needed even when one is
// found.
void outline(engine::Component* widget, engine::Color color) {
    if (!widget) return;
    auto* rim = widget->gameObject().GetComponent<engine::UiOutline>();
    if (!rim) rim = widget->gameObject().AddComponent<engine::UiOutline>();
    rim->effectColor = puzzle::ReadableOutlineFor(color);
    rim->effectDistance = {kOutlineWidth, kOutlineWidth};
    rim->SetEnabled(true);
}
// Pooled widgets serve other keys later, without an outline.
void dropOutline(engine::Component* widget) {
    if (!widget) return;
    if (auto* rim = widget->gameObject().GetComponent<engine::UiOutline>()) rim->SetEnabled(false);
}

std::string gemText(int gemBoost) {
    return std::to_string(gemBoost) + " GEMS";
}

} // namespace

// The latest menu to wake becomes the one the static functions act on.
void BoostMenu::Awake() {
    instance = this;
}

// Clears the pointer just when it is still this menu's, so that an older menu destroyed late does
// not cut off its successor.
void BoostMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Counts the pending gem boost, not the saved one, so the rows show what the slider would give
// before anything is bought. Without a menu the gem part is 0.
float BoostMenu::calculateMultiplier(int boostLevel) {
    return BoostBonus(boostLevel, instance ? instance->gemBoost : 0);
}

// Derives the four bonus texts from the saved levels alone, so pending choices never leak into
// them and no menu need exist. They go stale when "powerups" changes, until this runs again.
void BoostMenu::UpdatePowerupMultipliers() {
    const BoostLevels levels = ParseBoostLevels(Store::GetString("powerups"));
    Store::SetString("air_boost", BoostFractionText(BoostBonus(levels.air, levels.gem)));
    Store::SetString("fire_boost", BoostFractionText(BoostBonus(levels.fire, levels.gem)));
    Store::SetString("water_boost", BoostFractionText(BoostBonus(levels.water, levels.gem)));
    Store::SetString("earth_boost", BoostFractionText(BoostBonus(levels.earth, levels.gem)));
}

void BoostMenu::Show() {
    if (!instance) return;
    BoostMenu& self = *instance;
    // Reopened while the last drawer is still sliding out: the waiting routine must be stopped, or
    // it would later pool the new button and drawer. Its work is done here at once instead.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    self.backButton = ui::ButtonManager::CreateButton("boostsMenuClose", "START", 25, -25, 200, 80,
                                                      "BACK_BUTTON", 24, "UL", true, clickBack);
    self.leftDrawer = ui::DrawerManager::CreateDrawer("boostsMenuLeftDrawer", {0, 0}, 150, 620,
                                                      engine::Color(0, 0, 0, 0), "LL", "HORIZONTAL");
    self.leftDrawer->ClearChildren();
    self.leftDrawer->AddChild(self.backButton);
    ui::CameraManager::FadeInScreen();
    self.leftDrawer->Open();
    // Has to come before createRows, which prints the pending levels.
    self.updatePowerupVariables();
    self.createRows();
    // The slider ends at the gems held or at kMaxGemBoost, whichever is less; the minimum is taken
    // in 64 bits, before the cast to int could overflow. With 3 gems held and a higher cap, a
    // saved boost of 5 starts the slider at 3.
    if (Store::GetLong("gems") > 0) {
        const int most = static_cast<int>(std::min<std::int64_t>(Store::GetLong("gems"), kMaxGemBoost));
        self.gemSlider = ui::SliderManager::CreateVerticalSlider(
            "gemBoostSlider", -95, 125, 15, 300, "LR", boostGems, 0, most, std::min(self.gemBoost, most));
        self.gemCountText = ui::TextManager::CreateText("gemBoostText", {-25, 25}, {180, 80},
                                                        engine::TextAlignment::MiddleCenter, "LR", 30, true);
        self.gemCountText->SetText("Gems");
    }
    self.updateButtonInteractability();
    self.showing_ = true;
}

// Makes the pending levels equal to the saved ones and the cost zero, which drops choices that
// were never bought. The cost must be reset together with the levels, as it is the price of the
// difference between them.
void BoostMenu::updatePowerupVariables() {
    powerups = ParseBoostLevels(Store::GetString("powerups"));
    coinCost = 0;
    airBoost = powerups.air;
    fireBoost = powerups.fire;
    waterBoost = powerups.water;
    earthBoost = powerups.earth;
    gemBoost = powerups.gem;
}

void BoostMenu::createRows() {
    using ui::ButtonManager;
    for (std::size_t k = 0; k < kRows.size(); ++k) {
        const RowLook& look = kRows[k];
        Row& row = rows[k];
        row.icon =
            ui::ImageManager::CreateImage(look.iconKey, look.icon, kRowX, look.y, kIconSize, kIconSize, "UL");
        row.icon->color = rowColor(k);
        outline(row.icon, rowColor(k));
        row.countText =
            ui::TextManager::CreateText(look.countKey, {kRowX + 100, look.y - 20}, {200, 40},
                                        engine::TextAlignment::MiddleLeft, "UL", kCountFontSize, true);
        row.countText->color = rowColor(k);
        outline(row.countText, rowColor(k));
        row.upButton = ButtonManager::CreateButton(look.upKey, "", kRowX - 50, look.y, kStepButtonSize,
                                                   kStepButtonSize, "ICON", 24, "UL", true, look.up);
        ButtonManager::UpdateButtonImage(look.upKey, "boost_up_icon");
        row.downButton =
            ButtonManager::CreateButton(look.downKey, "", kRowX - 50, look.y - 50, kStepButtonSize,
                                        kStepButtonSize, "ICON", 24, "UL", true, look.down);
        ButtonManager::UpdateButtonImage(look.downKey, "boost_down_icon");
    }
    refreshDisplay();
}

// Returns a reference so that boostElement can change the pending level in place.
int& BoostMenu::levelOf(std::size_t row) {
    switch (row) {
    case 0:
        return airBoost;
    case 1:
        return fireBoost;
    case 2:
        return waterBoost;
    default:
        return earthBoost;
    }
}

// Redraws every row, because the gem boost enters each element's bonus.
void BoostMenu::refreshDisplay() {
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k].countText) rows[k].countText->SetText(BonusText(calculateMultiplier(levelOf(k))));
}

void BoostMenu::updateButtonInteractability() {
    // Levels bought earlier cannot be undone here; the limits come with the profile.
    powerups = ParseBoostLevels(Store::GetString("powerups"));
    // With 2 levels saved and a maximum of 5, a pending 2 allows just up, 3 and 4 allow both ways,
    // and 5 just down.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int level = levelOf(k);
        ui::ButtonManager::SetInteractable(kRows[k].downKey, level > savedLevel(powerups, k));
        ui::ButtonManager::SetInteractable(kRows[k].upKey, level < Store::GetInt(kRows[k].maxKey));
    }
}

// Moves one pending level by a signed step and prices it. A step outside the limits returns before
// the level or the cost has changed, so the two stay in line.
void BoostMenu::boostElement(std::size_t row, int amount) {
    int& level = levelOf(row);
    // The buttons' own limits, kept when an action comes some other way.
    const int wanted = level + amount;
    if (wanted < savedLevel(powerups, row) || wanted > Store::GetInt(kRows[row].maxKey)) return;
    level = wanted;
    // A step down has a negative amount and takes its price off again: two up and one down cost
    // one level.
    coinCost += kCoinsPerBoostLevel * amount;
    if (rows[row].countText) rows[row].countText->SetText(BonusText(calculateMultiplier(level)));
    updateButtonInteractability();
    showPurchaseConfirm();
}

// The row numbers passed by these four follow kRows: air 0, fire 1, water 2, earth 3.
void BoostMenu::boostAir(int amount) {
    if (instance) instance->boostElement(0, amount);
}
void BoostMenu::boostFire(int amount) {
    if (instance) instance->boostElement(1, amount);
}
void BoostMenu::boostWater(int amount) {
    if (instance) instance->boostElement(2, amount);
}
void BoostMenu::boostEarth(int amount) {
    if (instance) instance->boostElement(3, amount);
}

// The slider gives the whole gem amount, not a step, so it replaces the pending value and leaves
// the coin cost alone.
void BoostMenu::boostGems() {
    if (!instance || !instance->gemSlider) return;
    BoostMenu& self = *instance;
    self.gemBoost = static_cast<int>(self.gemSlider->value());
    if (self.gemCountText) self.gemCountText->SetText(gemText(self.gemBoost));
    self.refreshDisplay();
    self.showPurchaseConfirm();
}

// Runs after each change. Text and button are checked apart because a purchase gives back just the
// button and leaves its message; the next change then brings the button back and puts the price
// over the message.
void BoostMenu::showPurchaseConfirm() {
    if (!purchaseConfirmText)
        purchaseConfirmText = ui::TextManager::CreateText("purchaseConfirmText", {100, -200}, {200, 200},
                                                          engine::TextAlignment::UpperCenter, "UC", 36, true);
    if (!purchaseConfirmButton)
        purchaseConfirmButton = ui::ButtonManager::CreateButton("boostConfirmButton", "BOOST", 100, -350, 250,
                                                                80, "ROUNDED", 36, "UC", true, purchaseBoost);
    purchaseConfirmText->SetText(PriceText(coinCost, gemBoost));
}

void BoostMenu::purchaseBoost() {
    if (!instance) return;
    BoostMenu& self = *instance;
    // Off while the request is under way, so a second press cannot buy twice; both failure paths
    // of the callback switch it on again.
    ui::ButtonManager::SetInteractable("boostConfirmButton", false);
    // The boosts are sent as full levels but the coins as the price of the change: air raised from
    // 2 to 4 sends 4 and the cost of two levels.
    online::FormFields form = {
        {"air_boost", std::to_string(self.airBoost)},     {"fire_boost", std::to_string(self.fireBoost)},
        {"water_boost", std::to_string(self.waterBoost)}, {"earth_boost", std::to_string(self.earthBoost)},
        {"coins", std::to_string(self.coinCost)},         {"gems", std::to_string(self.gemBoost)}};
    self.StartRoutine(online::ServerManager::ServerKeyedPostRequest(
        std::move(form), "block_game_profiles/purchase_boost", purchaseBoostCallback, "Boosted"));
}

void BoostMenu::purchaseBoostCallback(const std::string& text, const std::string& error) {
    if (!error.empty()) {
        engine::Log("ERROR PURCHASING BOOST: " + error);
        ui::ButtonManager::SetInteractable("boostConfirmButton", true);
        return;
    }
    // an answer that cannot be read is logged and told there, and changes nothing
    if (!garden::GardenManager::SetFlowerVarsFromString(text)) {
        ui::ButtonManager::SetInteractable("boostConfirmButton", true);
        return;
    }
    // The answer may arrive after the menu was closed. The profile has been taken in by then, and
    // there are no widgets left to update.
    if (!instance || !instance->showing_) return;
    BoostMenu& self = *instance;
    // What was bought is now the saved level: the next change is priced from here.
    self.updatePowerupVariables();
    if (self.purchaseConfirmText) self.purchaseConfirmText->SetText("Boosted!");
    self.purchaseConfirmButton = ui::ButtonManager::DestroyAndPool(self.purchaseConfirmButton);
    self.refreshDisplay();
    if (self.gemCountText) self.gemCountText->SetText(gemText(self.gemBoost));
    self.updateButtonInteractability();
}

void BoostMenu::clickBack() {
    shell::MenuManager::ShowMenu("START");
}

// Does nothing unless the menu is showing, so a repeated call cannot start a second pooling
// routine.
void BoostMenu::Hide() {
    if (!instance || !instance->showing_) return;
    BoostMenu& self = *instance;
    self.showing_ = false;
    if (self.leftDrawer) self.leftDrawer->Close();
    ui::CameraManager::FadeOutScreen();
    for (Row& row : self.rows) {
        // Outlines go off while the row still points at its widgets; after pooling they may serve
        // elsewhere.
        dropOutline(row.icon);
        dropOutline(row.countText);
        row.icon = ui::ImageManager::DestroyAndPool(row.icon);
        row.countText = ui::TextManager::DestroyAndPool(row.countText);
        row.upButton = ui::ButtonManager::DestroyAndPool(row.upButton);
        row.downButton = ui::ButtonManager::DestroyAndPool(row.downButton);
    }
    self.gemSlider = ui::SliderManager::DestroyAndPool(self.gemSlider);
    self.gemCountText = ui::TextManager::DestroyAndPool(self.gemCountText);
    self.purchaseConfirmText = ui::TextManager::DestroyAndPool(self.purchaseConfirmText);
    self.purchaseConfirmButton = ui::ButtonManager::DestroyAndPool(self.purchaseConfirmButton);
    // The handle is kept so that Show can tell that the slide is unfinished and cancel the wait.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

// Waits as long as a drawer takes to move by default, so the drawer and its button stay in view
// until they are off screen.
engine::Routine BoostMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void BoostMenu::poolWidgets() {
    backButton = ui::ButtonManager::DestroyAndPool(backButton);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

} // namespace economy

// The five element buttons that frame the garden and the conversion, with their meters of the
// lifetime totals against the next achievement target.
#include "economy/AmountText.h"
#include "economy/CurrencyManager.h"

#include "engine/Store.h"
#include "engine/UiImage.h"
#include "engine/UiOutline.h"
#include "menus/AchievementTargets.h"
#include "puzzle/GameTextColors.h"
#include "puzzle/ScoreText.h"
#include "shell/MainManager.h"

#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "ui/ButtonManager.h"
#include "ui/Drawer.h"
#include "ui/DrawerManager.h"
#include "ui/Meter.h"
#include "ui/MeterManager.h"
#include "ui/ScreenLayout.h"
#include <algorithm>

#include <array>

namespace economy {

using engine::Store;

namespace {

// One element's button, icon and meter, on the right ("MR") or left ("ML") side.
struct ElementRow {
    // Also the stem of the lifetime total's key: "air" is read from the store as "air_t".
    std::string_view element; // its amount key
    // The label is looked up by this key after creation, so creation and every later text update
    // must use the same one.
    std::string_view buttonKey;
    std::string_view meterKey;
    std::string_view icon;
    std::string_view screen; // its care screen
    // Decides whether the button can be pressed, together with HasScreen, and on its own whether
    // lockedHint is appended.
    std::string_view unlockKey;
    std::string_view ladder;     // its achievement ladder
    std::string_view lockedHint; // what unlocks the screen
    bool right;
    // Height of the button; its meter sits kMeterDrop lower, so a row at 50 has its meter at 20.
    float y;
};

// The row order must match kVoid to kEarth and the buttons, meters and actions arrays in
// showElementButtons, because one index runs through all of them.
constexpr std::array<ElementRow, 5> kRows{{
    {"void", "voidCurrencyButton", "voidCurrencyMeter", "void_icon", "VOID", "VOID_MENU", "VO", " / 100",
     true, 150},
    {"air", "airCurrencyButton", "airCurrencyMeter", "air_icon", "AIR", "AIR_MENU", "AO", " / 100", true, 50},
    {"fire", "fireCurrencyButton", "fireCurrencyMeter", "fire_icon", "FIRE", "FIRE_MENU", "FO", " / 200",
     false, 50},
    {"water", "waterCurrencyButton", "waterCurrencyMeter", "water_icon", "WATER", "WATER_MENU", "WO",
     " / 200", true, -50},
    {"earth", "earthCurrencyButton", "earthCurrencyMeter", "earth_icon", "EARTH", "EARTH_MENU", "EO",
     " / 100", false, -50},
}};
// Positions in kRows. Reordering the table without changing these would give the rows wrong
// colours and write amounts under the wrong button keys.
constexpr std::size_t kVoid = 0, kAir = 1, kFire = 2, kWater = 3, kEarth = 4;

constexpr float kButtonWidth = 250, kButtonHeight = 70, kButtonInset = 25;
constexpr int kButtonFontSize = 30;
constexpr float kIconSize = 70, kIconInset = 10;
// The meter sits just inside the button's lower edge, clear of its rounded ends.
constexpr float kMeterWidth = 150, kMeterHeight = 10, kMeterInset = 100, kMeterDrop = 24;
constexpr float kIconOutlineWidth = 1.25f;
// Upright: one column from under the score and counters down, air first and void last.
constexpr float kUprightTopRowY = 140, kUprightRowStep = 75;
constexpr std::array<int, 5> kUprightOrder{4, 0, 1, 2, 3}; // by row: void, air, fire, water, earth
constexpr float kUprightMeterShift = (kButtonWidth - kMeterWidth) / 2 - kButtonInset;

// The default branch serves kEarth and would also take an index beyond the table.
engine::Color elementColor(std::size_t row) {
    switch (row) {
    case kVoid:
        return shell::MainManager::VoidColor;
    case kAir:
        return shell::MainManager::AirColor;
    case kFire:
        return shell::MainManager::FireColor;
    case kWater:
        return shell::MainManager::WaterColor;
    default:
        return shell::MainManager::EarthColor;
    }
}

void openToCareScreen(std::string_view screen) {
    // During a game a tap on an element button is ignored, so it cannot switch the screen away.
    if (shell::MenuManager::GetCurrentMenu() == "GAME") return;
    shell::MenuManager::ShowMenu(screen);
}

void setButtonText(engine::UiButton* button, std::string_view buttonKey, Amount amount) {
    if (!button) return;
    if (engine::UiText* label = ui::ButtonManager::GetButtonText(buttonKey)) ShowAmount(*label, amount);
}

} // namespace

// The five click handlers take no arguments so that they fit the plain function pointers of the
// actions array in showElementButtons.
void CurrencyManager::clickVoidMenu() {
    openToCareScreen("VOID");
}
void CurrencyManager::clickWindMenu() {
    openToCareScreen("AIR");
}
void CurrencyManager::clickFireMenu() {
    openToCareScreen("FIRE");
}
void CurrencyManager::clickWaterMenu() {
    openToCareScreen("WATER");
}
void CurrencyManager::clickEarthMenu() {
    openToCareScreen("EARTH");
}

void CurrencyManager::showElementButtons() {
    using ui::ButtonManager;
    engine::UiButton** buttons[] = {&voidMenuButton, &airMenuButton, &fireMenuButton, &waterMenuButton,
                                    &earthMenuButton};
    ui::Meter** meters[] = {&voidMeter, &airMeter, &fireMeter, &waterMeter, &earthMeter};
    void (*actions[])() = {clickVoidMenu, clickWindMenu, clickFireMenu, clickWaterMenu, clickEarthMenu};
    const bool upright = ui::CurrentOrientation() == ui::Orientation::Portrait;
    for (std::size_t k = 0; k < kRows.size(); ++k) {
        const ElementRow& row = kRows[k];
        // The void button only once the player has void.
        if (k == kVoid && Store::GetLong("void") <= 0) continue;
        const std::string_view iconSide = row.right ? "MR" : "ML";
        // Upright, the two columns would lie on each other: one column in the middle instead.
        const std::string_view side = upright ? "CENTER" : iconSide;
        const float x = upright ? 0 : row.right ? -kButtonInset : kButtonInset;
        const float y =
            upright ? kUprightTopRowY - kUprightRowStep * static_cast<float>(kUprightOrder[k]) : row.y;
        // A care screen that is not part of the game yet keeps its button from being pressed.
        const bool usable =
            shell::UnlockManager::IsUnlocked(row.unlockKey) && shell::MenuManager::HasScreen(row.screen);
        *buttons[k] = ButtonManager::CreateButton(row.buttonKey, "", x, y, kButtonWidth, kButtonHeight,
                                                  "ROUNDED", kButtonFontSize, side, usable, actions[k]);
        engine::UiImage* icon =
            ButtonManager::AddImageToButton(row.buttonKey, row.icon, row.right ? -kIconInset : kIconInset, 0,
                                            kIconSize, kIconSize, iconSide, elementColor(k));
        // Water and earth are too dark on the button's black: an outline that stands out from the
        // colour, as the counters in a game have (taken off again before the button is pooled).
        if (icon) {
            auto* rim = icon->gameObject().GetComponent<engine::UiOutline>();
            if (!rim) rim = icon->gameObject().AddComponent<engine::UiOutline>();
            rim->effectColor = puzzle::ReadableOutlineFor(elementColor(k));
            rim->effectDistance = {kIconOutlineWidth, kIconOutlineWidth};
            rim->SetEnabled(true);
        }
        // The meter keeps its place inside the button: 25 units from the end without the icon.
        const float meterX = upright     ? (row.right ? -kUprightMeterShift : kUprightMeterShift)
                             : row.right ? -kMeterInset
                                         : kMeterInset;
        *meters[k] = ui::MeterManager::CreateMeter(row.meterKey, meterX, y - kMeterDrop, kMeterWidth,
                                                   kMeterHeight, "DEFAULT", side, elementColor(k));
        const int total = Store::GetInt(std::string(row.element) + "_t");
        const int target = menus::AchievementTargets::GetTarget(row.ladder);
        // A target of 0 shows a full meter.
        (*meters[k])
            ->SlidePercentage(target > 0 ? static_cast<float>(total) / static_cast<float>(target) : 1, 0);
    }

    const engine::Color clear(0, 0, 0, 0);
    using ui::DrawerManager;
    elementDrawerRight = DrawerManager::CreateDrawer("currencyElementsDrawerRight", {0, 0}, 300, 600, clear,
                                                     "UR", "HORIZONTAL");
    elementDrawerLeft = DrawerManager::CreateDrawer("currencyElementsDrawerLeft", {0, 0}, 300, 600, clear,
                                                    "LL", "HORIZONTAL");
    elementDrawerTop =
        DrawerManager::CreateDrawer("currencyElementsDrawerTop", {0, 0}, 700, 200, clear, "UL", "VERTICAL");
    meterDrawerRight =
        DrawerManager::CreateDrawer("currencyMeterDrawerRight", {0, 0}, 300, 600, clear, "UR", "HORIZONTAL");
    meterDrawerLeft =
        DrawerManager::CreateDrawer("currencyMeterDrawerLeft", {0, 0}, 300, 600, clear, "LL", "HORIZONTAL");
    meterDrawerTop =
        DrawerManager::CreateDrawer("currencyMeterDrawerTop", {0, 0}, 700, 200, clear, "UL", "VERTICAL");
    for (ui::Drawer* drawer : {elementDrawerRight, elementDrawerLeft, elementDrawerTop, meterDrawerRight,
                               meterDrawerLeft, meterDrawerTop})
        drawer->ClearChildren();
    elementDrawerRight->AddChild(airMenuButton);
    elementDrawerRight->AddChild(waterMenuButton);
    elementDrawerLeft->AddChild(fireMenuButton);
    elementDrawerLeft->AddChild(earthMenuButton);
    if (voidMenuButton) elementDrawerTop->AddChild(voidMenuButton);
    meterDrawerRight->AddChild(airMeter);
    meterDrawerRight->AddChild(waterMeter);
    meterDrawerLeft->AddChild(fireMeter);
    meterDrawerLeft->AddChild(earthMeter);
    if (voidMeter) meterDrawerTop->AddChild(voidMeter);

    elementButtonsShowing = true;
    updateElementButtons();
    // The hint of what unlocks a locked screen is written once: the next refresh shows the number.
    for (std::size_t k = 0; k < kRows.size(); ++k) {
        if (!*buttons[k] || shell::UnlockManager::IsUnlocked(kRows[k].unlockKey)) continue;
        if (engine::UiText* label = ButtonManager::GetButtonText(kRows[k].buttonKey))
            ShowAmount(*label, Store::GetLong(kRows[k].element), kRows[k].lockedHint);
    }
}

void CurrencyManager::updateElementButtons(int airOffset, int fireOffset, int waterOffset, int earthOffset,
                                           int voidOffset) {
    if (!instance || !instance->elementButtonsShowing) return;
    CurrencyManager& self = *instance;
    // What the player owns here, plus what the transfer has ticked over so far: the server's amounts,
    // which count the winnings, are only written once the transfer is over.
    // Once those amounts are known the count stops at them: winnings of a count cut short are
    // ticked over again, but the server had counted them already.
    const bool known = self.storedCurrencyAmountValid && self.storedAnswer >= self.amountsAnswer;
    auto shown = [known](const char* amountKey, int offset, Amount confirmed) {
        const Amount owned = Store::GetLong(amountKey);
        return known && offset > 0 ? std::max(owned, std::min<Amount>(owned + offset, confirmed))
                                   : owned + offset;
    };
    setButtonText(self.voidMenuButton, kRows[kVoid].buttonKey,
                  shown("void", voidOffset, self.storedVoidAmount));
    setButtonText(self.airMenuButton, kRows[kAir].buttonKey, shown("air", airOffset, self.storedAirAmount));
    setButtonText(self.fireMenuButton, kRows[kFire].buttonKey,
                  shown("fire", fireOffset, self.storedFireAmount));
    setButtonText(self.waterMenuButton, kRows[kWater].buttonKey,
                  shown("water", waterOffset, self.storedWaterAmount));
    setButtonText(self.earthMenuButton, kRows[kEarth].buttonKey,
                  shown("earth", earthOffset, self.storedEarthAmount));
}

void CurrencyManager::SlideInElementButtons() {
    if (!instance) return;
    CurrencyManager& self = *instance;
    // A slide-out still in progress would hide the buttons when its wait ends, even though they
    // had just been opened again. Its routine is therefore stopped and the old set pooled at once,
    // which also lowers elementButtonsShowing so that a new set is built below.
    if (self.buttonsSliding_.IsRunning()) {
        self.StopRoutine(self.buttonsSliding_);
        HideElementButtons();
    }
    // This also creates the drawers, so it has to come before elementDrawerRight is used.
    if (!self.elementButtonsShowing) self.showElementButtons();
    // The right drawer stands for all three, since they are opened and closed together.
    if (self.elementDrawerRight->IsOpen()) return;
    self.elementDrawerLeft->Open();
    self.elementDrawerRight->Open();
    self.elementDrawerTop->Open();
}

// Only starts the slide. The buttons, their drawers and elementButtonsShowing stay as they are
// until the routine has waited out the move.
void CurrencyManager::SlideOutElementButtons() {
    if (!instance || !instance->elementButtonsShowing) return;
    CurrencyManager& self = *instance;
    for (ui::Drawer* drawer : {self.elementDrawerLeft, self.elementDrawerRight, self.elementDrawerTop})
        if (drawer) drawer->Close();
    // A repeated call during the slide keeps the first wait, so there is only one pending hide.
    if (!self.buttonsSliding_.IsRunning())
        self.buttonsSliding_ = self.StartRoutine(self.hideButtonsAfterSlide());
}

// Waits for the drawers' default move time so that the buttons are not pooled in mid-slide. Amount
// updates still reach the labels during the wait.
engine::Routine CurrencyManager::hideButtonsAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    HideElementButtons();
}

void CurrencyManager::SlideInElementMeters() {
    if (!instance) return;
    CurrencyManager& self = *instance;
    if (self.metersSliding_.IsRunning()) {
        self.StopRoutine(self.metersSliding_);
        self.hideElementMeters();
    }
    // The meters are made with the buttons.
    if (!self.meterDrawerLeft || self.meterDrawerLeft->IsOpen()) return;
    self.meterDrawerLeft->Open();
    self.meterDrawerRight->Open();
    self.meterDrawerTop->Open();
}

void CurrencyManager::SlideOutElementMeters() {
    // The left drawer speaks for all three, as they are created and pooled together. If it is
    // missing or already closed the call ends here, so the loop below needs no null test.
    if (!instance || !instance->meterDrawerLeft || !instance->meterDrawerLeft->IsOpen()) return;
    CurrencyManager& self = *instance;
    for (ui::Drawer* drawer : {self.meterDrawerLeft, self.meterDrawerRight, self.meterDrawerTop})
        drawer->Close();
    if (!self.metersSliding_.IsRunning())
        self.metersSliding_ = self.StartRoutine(self.poolMetersAfterSlide());
}

// Pools the meters and their drawers only; the buttons remain in place and keep their flag.
engine::Routine CurrencyManager::poolMetersAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    hideElementMeters();
}

void CurrencyManager::HideElementButtons() {
    if (!instance) return;
    CurrencyManager& self = *instance;
    if (self.buttonsSliding_.IsRunning()) self.StopRoutine(self.buttonsSliding_);
    for (engine::UiButton** button : {&self.voidMenuButton, &self.airMenuButton, &self.fireMenuButton,
                                      &self.waterMenuButton, &self.earthMenuButton}) {
        if (*button)
            if (engine::Transform* icon =
                    (*button)->transform().Find((*button)->gameObject().name() + "Image"))
                if (auto* rim = icon->gameObject().GetComponent<engine::UiOutline>()) rim->SetEnabled(false);
        *button = ui::ButtonManager::DestroyAndPool(*button);
    }
    for (ui::Drawer** drawer : {&self.elementDrawerRight, &self.elementDrawerLeft, &self.elementDrawerTop})
        *drawer = ui::DrawerManager::DestroyAndPool(*drawer);
    self.hideElementMeters();
    self.elementButtonsShowing = false;
}

// Reached at the end of a meter slide, from a slide-in that interrupts one, and from
// HideElementButtons. Stopping the routine first keeps an old wait from pooling the meters of a
// later showing.
void CurrencyManager::hideElementMeters() {
    if (metersSliding_.IsRunning()) StopRoutine(metersSliding_);
    for (ui::Meter** meter : {&voidMeter, &airMeter, &fireMeter, &waterMeter, &earthMeter})
        *meter = ui::MeterManager::DestroyAndPool(*meter);
    for (ui::Drawer** drawer : {&meterDrawerRight, &meterDrawerLeft, &meterDrawerTop})
        *drawer = ui::DrawerManager::DestroyAndPool(*drawer);
}

} // namespace economy

/*
 * Builds a text panel with a back button in a drawer that slides open beside the zoomed-out plant.
 * Show creates the widgets, opens the drawer and fills the text from the store; Hide closes the
 * drawer and leaves a routine to pool the widgets after the slide. The widget pointers are static,
 * while the routine and the showing flag belong to the instance, so Show has to settle a hide
 * still under way before it makes new widgets.
 */
#include "garden/FlowerDetailMenu.h"

#include "engine/DeviceClock.h"
#include "engine/Store.h"
#include "garden/GardenLayout.h"
#include "garden/GardenManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/DrawerManager.h"
#include "ui/TextManager.h"

#include <cmath>
#include <sstream>

namespace garden {

using engine::Store;

namespace {

// A number as text in its shortest form.
std::string numberText(double value) {
    // The default stream format keeps six significant digits and drops trailing zeros: 12.50 gives
    // 12.5, and 1234567 gives 1.23457e+06.
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::string FlowerDetailMenu::DetailText(const std::string& state, long long ageSeconds,
                                         const engine::Json& flowerData) {
    // Each unit is divided out of what the larger one leaves: 93784 seconds are 1 day, the
    // remaining 7384 hold 2 hours, and 93784 % 3600 = 184 holds 3 minutes, giving "1d 2h 3m". Zero
    // days or hours are left out, but minutes stay, so a new plant reads "0m".
    const long long days = ageSeconds / 86400, hours = ageSeconds % 86400 / 3600,
                    minutes = ageSeconds % 3600 / 60;
    std::string age;
    if (days > 0) age += std::to_string(days) + "d ";
    if (hours > 0) age += std::to_string(hours) + "h ";
    age += std::to_string(minutes) + "m";
    return "State: " + state + "\n\nAge: " + age + "\nSize: " + numberText(flowerData["size"].AsNumber()) +
           "\nBushiness: " +
           std::to_string(static_cast<long long>(std::floor(flowerData["bushiness"].AsNumber())));
}

void FlowerDetailMenu::Awake() {
    instance = this;
}

void FlowerDetailMenu::OnDestroy() {
    // A newer instance may have taken over in Awake; the old one must not clear the shared
    // pointers under it.
    if (instance != this) return;
    instance = nullptr;
    closeButton = nullptr;
    flowerDetailText = nullptr;
    leftDrawer = nullptr;
}

void FlowerDetailMenu::Show() {
    if (!instance) return;
    FlowerDetailMenu& self = *instance;
    // The waiting routine pools whatever the static pointers hold when it wakes, which would be
    // the new widgets. It is stopped here and the old widgets are pooled at once.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    closeButton = ui::ButtonManager::CreateButton("flowerDetailMenuClose", "BACK", 25, -25, 200, 80,
                                                  "BACK_BUTTON", 24, "UL", true, clickBack);
    flowerDetailText =
        ui::TextManager::CreateText("flowerDetailText", {25, -125}, {GardenLayout::BesideThePlant(400), 500},
                                    engine::TextAlignment::UpperLeft, "UL", 30, true);
    leftDrawer = ui::DrawerManager::CreateDrawer("flowerDetailLeftDrawer", {0, 0}, 150, 620, {0, 0, 0, 0},
                                                 "LL", "HORIZONTAL");
    leftDrawer->AddChild(closeButton);
    leftDrawer->AddChild(flowerDetailText);
    leftDrawer->Open();
    updateDetailText();
    GardenManager::ZoomOut(0.15f);
    self.showing_ = true;
}

void FlowerDetailMenu::updateDetailText() {
    if (!flowerDetailText) return;
    // Seconds since the load are added to the stored age: 100 stored and 5.9 elapsed give 105. A
    // device clock that was set back counts as no time passed, so the plant never gets younger
    // than its stored age.
    const double since = std::max(0.0, engine::DeviceClock::Now() - GardenManager::FlowerLoadTime());
    const long long age = Store::GetInt("flower_age") + static_cast<long long>(since);
    flowerDetailText->SetText(DetailText(Store::GetString("flower_state"), age,
                                         engine::Json::Parse(Store::GetString("flower_data"))));
}

void FlowerDetailMenu::Hide() {
    // A repeated Hide stops here, so one closing starts one routine.
    if (!instance || !instance->showing_) return;
    instance->showing_ = false;
    if (leftDrawer) leftDrawer->Close();
    instance->hiding_ = instance->StartRoutine(instance->poolAfterSlide());
}

engine::Routine FlowerDetailMenu::poolAfterSlide() {
    // Waits out the drawer's slide; pooling sooner would take the widgets away while they are
    // still moving.
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void FlowerDetailMenu::poolWidgets() {
    closeButton = ui::ButtonManager::DestroyAndPool(closeButton);
    flowerDetailText = ui::TextManager::DestroyAndPool(flowerDetailText);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
}

void FlowerDetailMenu::clickBack() {
    shell::MenuManager::ShowMenu("FLOWER");
}

} // namespace garden

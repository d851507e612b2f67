/*
 * Runs the main flower screen: buttons that depend on the stored flower state, and the pump that
 * waters the plant. Holding the pump takes water from the store unit by unit; each unit travels to
 * the spout, falls and lands, and the end of the hold reports the total to the server once per
 * visit. Until that report is answered, spent_ remembers what was taken, so that the stored water
 * can be corrected when other answers arrive or the report is refused. Show resets these counters,
 * and Hide ends a running pour before the drawers slide out and their widgets are pooled.
 */
#include "garden/FlowerMenu.h"

#include "economy/CurrencyManager.h"
#include "economy/ElementTrailManager.h"
#include "engine/Log.h"
#include "engine/ParticlePreset.h"
#include "engine/RichText.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "garden/GardenManager.h"
#include "garden/GardenRequests.h"
#include "garden/PlantingNeeds.h"
#include "online/ServerManager.h"
#include "puzzle/ButtonHold.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "shell/UnlockRules.h"
#include "themes/AudioManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/MeterManager.h"
#include "ui/TextManager.h"

#include <algorithm>
#include <cmath>

namespace garden {

using engine::Store;
using ui::ButtonManager;

namespace {

const engine::Color kDimmed{1, 1, 1, 0.5f};
const engine::Color kFlowerIconTint{0.67f, 1, 0.5f, 1};
constexpr engine::Vec3 kTrailStart{10, 5, 0};
constexpr engine::Vec3 kSpoutPosition{2.5f, 14, 0};
// Particles emitted for one unit of water; it affects the look only, not the amount counted.
constexpr int kDropsPerUnit = 5;

// Every element level a garden needs is there; only the coins may be missing.
bool elementsOpenPlanting() {
    return Store::GetInt("air_level") > 0 && Store::GetInt("fire_level") > 0 &&
           Store::GetInt("water_level") > 0 && Store::GetInt("earth_level") > 0;
}

// When this is false Show builds no pump, meter or detail button, which is why the watering code
// tests those pointers before using them.
bool hasGardenTools() {
    return Store::GetInt("water_level") > 0 && Store::GetInt("earth_level") > 0 &&
           Store::GetString("flower_state") != "UNPLANTED";
}

} // namespace

void FlowerMenu::Awake() {
    instance = this;
}

void FlowerMenu::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    closeButton = harvestButton = plantNewSeedButton = discardSeedButton = plantParentSeedButton = nullptr;
    yesButton = noButton = beeButton = flowerDetailButton = waterButton = nullptr;
    discardWarningText = plantingNeedsText = nullptr;
    flowerDetailButtonIcon = waterButtonIcon = beeButtonIcon = nullptr;
    soilMoistureMeter = nullptr;
    leftDrawer = bottomDrawer = nullptr;
    waterParticle = nullptr;
}

void FlowerMenu::Show() {
    if (!instance) return;
    FlowerMenu& self = *instance;
    // The last Hide may still be waiting to pool its widgets. Left running, that routine would
    // pool the ones created below, so it is stopped and its work is done at once.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    ui::CameraManager::SetScreen("FLOWER");
    GardenManager::ShowGarden();
    GardenManager::ZoomIn(0.15f);
    economy::CurrencyManager::SlideInElementButtons();
    economy::CurrencyManager::SlideOutElementMeters();
    if (Store::GetInt("air_level") > 0) themes::AudioManager::PlayMenuAudio();

    closeButton = ButtonManager::CreateButton("flowerMenuClose", "MAIN MENU", 25, -25, 200, 80, "BACK_BUTTON",
                                              24, "UL", true, clickBack);
    const engine::Color clear(0, 0, 0, 0);
    leftDrawer =
        ui::DrawerManager::CreateDrawer("flowerMenuLeftDrawer", {0, 0}, 150, 620, clear, "LL", "HORIZONTAL");
    bottomDrawer =
        ui::DrawerManager::CreateDrawer("flowerMenuBottomDrawer", {0, 0}, 350, 250, clear, "LR", "VERTICAL");
    // As a child of the drawer the button slides in and out with it.
    leftDrawer->AddChild(closeButton);
    // A visit starts with nothing in flight, nothing spent and no report sent. This has to precede
    // buildTools, whose meter adds waterAdded to the stored moisture.
    self.dropCount_ = 0;
    self.spent_ = 0;
    self.saved_ = false;
    self.reportNumber_ = 0;
    waterInAir = waterAdded = waterTick = 0;
    waterIsStreaming = false;
    if (hasGardenTools()) self.buildTools();
    leftDrawer->Open();
    bottomDrawer->Open();
    showDiscardConfirm = false;
    self.showing_ = true;
    showFlowerButtons();
}

void FlowerMenu::buildTools() {
    // The spout is made once and then reused, as poolWidgets only deactivates it. If it could not
    // be made, watering still counts and just shows no particles.
    if (!waterParticle) createWaterSpout();
    if (waterParticle) waterParticle->gameObject().SetActive(true);
    // The same lifetime is given to the particles, so a unit counts as landed when its particles
    // expire.
    waterLifetime = kDropLifetime;

    if (Store::GetString("flower_state") == "FLOWER") {
        beeButton = ButtonManager::CreateButton("beeButton", "", -175, -120, 100, 70, "ROUNDED", 24, "MR",
                                                true, clickBee);
        beeButtonIcon = ButtonManager::AddImageToButton("beeButton", "bee_icon", 0, -10, 50, 50, "UC",
                                                        shell::MainManager::AirColor);
        bottomDrawer->AddChild(beeButton);
    }
    flowerDetailButton = ButtonManager::CreateButton("flowerDetailButton", "", 25, -120, 100, 70, "ROUNDED",
                                                     24, "ML", true, showFlowerDetail);
    flowerDetailButtonIcon = ButtonManager::AddImageToButton("flowerDetailButton", "flower_icon", 0, -10, 50,
                                                             50, "UC", kFlowerIconTint);
    waterButton = ButtonManager::CreateButton("waterButton", "", -25, -120, 100, 70, "ROUNDED", 24, "MR",
                                              true, clickWater);
    waterButtonIcon = ButtonManager::AddImageToButton("waterButton", "water_pump_icon", 0, -10, 50, 50, "UC",
                                                      shell::MainManager::WaterColor);
    // The pump starts enabled only if the soil has room: at 80 of 100 it works, at 100 of 100 it
    // is greyed.
    setPumpEnabled(Store::GetInt("soil_moisture") < Store::GetInt("max_soil_moisture"));
    // The pump's button object is pooled with it; its hold part stays there for the next visit.
    hold_ = waterButton->gameObject().GetComponent<puzzle::ButtonHold>();
    if (!hold_) hold_ = waterButton->gameObject().AddComponent<puzzle::ButtonHold>();
    // poolWidgets disabled the hold part and cleared its actions, so a reused one needs all three
    // calls again.
    hold_->SetEnabled(true);
    hold_->UpdateHoldAction(SpawnWaterTrail);
    hold_->UpdateStopAction(StopWaterTrail);

    soilMoistureMeter = ui::MeterManager::CreateMeter("soilMoistureMeter", 0, -200, 300, 30, "DEFAULT",
                                                      "CENTER", shell::MainManager::WaterColor);
    // A move time of 0 sets the level immediately instead of sliding up from whatever the meter
    // showed before.
    updateSoilMoistureMeter(0);
    bottomDrawer->AddChild(flowerDetailButton);
    bottomDrawer->AddChild(waterButton);
    bottomDrawer->AddChild(soilMoistureMeter);
}

void FlowerMenu::createWaterSpout() {
    waterParticle = engine::ParticlePreset::Instantiate("Particles/Water");
    if (!waterParticle) {
        engine::Log("ERROR: the water spout could not be made");
        return;
    }
    engine::GameObject& spout = waterParticle->gameObject();
    spout.SetName("WaterSpout");
    spout.transform().SetPosition({-1000, -970, 0});
    spout.transform().SetPosition(kSpoutPosition);
    spout.SetLayerRecursively(ui::CameraManager::EffectsLayer);
    waterParticle->startSize = 0.5f;
    waterParticle->startSpeed = 5;
    waterParticle->gravityModifier = 3;
    waterParticle->startLifetime = kDropLifetime;
}

// Greys the icon and the label along with the button. A server answer can call this when no pump
// is on screen, so a missing button is simply ignored.
void FlowerMenu::setPumpEnabled(bool enabled) {
    if (!waterButton) return;
    ButtonManager::SetInteractable("waterButton", enabled);
    if (waterButtonIcon) waterButtonIcon->color = enabled ? shell::MainManager::WaterColor : kDimmed;
    if (engine::UiText* label = ButtonManager::GetButtonText("waterButton"))
        if (waterButtonIcon) label->color = waterButtonIcon->color;
}

// The level is the stored moisture plus the units landed in this visit, as a share of the
// capacity: 30 stored and 6 landed of 120 give 0.3. A capacity of 0 gives an empty meter instead
// of a division by zero, and the result is held between 0 and 1.
void FlowerMenu::updateSoilMoistureMeter(float moveTime) {
    if (!soilMoistureMeter) return;
    const int capacity = Store::GetInt("max_soil_moisture");
    const float target =
        capacity > 0
            ? std::clamp(static_cast<float>(Store::GetInt("soil_moisture") + waterAdded) / capacity, 0.f, 1.f)
            : 0.f;
    if (moveTime <= 0) {
        soilMoistureMeter->SetPercentage(target);
        return;
    }
    // The slide takes a speed, so the distance is divided by the time: from 0.2 to 0.5 in 1 second
    // is 0.3 per second. The absolute value keeps the speed positive when the level drops.
    soilMoistureMeter->SlidePercentage(target, std::abs(target - soilMoistureMeter->percentage()) / moveTime);
}

void FlowerMenu::Hide() {
    if (!instance || !instance->showing_) return;
    FlowerMenu& self = *instance;
    // Leaving while the pump is held ends the hold as letting go does: the sound fades and what
    // was poured is reported.
    if (waterIsStreaming || (self.spent_ > 0 && !self.saved_)) {
        waterIsStreaming = false;
        StopWaterTrail();
    }
    self.showing_ = false;
    if (leftDrawer) leftDrawer->Close();
    if (bottomDrawer) bottomDrawer->Close();
    // The state buttons are not in a drawer, so they go at once, while the drawers' contents stay
    // until the slide has ended.
    hideFlowerButtons();
    economy::CurrencyManager::SlideOutElementButtons();
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

// Waits for the drawers' default move time, so the widgets are not pooled while still sliding out.
// Show can cancel this wait and pool them itself.
engine::Routine FlowerMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void FlowerMenu::poolWidgets() {
    // The hold part stays on the pooled button object, so its actions are cleared and it is
    // disabled; otherwise it could still call the pump code from there.
    if (hold_) {
        hold_->UpdateHoldAction(nullptr);
        hold_->UpdateStopAction(nullptr);
        hold_->SetEnabled(false);
        hold_ = nullptr;
    }
    for (engine::UiButton** button : {&closeButton, &waterButton, &flowerDetailButton, &beeButton})
        *button = ButtonManager::DestroyAndPool(*button);
    waterButtonIcon = flowerDetailButtonIcon = beeButtonIcon = nullptr; // pooled with their buttons
    soilMoistureMeter = ui::MeterManager::DestroyAndPool(soilMoistureMeter);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
    bottomDrawer = ui::DrawerManager::DestroyAndPool(bottomDrawer);
    if (waterParticle) waterParticle->gameObject().SetActive(false);
}

// --- State buttons

bool FlowerMenu::canPlantSeed() {
    const std::string state = Store::GetString("flower_state");
    return state == "UNPLANTED" || state == "SEED";
}

// Creates the buttons of the stored state; states other than these three get none. It does not
// remove earlier buttons, so callers that switch views run hideFlowerButtons first.
void FlowerMenu::showFlowerButtons() {
    const std::string state = Store::GetString("flower_state");
    if (state == "MATURE") {
        harvestButton = ButtonManager::CreateButton("harvestFruit", "HARVEST", 0, -150, 200, 60, "ROUNDED",
                                                    24, "CENTER", true, showHarvestMenu);
    } else if (state == "SEED") {
        discardSeedButton =
            ButtonManager::CreateButton("discardSeedButton", "DISCARD\nSEED", 0, 60, 240, 100, "MEDIUM", 30,
                                        "CENTER", true, [] { clickDiscardConfirm(true); });
        // The name is escaped so that markup characters in it appear as text instead of changing
        // the label.
        plantParentSeedButton = ButtonManager::CreateButton(
            "plantParentSeed", "REPLANT\n" + engine::EscapeRichText(Store::GetString("flower_name")), 0, -60,
            240, 100, "MEDIUM", 30, "CENTER", true, showNameSeed);
    } else if (state == "UNPLANTED") {
        // Offered once the player can pay; short of the coins it stays greyed, and the needs
        // below it say what a seed costs.
        if (shell::UnlockManager::IsUnlocked("PLANT_NEW_SEED") || elementsOpenPlanting()) {
            plantNewSeedButton = ButtonManager::CreateButton(
                "plantNewSeed", "PLANT SEED\n" + std::to_string(kSeedPrice) + " COINS", 0, 60, 240, 100,
                "MEDIUM", 30, "CENTER", true, showNameSeed);
            ButtonManager::SetInteractable("plantNewSeed",
                                           shell::UnlockManager::IsUnlocked("PLANT_NEW_SEED"));
        }
        showPlantingNeeds();
    }
}

void FlowerMenu::showPlantingNeeds() {
    const std::string needs = PlantingNeeds(StoredPlantingState());
    // With nothing left to ask for, no text widget is made and plantingNeedsText keeps its value.
    if (needs.empty()) return;
    // Low on the ground, under the element buttons and the seed button; a narrow screen wraps it.
    plantingNeedsText = ui::TextManager::CreateText("plantingNeedsText", {0, 15}, {760, 195},
                                                    engine::TextAlignment::MiddleCenter, "LC", 24, true);
    ui::TextManager::FitToScreenWidth(plantingNeedsText, 760, 30);
    plantingNeedsText->SetText(needs);
}

// Clears both the state buttons and the discard question, so it serves whichever of the two is up.
// The loop goes over the addresses of the statics so that each one receives the result of pooling
// its button.
void FlowerMenu::hideFlowerButtons() {
    for (engine::UiButton** button : {&harvestButton, &discardSeedButton, &plantParentSeedButton,
                                      &plantNewSeedButton, &yesButton, &noButton})
        *button = ButtonManager::DestroyAndPool(*button);
    discardWarningText = ui::TextManager::DestroyAndPool(discardWarningText);
    plantingNeedsText = ui::TextManager::DestroyAndPool(plantingNeedsText);
}

// With true the question replaces the state buttons. With false it is only taken away: bringing
// the state buttons back is left to the caller, as clickNo does.
void FlowerMenu::clickDiscardConfirm(bool shouldShow) {
    showDiscardConfirm = shouldShow;
    hideFlowerButtons();
    // The question takes the middle of the screen; on narrow screens the element buttons at the
    // sides would reach under it.
    if (!shouldShow) {
        if (IsShowing()) economy::CurrencyManager::SlideInElementButtons();
        return;
    }
    economy::CurrencyManager::SlideOutElementButtons();
    discardWarningText = ui::TextManager::CreateText("discardSeedWarningText", {0, 100}, {600, 80},
                                                     engine::TextAlignment::LowerCenter, "CENTER", 36, true);
    discardWarningText->SetText("Discard " + engine::EscapeRichText(Store::GetString("flower_name")) +
                                "?\nYou cannot undo this!");
    yesButton = ButtonManager::CreateButton("discardSeedYesButton", "YES", -100, 0, 180, 80, "DEFAULT", 24,
                                            "CENTER", true, clickYes);
    noButton = ButtonManager::CreateButton("discardSeedNoButton", "NO", 100, 0, 180, 80, "DEFAULT", 24,
                                           "CENTER", true, clickNo);
}

void FlowerMenu::clickYes() {
    doUproot();
}

void FlowerMenu::clickNo() {
    clickDiscardConfirm(false);
    showFlowerButtons();
}

void FlowerMenu::doUproot() {
    if (!instance) return;
    if (discardWarningText)
        discardWarningText->SetText("Discarding " + engine::EscapeRichText(Store::GetString("flower_name")));
    // Both buttons go before the request is sent, so the question cannot be answered a second time
    // while the warning text shows the progress.
    yesButton = ButtonManager::DestroyAndPool(yesButton);
    noButton = ButtonManager::DestroyAndPool(noButton);
    GardenRequests::Post(*instance, "block_game_profiles/uproot_flower", {}, uprootCallback, "Discarded");
}

void FlowerMenu::uprootCallback(const std::string& text, const std::string& error) {
    if (error.empty()) {
        if (GardenManager::SetFlowerVarsFromString(text)) {
            GardenManager::ReloadFlower();
            GardenRequests::Tell("Discarded");
        }
    } else {
        engine::Log("ERROR DISCARDING SEED: " + error);
        GardenRequests::TellRefusal(text, error);
    }
    // Success and failure both end here, and the buttons are rebuilt from the stored state: a
    // refused request leaves the seed and so brings its buttons back.
    showDiscardConfirm = false;
    hideFlowerButtons();
    // The answer may come after the player left: the buttons belong to this screen only.
    if (!IsShowing()) return;
    economy::CurrencyManager::SlideInElementButtons();
    showFlowerButtons();
}

// --- Navigation

void FlowerMenu::clickBack() {
    shell::MenuManager::ShowMenu("START");
}
void FlowerMenu::clickBee() {
    shell::MenuManager::ShowMenu("BEE");
}
void FlowerMenu::showFlowerDetail() {
    shell::MenuManager::ShowMenu("FLOWER_DETAIL");
}
void FlowerMenu::showHarvestMenu() {
    shell::MenuManager::ShowMenu("HARVEST");
}
void FlowerMenu::showNameSeed() {
    shell::MenuManager::ShowMenu("PLANT_SEED");
}

// --- Watering

int FlowerMenu::PouredCount() {
    return instance ? instance->dropCount_ + waterAdded : 0;
}

// The pump's hold action, run repeatedly while the button is held. A greyed pump pours nothing,
// even if the finger is still down.
void FlowerMenu::SpawnWaterTrail() {
    if (!instance || !waterButton || !waterButton->interactable()) return;
    FlowerMenu& self = *instance;
    // Stored moisture does not include this visit's pour, so the poured units are compared with
    // the room: at 90 of 100 the pump stops after 10.
    const int room = Store::GetInt("max_soil_moisture") - Store::GetInt("soil_moisture");
    // The pump pours what the soil can take and what the player owns.
    const bool canPour = PouredCount() < room && Store::GetLong("water") > 0;
    if (!canPour) {
        if (waterIsStreaming) {
            // Cleared before the stop, so further calls during the same hold do not stop the sound
            // and report again.
            waterIsStreaming = false;
            StopWaterTrail();
        }
        return;
    }
    waterIsStreaming = true;
    // Pouring is paced by calls: the tick wraps at kFramesPerWaterUnit, and a unit leaves only
    // when it stands at 1.
    waterTick = (waterTick + 1) % kFramesPerWaterUnit;
    // At kMaxDrops units in flight no water is taken and no drop is stored, until a landing frees
    // a place.
    if (waterTick == 1 && self.dropCount_ < kMaxDrops) {
        ++self.spent_;
        // The stored water drops as the unit leaves, long before the server hears of it; spent_
        // keeps the sum so it can be given back or taken off again.
        economy::CurrencyManager::UpdateWaterAmount(Store::GetLong("water") - 1);
        economy::ElementTrailManager::SpawnElementTrail("water", 1, kTrailStart, kSpoutPosition, kTrailTime,
                                                        false);
        self.drops_[static_cast<std::size_t>(self.dropCount_++)] = Drop{};
    }
    themes::AudioManager::PlayWaterLoop(true);
}

void FlowerMenu::StopWaterTrail() {
    themes::AudioManager::PlayWaterLoop(false);
    saveWaterPlant();
}

void FlowerMenu::Update() {
    if (dropCount_ > 0) moveDrops(engine::Time::deltaTime());
}

// Ages each unit through two stages: it reaches the spout at kTrailTime and lands waterLifetime
// later. Units still under way are moved to the front of the array in the same pass, which is
// possible because kept never exceeds i, and their order is preserved.
void FlowerMenu::moveDrops(float deltaTime) {
    int kept = 0;
    for (int i = 0; i < dropCount_; ++i) {
        Drop drop = drops_[static_cast<std::size_t>(i)];
        drop.age += deltaTime;
        // The falling flag makes this happen once per unit, so each AddEffect is matched by one
        // RemoveEffect on landing. After a very long frame a unit can pass through both stages in
        // a single call.
        if (!drop.falling && drop.age >= kTrailTime) {
            drop.falling = true;
            ui::CameraManager::AddEffect();
            ++waterInAir;
            if (waterParticle) waterParticle->Emit(kDropsPerUnit);
        }
        if (drop.falling && drop.age >= kTrailTime + waterLifetime) {
            ui::CameraManager::RemoveEffect();
            --waterInAir;
            // Units that landed after the report was sent were counted in it.
            if (!saved_) ++waterAdded;
            continue;
        }
        drops_[static_cast<std::size_t>(kept++)] = drop;
    }
    dropCount_ = kept;
}

void FlowerMenu::clickWater() {
    saveWaterPlant();
}

void FlowerMenu::saveWaterPlant() {
    if (!instance) return;
    FlowerMenu& self = *instance;
    // Includes units still in flight, so letting go early reports all the water that was taken,
    // not just what has landed.
    const int count = PouredCount();
    setPumpEnabled(false);
    // A release reaches here twice (the click, then the hold's end a frame later): the water of a
    // visit is reported once, or the server would take it twice.
    if (count <= 0 || self.saved_) return;
    // From here on moveDrops stops adding landed units to waterAdded. Only Show clears the flag,
    // so a visit sends one report.
    self.saved_ = true;
    GardenRequests::Post(self, "block_game_profiles/water_plant", {{"water", std::to_string(count)}},
                         saveWaterPlantCallback, "Saved");
    // Has to follow the post directly, because another request sent in between would have its
    // number noted instead.
    self.reportNumber_ = online::ServerManager::LastRequestNumber();
}

// Takes the unreported pour off the stored water again when an answer brought an amount that does
// not know of it. With 40 stored and 6 spent the store goes to 34. If the report was request 12,
// answer 11 leads to the subtraction while 12 and 13 do not; before a report is sent, or for
// answer 0, it is made whenever something was spent.
void FlowerMenu::KeepPourSpent(std::uint64_t answer) {
    if (!instance || instance->spent_ <= 0) return;
    const FlowerMenu& self = *instance;
    // An answer to the report, or to a later request, counts the pour already.
    if (self.saved_ && answer != 0 && answer >= self.reportNumber_) return;
    economy::CurrencyManager::UpdateWaterAmount(Store::GetLong("water") - self.spent_);
}

void FlowerMenu::saveWaterPlantCallback(const std::string& text, const std::string& error) {
    if (!error.empty()) {
        engine::Log("ERROR UPDATING WATER PLANT: " + error);
        GardenRequests::TellRefusal(text, error);
        // The server took none of it: the water poured in this visit is the player's again
        // (unless a newer answer already showed the server's amount).
        if (instance) {
            // Adding the water back is right only while the store still shows the reduced amount:
            // 34 with 6 spent returns to 40. Once an answer from the report's number onwards has
            // been applied, adding would credit the water twice.
            if (GardenManager::AppliedAnswer() < instance->reportNumber_)
                economy::CurrencyManager::UpdateWaterAmount(Store::GetLong("water") + instance->spent_);
            // Cleared in either case, so KeepPourSpent does not take off water that has already
            // been settled.
            instance->spent_ = 0;
        }
        return;
    }
    if (instance) instance->spent_ = 0; // the answer counts it
    // an answer that cannot be read leaves the garden as it is drawn
    if (!GardenManager::SetFlowerVarsFromString(text)) return;
    GardenManager::ReloadFlower();
    // The stored moisture now contains the pour, so the landed units have to be dropped before the
    // meter is updated, or they would be counted twice.
    waterAdded = 0;
    updateSoilMoistureMeter(1);
    // The pump stays off even if the soil has room left, since this visit's report has been sent;
    // the next Show decides afresh.
    setPumpEnabled(false);
    GardenManager::ZoomIn(0.15f);
}

} // namespace garden

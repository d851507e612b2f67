/*
 * Turns three sliders, a flowering switch and random colour genes into a made-up record and has
 * Flower draw it as if it were a friend's plant. Every control ends in changeSliderValue, which
 * rebuilds the whole record and redraws. Nothing is written to the store, so Hide can bring back
 * the player's own plant by having Flower read the store again. The redraw works only while the
 * menu is showing and its three sliders exist.
 */
#include "garden/FlowerGrowMenu.h"

#include "engine/Random.h"
#include "engine/Store.h"
#include "garden/GardenLayout.h"
#include "garden/GardenManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/SliderManager.h"

#include <algorithm>
#include <cmath>

namespace garden {

using engine::Json;
using engine::Store;
using ui::ButtonManager;

// Four digits are drawn at random until one of the first three is F, so at least one of those is
// at full strength. The fourth does not count: "#A3F0" is accepted, "#12AF" is drawn again. About
// one try in six succeeds, so the loop is short.
std::string FlowerGrowMenu::randomScaledColor() {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char colour[] = "#0000";
    do {
        // The cap at 15 keeps the index inside the digits even if the random value is exactly 1.
        for (int i = 1; i <= 4; ++i)
            colour[i] = kDigits[std::min(15, static_cast<int>(engine::Random::Value() * 16))];
    } while (colour[1] != 'F' && colour[2] != 'F' && colour[3] != 'F');
    return colour;
}

Json FlowerGrowMenu::PreviewRecord(int b, int z, int a, bool flowering, const Json& dna) {
    // A flowering plant is taken as fully grown, at 72, for its size and bushiness; the slider's
    // age then goes into flower_age alone.
    const double age = flowering ? 72 : a;
    const double size = z * age;
    const double bushiness = b * age;
    Json growth = Json::Object();
    if (flowering) {
        // The quotient comes out as b, or 0 if b or z is 0. Fewer than four petals are raised to
        // four, each added one costing a tenth of the brightness. With b = 2 and z = 3, size is
        // 216, bushiness 144 and brightness 1492992; two petals are added, and brightness falls to
        // 1343692 and then 1209322.
        double brightness = bushiness * b * size * 24;
        const double denominator = bushiness * 24 * size;
        double petals = denominator > 0 ? brightness / denominator : 0;
        while (petals < 4) {
            petals += 1;
            brightness = std::floor(brightness * 0.9);
        }
        growth.Set("flower_age", a);
        growth.Set("flower_size", z * 24);
        // The sliders stop at b = 20, so the cap of 30 matters only to other callers.
        growth.Set("flower_petal_count", std::min(30.0, std::floor(petals)));
        growth.Set("flower_brightness", brightness);
        growth.Set("waters", "0");
        growth.Set("sunshine", "0");
    }
    growth.Set("size", size);
    growth.Set("health", 1);
    growth.Set("veg_age", age);
    growth.Set("bushiness", bushiness);
    // The keys are those Flower::ShowFriendFlower reads. Sunshine, wind and earth level come from
    // the store, so the preview stands in the player's own surroundings.
    Json record = Json::Object();
    record.Set("flower_data", growth);
    record.Set("dna", dna);
    record.Set("state", flowering ? "FLOWER" : "VEGETATIVE");
    record.Set("fruit_type", "CHERRY");
    record.Set("sunshine", Store::GetInt("sunshine"));
    record.Set("wind_speed", Store::GetInt("wind_speed"));
    record.Set("earth_level", Store::GetInt("earth_level"));
    return record;
}

void FlowerGrowMenu::Awake() {
    instance = this;
}

void FlowerGrowMenu::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    closeButton = flowerButton = shuffleColorButton = nullptr;
    bushinessSlider = sizeSlider = ageSlider = nullptr;
}

void FlowerGrowMenu::Show() {
    if (!instance) return;
    flowerData = Json::Object();
    flowerDNA = Json::Object();
    closeButton = ButtonManager::CreateButton("flowerGrowMenuClose", "BACK", 25, -25, 200, 80, "BACK_BUTTON",
                                              24, "UL", true, clickBack);
    using ui::SliderManager;
    bushinessSlider = SliderManager::CreateHorizontalSlider(
        "bushinessSlider", -25, 100, 250, 25, "MR", changeSliderValue, 0, 20, Store::GetInt("fire_level"));
    sizeSlider = SliderManager::CreateHorizontalSlider(
        "flowerSizeSlider", -25, 0, 250, 25, "MR", changeSliderValue, 0, 10, Store::GetInt("earth_level"));
    ageSlider = SliderManager::CreateHorizontalSlider("flowerAgeSlider", -25, -100, 250, 25, "MR",
                                                      changeSliderValue, 1, 72, 72);
    flowerButton = ButtonManager::CreateButton("flowerButton", "", -25, -200, 70, 70, "ROUNDED", 24, "MR",
                                               true, toggleFlower);
    shuffleColorButton = ButtonManager::CreateButton("shuffleColorButton", "SHFFL", -100, -200, 70, 70,
                                                     "ROUNDED", 24, "MR", true, shuffleColorsAndReload);
    // Its label keeps to one line on the small round button.
    GardenLayout::FitHeight(ButtonManager::GetButtonText("shuffleColorButton"), 40, 14);
    // Set once the sliders exist, because changeSliderValue does nothing before that. The colours
    // follow, so that the first preview already has its genes.
    instance->showing_ = true;
    shuffleColors();
    // Stored as the opposite, since toggleFlower flips it, sets the button's label and draws: a
    // stored "FLOWER" gives false here and true after the call.
    isFlower = Store::GetString("flower_state") != "FLOWER";
    toggleFlower();
}

void FlowerGrowMenu::Hide() {
    if (!instance || !instance->showing_) return;
    // Cleared before the widgets go, so a late slider callback can't draw the preview again.
    instance->showing_ = false;
    for (engine::UiButton** button : {&closeButton, &flowerButton, &shuffleColorButton})
        *button = ButtonManager::DestroyAndPool(*button);
    for (engine::UiSlider** slider : {&bushinessSlider, &sizeSlider, &ageSlider})
        *slider = ui::SliderManager::DestroyAndPool(*slider);
    // The garden shows the player's own flower again.
    if (Flower* flower = GardenManager::GetFlower()) flower->Initialize();
}

void FlowerGrowMenu::clickBack() {
    shell::MenuManager::ShowMenu("FLOWER");
}

void FlowerGrowMenu::toggleFlower() {
    isFlower = !isFlower;
    if (engine::UiText* label = ButtonManager::GetButtonText("flowerButton"))
        label->SetText(isFlower ? "X" : "");
    changeSliderValue();
}

void FlowerGrowMenu::shuffleColors() {
    for (const char* gene : {"c_0", "c_1", "c_2"})
        flowerDNA.Set(gene, randomScaledColor());
}

void FlowerGrowMenu::shuffleColorsAndReload() {
    shuffleColors();
    changeSliderValue();
}

void FlowerGrowMenu::changeSliderValue() {
    if (!instance || !instance->showing_ || !bushinessSlider || !sizeSlider || !ageSlider) return;
    // Here flowerData is the whole record, not just the growth part as in Flower. The casts cut
    // fractions off, so a slider at 7.9 counts as 7.
    flowerData =
        PreviewRecord(static_cast<int>(bushinessSlider->value()), static_cast<int>(sizeSlider->value()),
                      static_cast<int>(ageSlider->value()), isFlower, flowerDNA);
    if (Flower* flower = GardenManager::GetFlower()) flower->ShowFriendFlower(flowerData);
    GardenManager::ZoomIn(0.15f);
}

void FlowerGrowMenu::RefreshGarden() {
    // Draws the preview over the garden again; while the menu is hidden this does nothing.
    changeSliderValue();
}

} // namespace garden

/*
 * Runs the screen where a ripe fruit is sold for gems. Show builds the widgets, and the card text
 * is read afresh from the store each time it is updated. A sale goes out as one request; its
 * answer is written to the store, the flower is redrawn, and the gain in stored gems decides how
 * many gems fly up before the "FLOWER" menu opens. Widgets and the instance pointer are static,
 * while showing_ belongs to the instance and keeps Hide and RefreshGarden idle when the screen is
 * not up.
 */
#include "garden/FlowerHarvestMenu.h"

#include "economy/CurrencyManager.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "garden/GardenRequests.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/NumberText.h"
#include "ui/StarRating.h"
#include "ui/TextManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace garden {

using engine::Store;
using ui::ButtonManager;

namespace {
constexpr std::string_view kStarColor = "#FFD84A";

// NaN and both infinities become 0, and this test has to come first because clamping does not
// remove NaN. The clamp then keeps the value within what llround can return, so 1234.5 becomes
// 1235 before the separators go in.
std::string WholeNumber(double value) {
    // halves round up, as a player rounds; out-of-range values are held to what a fruit can have
    const double held = std::isfinite(value) ? std::clamp(value, -1e15, 1e15) : 0.0;
    return ui::WithThousandsSeparators(std::to_string(std::llround(held)));
}
} // namespace

std::string FlowerHarvestMenu::FruitCard(const engine::Json& flowerData, const std::string& fruitType) {
    // the value as stars, the measures as whole numbers: a player compares fruits, not decimals
    return "<size=48>" + fruitType + "</size>\n<color=" + std::string(kStarColor) + "><size=40>" +
           ui::StarsText(flowerData["fruit_value"].AsNumber()) + "</size></color>\n\nSize\n" +
           WholeNumber(flowerData["fruit_size"].AsNumber()) + "\n\nSweetness\n" +
           WholeNumber(flowerData["fruit_sweetness"].AsNumber());
}

void FlowerHarvestMenu::Awake() {
    instance = this;
}

// Only the registered instance clears the statics, so an older object destroyed late cannot wipe
// the pointers of the one that replaced it.
void FlowerHarvestMenu::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    closeButton = sellFruitButton = nullptr;
    harvestText = nullptr;
}

void FlowerHarvestMenu::Show() {
    if (!instance) return;
    closeButton = ButtonManager::CreateButton("flowerHarvestMenuClose", "BACK", 25, -25, 200, 80,
                                              "BACK_BUTTON", 24, "UL", true, clickBack);
    harvestText = ui::TextManager::CreateText("harvestText", {-25, -25}, {300, 80},
                                              engine::TextAlignment::UpperRight, "UR", 30, true);
    const Flower* flower = GardenManager::GetFlower();
    // Without a flower the button still appears and offers 0 gems.
    const int rating = flower ? flower->GetFruitRating() : 0;
    sellFruitButton = ButtonManager::CreateButton("harvestMenuSellFruit",
                                                  "HARVEST FRUIT\n" + std::to_string(rating) + " GEMS", 0,
                                                  -190, 240, 100, "DEFAULT", 24, "CENTER", true, doSellFruit);
    instance->showing_ = true;
    GardenManager::ZoomIn(0.15f);
    updateHarvestText();
}

void FlowerHarvestMenu::RefreshGarden() {
    if (!instance || !instance->showing_) return;
    GardenManager::ZoomIn(0.15f);
    updateHarvestText();
}

void FlowerHarvestMenu::updateHarvestText() {
    if (!harvestText) return;
    harvestText->SetText(
        FruitCard(engine::Json::Parse(Store::GetString("flower_data")), Store::GetString("fruit_type")));
}

void FlowerHarvestMenu::Hide() {
    if (!instance || !instance->showing_) return;
    instance->showing_ = false;
    closeButton = ButtonManager::DestroyAndPool(closeButton);
    sellFruitButton = ButtonManager::DestroyAndPool(sellFruitButton);
    harvestText = ui::TextManager::DestroyAndPool(harvestText);
}

void FlowerHarvestMenu::clickBack() {
    shell::MenuManager::ShowMenu("START");
}

void FlowerHarvestMenu::doSellFruit() {
    if (!instance) return;
    // Greyed before the request is sent, so a second tap cannot sell the same fruit twice while
    // the answer is awaited. Both failure paths of the callback enable it again.
    ButtonManager::SetInteractable("harvestMenuSellFruit", false);
    GardenRequests::Post(*instance, "block_game_profiles/sell_fruit", {}, sellFruitCallback, "");
}

void FlowerHarvestMenu::sellFruitCallback(const std::string& text, const std::string& error) {
    if (!error.empty()) {
        engine::Log("ERROR SELLING FRUIT: " + error);
        // The answer may arrive after Hide has pooled the button, hence the test.
        if (sellFruitButton) ButtonManager::SetInteractable("harvestMenuSellFruit", true);
        GardenRequests::TellRefusal(text, error);
        return;
    }
    // Has to be read before the answer is applied, since the gain is the difference between the
    // stored gems before and after.
    const std::int64_t gemsBefore = Store::GetLong("gems");
    // an answer that cannot be read leaves the fruit, the coins and the gems as they are
    if (!GardenManager::SetFlowerVarsFromString(text)) {
        if (sellFruitButton) ButtonManager::SetInteractable("harvestMenuSellFruit", true);
        return;
    }
    // one gem flies up for each gem the fruit brought (a few at most)
    const int gained = static_cast<int>(std::clamp<std::int64_t>(Store::GetLong("gems") - gemsBefore, 0, 50));
    GardenManager::ReloadFlower();
    if (const Flower* flower = GardenManager::GetFlower()) {
        const engine::Vec3 at = flower->transform().position();
        // Gems stand 1.5 apart in a row centred on the flower: for 3 of them the x offsets are
        // -1.5, 0 and 1.5.
        for (int i = 0; i < gained; ++i)
            economy::CurrencyManager::SpawnGemAt(
                {at.x + static_cast<float>(1 - gained) * 0.75f + static_cast<float>(i) * 1.5f, at.y + 1,
                 at.z});
    }
    harvestText = ui::TextManager::DestroyAndPool(harvestText);
    sellFruitButton = ButtonManager::DestroyAndPool(sellFruitButton);
    shell::MenuManager::ShowMenu("FLOWER");
}

} // namespace garden

#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"

#include <string>

namespace garden {

// Selling the ripe fruit for gems (menu key "HARVEST").
class FlowerHarvestMenu : public engine::Behaviour {
public:
    static inline FlowerHarvestMenu* instance = nullptr;
    static inline engine::UiButton *closeButton = nullptr, *sellFruitButton = nullptr;
    static inline engine::UiText* harvestText = nullptr;

    // The fruit card of growth data and a fruit type.
    static std::string FruitCard(const engine::Json& flowerData, const std::string& fruitType);

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static void clickBack();
    static void RefreshGarden();
    static void updateHarvestText();
    static void doSellFruit();
    static void sellFruitCallback(const std::string& text, const std::string& error);

private:
    bool showing_ = false;
};

} // namespace garden

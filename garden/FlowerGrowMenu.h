#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiSlider.h"

#include <string>

namespace garden {

// A preview (menu key "FLOWER_GROW"): a made-up flower drawn from three sliders (bushiness, size,
// age), flowering or not, in random colours.
class FlowerGrowMenu : public engine::Behaviour {
public:
    static inline FlowerGrowMenu* instance = nullptr;
    static inline engine::UiButton *closeButton = nullptr, *flowerButton = nullptr,
                                   *shuffleColorButton = nullptr;
    static inline engine::UiSlider *bushinessSlider = nullptr, *sizeSlider = nullptr, *ageSlider = nullptr;
    static inline engine::Json flowerData, flowerDNA;
    static inline bool isFlower = false;

    // "#" and four hexadecimal digits, at least one of the first three "F".
    static std::string randomScaledColor();
    // The made-up record for the sliders' bushiness b, size z and age a.
    static engine::Json PreviewRecord(int b, int z, int a, bool flowering, const engine::Json& dna);

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static void clickBack();
    static void toggleFlower();
    static void shuffleColors();
    static void shuffleColorsAndReload();
    static void changeSliderValue();
    static void RefreshGarden();

private:
    bool showing_ = false;
};

} // namespace garden

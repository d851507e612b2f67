#pragma once
#include "economy/BoostTexts.h"
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"

#include <array>
#include <string>

namespace ui {
class Drawer;
}

namespace economy {

// The screen "BOOSTS": the player picks new boost levels for air, fire, water and earth (coins)
// and a gem boost for all four (gems), sees the bonus each gives, and buys them from the server.
class BoostMenu : public engine::Behaviour {
public:
    static inline BoostMenu* instance = nullptr;
    static constexpr std::string_view kMenuKey = "BOOSTS";

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    // Writes "air_boost" ... "earth_boost" from the saved levels and gem boost in "powerups".
    static void UpdatePowerupMultipliers();

    // Button actions.
    static void boostAirUp() { boostAir(1); }
    static void boostAirDown() { boostAir(-1); }
    static void boostFireUp() { boostFire(1); }
    static void boostFireDown() { boostFire(-1); }
    static void boostWaterUp() { boostWater(1); }
    static void boostWaterDown() { boostWater(-1); }
    static void boostEarthUp() { boostEarth(1); }
    static void boostEarthDown() { boostEarth(-1); }
    static void boostAir(int amount);
    static void boostFire(int amount);
    static void boostWater(int amount);
    static void boostEarth(int amount);
    static void boostGems();
    static void purchaseBoost();
    static void clickBack();

    static float calculateMultiplier(int boostLevel);
    static void purchaseBoostCallback(const std::string& text, const std::string& error);

    static bool isShowing() { return instance && instance->showing_; }

    BoostLevels powerups;
    int airBoost = 0, fireBoost = 0, waterBoost = 0, earthBoost = 0;
    int gemBoost = 0;
    int coinCost = 0;

    // One element's row.
    struct Row {
        engine::UiImage* icon = nullptr;
        engine::UiText* countText = nullptr;
        engine::UiButton* upButton = nullptr;
        engine::UiButton* downButton = nullptr;
    };
    std::array<Row, 4> rows; // air, fire, water, earth
    engine::UiButton* backButton = nullptr;
    ui::Drawer* leftDrawer = nullptr;
    engine::UiSlider* gemSlider = nullptr;
    engine::UiText* gemCountText = nullptr;
    engine::UiText* purchaseConfirmText = nullptr;
    engine::UiButton* purchaseConfirmButton = nullptr;

private:
    void updatePowerupVariables();
    void createRows();
    void refreshDisplay();
    void updateButtonInteractability();
    void showPurchaseConfirm();
    void boostElement(std::size_t row, int amount);
    int& levelOf(std::size_t row);
    void poolWidgets();
    engine::Routine poolAfterSlide();

    bool showing_ = false;
    engine::RoutineId hiding_;
};

} // namespace economy

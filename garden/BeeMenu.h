#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"

#include <array>
#include <string>

namespace garden {

// The bee screen (menu key "BEE"): wind spent on one of five breezes brings a bee, shown with its
// level and traits; welcomed, it pollinates the flower and flies to it; sent away, the breezes
// are offered again.
class BeeMenu : public engine::Behaviour {
public:
    static inline BeeMenu* instance = nullptr;
    static constexpr int kBreezes = 5;

    static inline engine::UiButton *closeButton = nullptr, *beeConfirmButton = nullptr,
                                   *beeCancelButton = nullptr, *pollinateConfirmButton = nullptr,
                                   *pollinateCancelButton = nullptr;
    static inline std::array<engine::UiButton*, kBreezes + 1> breezeButtons{};
    static inline engine::UiText *windText = nullptr, *beeDescriptionText = nullptr, *beeBuyText = nullptr,
                                 *beeStatsText = nullptr, *beeText = nullptr;
    static inline engine::UiImage *windIcon = nullptr, *beeIcon = nullptr;
    static inline ui::Drawer *leftDrawer = nullptr, *topDrawer = nullptr, *rightDrawer = nullptr;

    // Breeze level (1..5) to its price in wind, its name and its button's key.
    static int BreezePrice(int level);
    static const char* BreezeName(int level);
    static const char* BreezeKey(int level);
    // A breeze button's label for the stored air level.
    static std::string BreezeText(int level, int airLevel);
    // The card of a bee record: its level, name and traits.
    static std::string BeeCard(const engine::Json& bee);

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static void clickBack();
    static void updateBreezeButton(engine::UiButton* breezeButton, int breezeLevel);
    static void updateWindText();
    static void clickBee(int breezeLevel);
    static void showBeeButtons();
    static void summonBee(int breezeLevel);
    static void summonBeeCallback(const std::string& text, const std::string& error);
    static void showBee(const std::string& beeString);
    static void pollinateFlower();
    static void pollinateFlowerCallback(const std::string& text, const std::string& error);

private:
    static void removeQuestion();
    static void removeBee();
    engine::Routine poolAfterSlide();
    void poolWidgets();

    bool showing_ = false;
    int chosenBreeze_ = 0;
    engine::RoutineId hiding_;
};

} // namespace garden

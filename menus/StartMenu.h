#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"

#include <string>
#include <string_view>

namespace menus {

// The hub (menu key "START"): the player's name at the top, side bars of menu icons, PLAY and
// BOOST at the lower right, and the garden in the middle.
class StartMenu : public engine::Behaviour {
public:
    static inline StartMenu* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    // The garden reload calls it while this menu is active.
    static void RefreshGarden();

    // Button actions.
    static void clickPlay();
    static void clickFlower();
    static void clickProfile();
    static void clickSettings();
    static void clickElements();
    static void clickFriends();
    static void clickRegister();
    static void clickLogin();
    static void clickBoost();

    // The name text: the display name, with " (offline)" while offline.
    static std::string NameText();
    // REGISTER and SIGN IN are offered to guests only.
    static bool ShowsGuestIcons();
    // Whether showing the key shows a screen: a button is offered only then.
    static bool Leads(std::string_view menuKey);
    static bool OffersFriends();
    static bool OffersBoost();

    static bool isShowing() { return instance && instance->showing_; }
    static bool shouldHideCurrency() { return instance->shouldHideCurrency_; }

    engine::UiText* nameText = nullptr;
    engine::UiButton* playButton = nullptr;
    engine::UiButton* profileButton = nullptr;
    engine::UiButton* settingsButton = nullptr;
    engine::UiButton* registerButton = nullptr;
    engine::UiButton* loginButton = nullptr;
    engine::UiButton* elementsButton = nullptr;
    engine::UiButton* friendsButton = nullptr;
    engine::UiButton* boostButton = nullptr;
    engine::UiButton* flowerButton = nullptr;
    ui::Drawer* leftDrawer = nullptr;
    ui::Drawer* rightDrawer = nullptr;
    ui::Drawer* topDrawer = nullptr;
    ui::Drawer* bottomDrawer = nullptr;

private:
    void buildWidgets();
    void buildDrawers();
    engine::Routine poolAfterSlide();
    void poolWidgets();

    bool showing_ = false;
    bool shouldHideCurrency_ = true;
    engine::RoutineId hiding_;
};

} // namespace menus

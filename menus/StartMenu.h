#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"
#include "ui/ScreenWidgets.h"

#include <string>
#include <string_view>

namespace menus {

// The hub (menu key "START"): the player's name at the top, side bars of menu icons, PLAY and
// BOOST at the lower right, and the garden in the middle. Upright, the side bars are rows along
// the bottom with PLAY above them.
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

    static bool isShowing() { return instance && instance->widgets_.Showing(); }
    static bool shouldHideCurrency() { return instance->shouldHideCurrency_; }

    ui::WidgetHandle<engine::UiText> nameText;
    ui::WidgetHandle<engine::UiButton> playButton, profileButton, settingsButton, registerButton, loginButton,
        elementsButton, friendsButton, boostButton, flowerButton;
    ui::WidgetHandle<ui::Drawer> leftDrawer, rightDrawer, topDrawer, bottomDrawer;

private:
    void buildWidgets();
    void buildDrawers();
    // Upright, the side columns become a bar along the bottom: rebuilt when the screen turns.
    static void relayout(engine::Behaviour& owner, ui::Orientation before, ui::Orientation now);

    ui::ScreenWidgets widgets_{*this};
    bool shouldHideCurrency_ = true;
};

} // namespace menus

/*
 * Builds the hub from pooled widgets held by widgets_, in one of two layouts chosen by the
 * screen's orientation. Show makes the widgets first and the drawers second, because the drawers
 * take their children from the handles that buildWidgets fills. When the screen turns, relayout
 * pools everything and repeats these two steps. Hide closes the drawers and has the remaining
 * widgets pooled after the slide. The click handlers of lockable buttons read the unlock state
 * again at the press.
 */
#include "menus/StartMenu.h"

#include "economy/CurrencyManager.h"
#include "economy/FloatingTextManager.h"
#include "engine/RichText.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "online/LoginManager.h"
#include "puzzle/GameManager.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "themes/AudioManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/TextManager.h"

namespace menus {

using engine::Store;
using shell::MenuManager;

void StartMenu::Awake() {
    instance = this;
}

void StartMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string StartMenu::NameText() {
    // The name is shown as rich text, so it is escaped first: tags typed into a name then appear
    // as characters and do not format the label.
    return engine::EscapeRichText(Store::GetString("name_formatted")) +
           (shell::MainManager::IsOffline() ? " (offline)" : "");
}

bool StartMenu::ShowsGuestIcons() {
    return Store::GetInt("is_guest") == 1;
}

namespace {
using ui::Placement;
using ui::Spot;

// A side-bar icon upright: rows along the bottom, 68 units apart, drawn at 0.6 (60 units, a
// finger's width on a phone) with the caption under it.
constexpr float kBarIconScale = 0.6f;
// Icons 60 units wide at a step of 68 leave a gap of 8. The four in the bottom row stand at -102,
// -34, 34 and 102, evenly about the centre.
constexpr Spot barIcon(float x, float y) {
    return {"LC", {x, y}, {100, 100}, kBarIconScale};
}
// A side-bar icon: its slot in the bars of a landscape screen (ButtonManager::CreateMenuIcon
// puts it there) and its place in both orientations.
struct SideIcon {
    bool left;
    // Counts upwards from 0 at the bottom of the bar.
    int slot;
    Placement placement;
};
constexpr SideIcon sideIcon(bool left, int slot, Spot upright) {
    // Slot 0 lies at 45 and each further slot 110 higher, so slot 3 is at 3 * 110 + 45 = 375. The
    // two sides mirror each other, 25 units in from their edge. The upright spot has no such rule
    // and is passed through.
    const float y = static_cast<float>(slot) * 110 + 45;
    return {left, slot,
            Placement{left ? Spot{"LL", {25, y}, {100, 100}} : Spot{"LR", {-25, y}, {100, 100}}, upright}};
}

// The first spot repeats the position, size and anchor that buildWidgets passes to CreateText;
// change them together.
constexpr Placement kName{{"UL", {40, -40}, {600, 100}}, Spot{"UL", {20, -20}, {240, 70}}};
// The invisible area over the plant: clear of PLAY and BOOST on a 4:3 screen too.
constexpr Placement kFlower{{"CENTER", {0, 75}, {300, 370}}, Spot{"UC", {0, -95}, {240, 150}}};
constexpr Placement kPlay{{"LR", {-25, 25}, {180, 180}}, Spot{"LC", {0, 150}, {180, 180}, 0.65f}};
// In landscape BOOST's x of -205 is PLAY's -25 less its width of 180, so BOOST begins where PLAY
// ends. Upright, the scales draw PLAY at 117 units and BOOST at about 62.
constexpr Placement kBoost{{"LR", {-205, 55}, {120, 120}}, Spot{"LC", {105, 160}, {120, 120}, 0.52f}};
constexpr SideIcon kFriends = sideIcon(true, 0, barIcon(-102, 45));
constexpr SideIcon kElements = sideIcon(true, 1, barIcon(-34, 45));
constexpr SideIcon kSettings = sideIcon(true, 2, barIcon(34, 45));
constexpr SideIcon kProfile = sideIcon(true, 3, barIcon(102, 45));
// The right bar starts at slot 2 to clear PLAY: that button reaches up to 25 + 180 = 205, slot 1
// would lie at 155 and slot 2 lies at 265. Upright, these two stack above the left end of the
// bottom row.
constexpr SideIcon kLogin = sideIcon(false, 2, barIcon(-102, 250));
constexpr SideIcon kRegister = sideIcon(false, 3, barIcon(-102, 160));

bool upright() {
    return ui::CurrentOrientation() == ui::Orientation::Portrait;
}
} // namespace

void StartMenu::Show() {
    if (!instance) return; // a world without the start menu (tests of other screens)
    StartMenu& self = *instance;
    // Comes before the first widget is owned, here as in relayout.
    self.widgets_.BeginShow();
    self.widgets_.OnShapeChange(&StartMenu::relayout);
    if (ui::CameraManager::CurrentCamera() != "FLOWER") ui::CameraManager::SetScreen("FLOWER");
    economy::CurrencyManager::SlideInCoinAmount();
    // The results of a game lead here until the garden screen is built: their element buttons go.
    economy::CurrencyManager::SlideOutElementButtons();
    // Set again on each show, because clickBoost clears it for one hide.
    self.shouldHideCurrency_ = true;
    if (Store::GetInt("air_level") > 0) themes::AudioManager::PlayMenuAudio();
    self.buildWidgets();
    self.buildDrawers();
    // The side drawers exist only in the landscape layout, so some of these handles can be null.
    for (ui::Drawer* drawer :
         {self.leftDrawer.Get(), self.rightDrawer.Get(), self.bottomDrawer.Get(), self.topDrawer.Get()})
        if (drawer) drawer->Open();
    garden::GardenManager::ShowGarden();
    garden::GardenManager::ZoomOut(0.15f);
}

void StartMenu::relayout(engine::Behaviour& owner, ui::Orientation before, ui::Orientation now) {
    auto& self = static_cast<StartMenu&>(owner);
    // The orientation is the same, so the widgets and drawers still fit and only their positions
    // are worked out again.
    if (before == now) {
        self.widgets_.Place();
        return;
    }
    // The bars change their shape and their drawers their slide: build the screen again, open.
    self.widgets_.PoolAll();
    // Only the widgets are made anew. Camera, audio, currency and garden stay as Show left them,
    // and shouldHideCurrency_ keeps its value.
    self.widgets_.BeginShow();
    self.buildWidgets();
    self.buildDrawers();
    for (ui::Drawer* drawer :
         {self.leftDrawer.Get(), self.rightDrawer.Get(), self.bottomDrawer.Get(), self.topDrawer.Get()})
        if (drawer) drawer->Show();
}

bool StartMenu::Leads(std::string_view menuKey) {
    return MenuManager::HasScreen(menuKey);
}

// The screen that must exist depends on the player, and clickFriends makes the same choice. A
// guest in a game with FRIENDS but no LOGIN gets no button, since the press would lead nowhere.
bool StartMenu::OffersFriends() {
    // A guest's FRIENDS leads to the sign-in screen.
    return ShowsGuestIcons() ? Leads("LOGIN") : Leads("FRIENDS");
}

// False only when BOOST is unlocked and there is no BOOSTS screen: then a press could bring
// neither the menu nor the message.
bool StartMenu::OffersBoost() {
    // Locked, the button tells the guest how to unlock it.
    return Leads("BOOSTS") || !shell::UnlockManager::IsUnlocked("BOOST");
}

void StartMenu::buildWidgets() {
    using shell::UnlockManager;
    using ui::ButtonManager;
    using Pool = ui::ScreenWidgets::Pool;
    ui::ScreenWidgets& w = widgets_;
    engine::UiText* name = ui::TextManager::CreateText("nameText", {40, -40}, {600, 100},
                                                       engine::TextAlignment::UpperLeft, "UL", 48, true);
    name->SetText(NameText());
    nameText = w.Own(name, Pool::Text, kName);
    // Takes bar, slot and placement from one SideIcon, so the creation and the later placing of an
    // icon cannot name different slots.
    auto icon = [&](std::string_view key, std::string_view caption, std::string_view image,
                    const SideIcon& place, bool usable, ButtonManager::Action action) {
        return w.Own(ButtonManager::CreateMenuIcon(key, caption, image, place.left ? "LEFT" : "RIGHT",
                                                   place.slot, usable, std::move(action)),
                     Pool::Button, place.placement);
    };
    // Buttons whose screen is not in the game are not offered.
    if (Leads("FLOWER")) // an invisible area over the flower
        flowerButton =
            w.Own(ButtonManager::CreateButton("FlowerStartButton", "", 0, 0, 400, 500, "BLANK", 36, "CENTER",
                                              UnlockManager::IsUnlocked("FLOWER"), clickFlower),
                  Pool::Button, kFlower);
    if (Leads("PROFILE"))
        profileButton = icon("ProfileStartButton", "PROFILE", "profile_icon", kProfile,
                             UnlockManager::IsUnlocked("MENU"), clickProfile);
    // PLAY needs no check for a screen: it starts a game and does not show a menu.
    playButton = w.Own(ButtonManager::CreateButton("PlayStartButton", "PLAY", -25, 25, 180, 180,
                                                   "CIRCLE_LARGE", 40, "LR", true, clickPlay),
                       Pool::Button, kPlay);
    // The image is attached by the button's key, so the button has to be made first.
    ButtonManager::AddImageToButton("PlayStartButton", "gamepad_icon", 0, -25, 100, 100, "UC");
    if (Leads("OPTIONS"))
        settingsButton = icon("SettingsStartButton", "SETTINGS", "gear_icon", kSettings,
                              UnlockManager::IsUnlocked("MENU"), clickSettings);
    // A second way to the screen behind the flower area, under the same screen and unlock checks.
    if (Leads("FLOWER"))
        elementsButton = icon("ElementsStartButton", "ELEMENTS", "elements_icon", kElements,
                              UnlockManager::IsUnlocked("FLOWER"), clickElements);
    if (OffersFriends())
        friendsButton = icon("FriendsStartButton", "FRIENDS", "friends_icon", kFriends,
                             UnlockManager::IsUnlocked("FRIENDS"), clickFriends);
    if (ShowsGuestIcons()) {
        if (Leads("CREATE_ACCOUNT"))
            registerButton =
                icon("RegisterStartButton", "REGISTER", "star_icon", kRegister, true, clickRegister);
        loginButton = icon("LoginStartButton", "SIGN IN", "login_icon", kLogin, true, clickLogin);
    }
    // Leaves the whole method, so a widget added below this line would be missing whenever BOOST
    // is not offered.
    if (!OffersBoost()) return;
    boostButton =
        w.Own(ButtonManager::CreateButton("BoostStartButton", "BOOST", -205, 55, 120, 120, "ICON", 24, "LR",
                                          UnlockManager::IsUnlocked("BOOST_BUTTON"), clickBoost),
              Pool::Button, kBoost);
    ButtonManager::UpdateButtonImage("BoostStartButton", "boost_icon");
    // The shift is relative: the caption ends 50 units below the place it was given at creation.
    if (engine::UiText* label = ButtonManager::GetButtonText("BoostStartButton")) {
        engine::UiRect* box = label->rect();
        box->anchoredPosition = box->anchoredPosition + engine::Vec2{0, -50};
    }
    // Two unlocks work together here. BOOST_BUTTON makes the button usable and BOOST opens its
    // screen. With only the first, the button wears the lock and clickBoost explains it; with
    // neither, it is unusable and has no badge.
    if (UnlockManager::IsUnlocked("BOOST_BUTTON") && !UnlockManager::IsUnlocked("BOOST"))
        ButtonManager::AddBadgeToButton("BoostStartButton", "lock_icon", 0, -15, 50, 50, "UL",
                                        engine::Color::White());
}

void StartMenu::buildDrawers() {
    using ui::DrawerManager;
    using Pool = ui::ScreenWidgets::Pool;
    const engine::Color clear(0, 0, 0, 0);
    // Which buttons exist varies with the player and the screens in the game, so nulls are dropped
    // here and the lists below can name each candidate.
    auto add = [](ui::Drawer* drawer, std::initializer_list<engine::UiButton*> buttons) {
        for (engine::UiButton* button : buttons)
            if (button) drawer->AddChild(button);
    };
    // The upright bar is 420 high to hold SIGN IN, its highest icon, which starts at 250 and is
    // drawn 60 tall.
    if (upright()) {
        // One bar along the bottom that slides down out of sight.
        ui::Drawer* bar =
            DrawerManager::CreateDrawer("startMenuBottomDrawer", {0, 0}, 350, 420, clear, "LR", "VERTICAL");
        add(bar, {friendsButton.Get(), profileButton.Get(), elementsButton.Get(), settingsButton.Get(),
                  registerButton.Get(), loginButton.Get(), boostButton.Get(), playButton.Get()});
        bottomDrawer = widgets_.Own(bar, Pool::Drawer);
    } else {
        ui::Drawer* left =
            DrawerManager::CreateDrawer("startMenuLeftDrawer", {0, 0}, 150, 620, clear, "LL", "HORIZONTAL");
        add(left, {friendsButton.Get(), profileButton.Get(), elementsButton.Get(), settingsButton.Get()});
        leftDrawer = widgets_.Own(left, Pool::Drawer);
        ui::Drawer* right =
            DrawerManager::CreateDrawer("startMenuRightDrawer", {0, 0}, 150, 620, clear, "LR", "HORIZONTAL");
        add(right, {registerButton.Get(), loginButton.Get()});
        rightDrawer = widgets_.Own(right, Pool::Drawer);
        // Uses the same key as the upright bar. A turn pools the old layout before this runs, so
        // the two do not meet.
        ui::Drawer* bottom =
            DrawerManager::CreateDrawer("startMenuBottomDrawer", {0, 0}, 350, 250, clear, "LR", "VERTICAL");
        add(bottom, {boostButton.Get(), playButton.Get()});
        bottomDrawer = widgets_.Own(bottom, Pool::Drawer);
    }
    // The name has its own drawer in both layouts. The flower area belongs to no drawer and would
    // not slide away, which is why Hide deals with it separately.
    ui::Drawer* top =
        DrawerManager::CreateDrawer("startMenuTopDrawer", {0, 0}, 200, 150, clear, "UL", "VERTICAL");
    top->AddChild(nameText.Get());
    topDrawer = widgets_.Own(top, Pool::Drawer);
}

void StartMenu::Hide() {
    if (!instance) return;
    StartMenu& self = *instance;
    if (!self.widgets_.Showing()) return; // the router may hide it twice
    for (ui::Drawer* drawer :
         {self.leftDrawer.Get(), self.rightDrawer.Get(), self.bottomDrawer.Get(), self.topDrawer.Get()})
        if (drawer) drawer->Close();
    // The area over the flower goes at once: a tap during the slide must not open the garden.
    self.widgets_.PoolNow(self.flowerButton);
    // False after clickBoost, so the coins stay in view while the BOOSTS menu takes over.
    if (self.shouldHideCurrency_) {
        economy::CurrencyManager::SlideOutCoinAmount();
        economy::CurrencyManager::HideElementButtons();
    }
    // Pooling waits for as long as the drawers move, or the widgets would vanish in the middle of
    // the slide.
    self.widgets_.HideAfter(ui::DrawerManager::GetDefaultMoveTime());
}

void StartMenu::RefreshGarden() {
    // The same zoom as in Show, so a reloaded garden is framed as before.
    garden::GardenManager::ZoomOut(0.15f);
}

void StartMenu::clickPlay() {
    puzzle::GameManager::StartNewGameFromMenu();
}

void StartMenu::clickFlower() {
    if (shell::UnlockManager::IsUnlocked("FLOWER")) MenuManager::ShowMenu("FLOWER");
}

void StartMenu::clickProfile() {
    if (shell::UnlockManager::IsUnlocked("MENU")) MenuManager::ShowMenu("PROFILE");
}

void StartMenu::clickSettings() {
    if (shell::UnlockManager::IsUnlocked("MENU")) MenuManager::ShowMenu("OPTIONS");
}

void StartMenu::clickElements() {
    if (shell::UnlockManager::IsUnlocked("FLOWER")) MenuManager::ShowMenu("FLOWER");
}

void StartMenu::clickFriends() {
    if (!shell::UnlockManager::IsUnlocked("FRIENDS")) return;
    if (Store::GetInt("is_guest") == 1) {
        // The menu is shown first and the text set afterwards, so that it lands on the sign-in
        // screen just opened.
        MenuManager::ShowMenu("LOGIN");
        online::LoginManager::SetWelcomeText("<size=36>Sign in to see friends</size>");
    } else {
        MenuManager::ShowMenu("FRIENDS");
    }
}

void StartMenu::clickRegister() {
    MenuManager::ShowMenu("CREATE_ACCOUNT");
}

void StartMenu::clickLogin() {
    MenuManager::ShowMenu("LOGIN");
    online::LoginManager::SetWelcomeText("");
}

void StartMenu::clickBoost() {
    if (!shell::UnlockManager::IsUnlocked("BOOST")) {
        economy::FloatingTextManager::SpawnMenuMessage("Register Account to Unlock");
        return;
    }
    // Must come before ShowMenu: the change of menu hides this one, and Hide reads the flag.
    instance->shouldHideCurrency_ = false;
    MenuManager::ShowMenu("BOOSTS");
}

} // namespace menus

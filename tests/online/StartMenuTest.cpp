/*
 * Drives the start menu and the screens around it (title, login, log-out, high scores) through the
 * menu manager and the click handlers, then checks which menu is current and which objects show.
 * The fixture builds the startup scene for each test and runs one frame. Tests put values such as
 * is_guest in the Store before they show a menu, and use Frames to let fades and sliding drawers
 * finish before they look or click.
 */
#include "FloatingOnScreen.h"
#include "OnlineWorld.h"

#include "engine/Json.h"
#include "menus/StartMenu.h"
#include "menus/TitleScreen.h"
#include "online/LogOutMenu.h"
#include "online/LoginManager.h"
#include "puzzle/HighScoreManager.h"
#include "shell/InitializerScript.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

#include <cmath>

using engine::Store;
using menus::StartMenu;
using shell::MenuManager;

namespace {
class StartScreens : public OnlineWorld {
protected:
    // The base class sets up the world first, and the startup scene is then built in it. The
    // single frame lets the scene step once before the test body runs.
    void SetUp() override {
        OnlineWorld::SetUp();
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
    }
};
} // namespace

TEST_F(StartScreens, TheNameReadsOfflineOnAPhoneWithoutNetwork) {
    Store::SetString("name_formatted", "Ember");
    EXPECT_EQ(StartMenu::NameText(), "Ember");
    shell::MainManager::isLocal = false;
    engine::Device::SetInternetReachable(false);
    // The suffix is expected once the game is not local and the network is out of reach; the same
    // stored name read plain a moment before.
    EXPECT_EQ(StartMenu::NameText(), "Ember (offline)");
    Store::DeleteKey("name_formatted");
    // With the key gone the name part is empty, and the suffix keeps its leading space.
    EXPECT_EQ(StartMenu::NameText(), " (offline)") << "a first offline start has no display name";
}

TEST_F(StartScreens, GuestsAreOfferedRegisterAndSignIn) {
    EXPECT_FALSE(StartMenu::ShowsGuestIcons());
    Store::SetInt("is_guest", 1);
    EXPECT_TRUE(StartMenu::ShowsGuestIcons());
}

TEST_F(StartScreens, OnlyButtonsWhoseScreenIsInTheGameAreOffered) {
    struct Case {
        int isGuest;
        std::vector<const char*> offered, hidden;
    };
    // Every button has its screen now; a registered player is not offered REGISTER or SIGN IN, a
    // guest's FRIENDS leads to the sign-in screen and a guest's locked BOOST explains the lock.
    const Case cases[] = {
        {0,
         {"PlayStartButton", "ProfileStartButton", "SettingsStartButton", "BoostStartButton",
          "FriendsStartButton", "ElementsStartButton", "FlowerStartButton"},
         {"RegisterStartButton", "LoginStartButton"}},
        {1,
         {"PlayStartButton", "ProfileStartButton", "SettingsStartButton", "FriendsStartButton",
          "LoginStartButton", "BoostStartButton", "RegisterStartButton", "ElementsStartButton",
          "FlowerStartButton"},
         {}},
    };
    // Both cases run in the same world, so each round ends on LOGIN. That takes the start menu
    // down, and the next round builds its buttons anew for the other kind of player instead of
    // finding the old ones.
    for (const Case& c : cases) {
        // The score is the same in both rounds, so is_guest alone makes the difference between the
        // two lists.
        Store::SetInt("high_score", 1);
        Store::SetInt("is_guest", c.isGuest);
        MenuManager::ShowMenu("START");
        Frames(20);
        for (const char* key : c.offered)
            EXPECT_TRUE(ui::ButtonManager::ButtonExists(key)) << key << " is_guest " << c.isGuest;
        for (const char* key : c.hidden)
            EXPECT_FALSE(ui::ButtonManager::ButtonExists(key)) << key << " is_guest " << c.isGuest;
        MenuManager::ShowMenu("LOGIN");
        Frames(20);
    }
}

TEST_F(StartScreens, ALockedBoostTellsTheGuestToRegister) {
    Store::SetInt("high_score", 1);
    Store::SetInt("is_guest", 1);
    MenuManager::ShowMenu("START");
    ASSERT_TRUE(ui::ButtonManager::ButtonExists("BoostStartButton"));
    // The handler is called directly, without a pointer event. For a guest it has to answer with
    // the floating text and leave START as the current menu.
    StartMenu::clickBoost();
    EXPECT_TRUE(FloatingTextShows("Register Account to Unlock"));
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "START");
}

TEST_F(StartScreens, StartLeadsFromTheTitleToTheStartMenu) {
    online::LoginManager::LoginAsOfflineGuest();
    // The title offers its start once somebody is logged in, here an offline guest. Without that
    // offer the rest of the test would say nothing about tryStart, so it ends here.
    ASSERT_TRUE(menus::TitleScreen::isStartOffered());
    menus::TitleScreen::tryStart();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "START");
    EXPECT_TRUE(StartMenu::isShowing());
    EXPECT_FALSE(menus::TitleScreen::GetTitleScreen()->activeSelf());
    EXPECT_FALSE(menus::TitleScreen::logo()->activeSelf());
}

// The title screen object changes state three times on this route: tryStart hides it, the login
// screen brings it back behind its form, and clickBack has to hide it again.
TEST_F(StartScreens, SignInFromTheStartMenuShowsTheLoginScreenWithAnEmptyWelcome) {
    online::LoginManager::LoginAsOfflineGuest();
    menus::TitleScreen::tryStart();
    StartMenu::clickLogin();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "LOGIN");
    EXPECT_FALSE(StartMenu::isShowing());
    EXPECT_TRUE(online::LoginManager::isLoginScreenShowing());
    EXPECT_EQ(online::LoginManager::welcomeText(), "");
    EXPECT_TRUE(menus::TitleScreen::GetTitleScreen()->activeSelf()) << "the form stands on the backdrop";
    online::LoginManager::clickBack();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "START");
    EXPECT_FALSE(menus::TitleScreen::GetTitleScreen()->activeSelf()) << "the garden shows, not black";
    EXPECT_FALSE(online::LoginManager::isLoginScreenShowing());
}

TEST_F(StartScreens, LogOutNoReturnsToTheProfile) {
    MenuManager::ShowMenu("LOGOUT");
    EXPECT_TRUE(online::LogOutMenu::isShowing());
    // PROFILE was not opened before this, so the button has to name its target itself; going back
    // to an earlier menu would not lead there.
    online::LogOutMenu::clickNo();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "PROFILE");
    EXPECT_FALSE(online::LogOutMenu::isShowing());
}

TEST_F(StartScreens, AFastSpinOfTheRingSetsOffTheVoidTrailsUntilItSlows) {
    using engine::InputEvent;
    online::LoginManager::LoginAsOfflineGuest();
    Frames(100); // the fade-in
    ASSERT_EQ(menus::TitleScreen::ring().stage(), menus::TitleRing::Stage::Spinning);
    // Turns an angle into a pointer position on a circle of radius 200 around (640, 360); 57.29578
    // is the number of degrees in a radian. 0 degrees gives (840, 360) and 90 degrees gives (640,
    // 560).
    const auto at = [](float degrees) {
        const float radians = degrees / 57.29578f;
        return engine::Vec2{640 + 200 * std::cos(radians), 360 + 200 * std::sin(radians)};
    };
    float angle = 0;
    Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseDown, at(angle))});
    for (int i = 0; i < 10; ++i) {
        angle += 25; // 1500 degrees a second
        Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseMove, at(angle))});
    }
    // The pointer is let go one step further on, so it is still moving at full speed in the last
    // frame and does not seem to rest before the release.
    Frames(1, {InputEvent::OfPointer(InputEvent::Type::MouseUp, at(angle + 25))});
    EXPECT_GE(std::fabs(menus::TitleScreen::ring().rotationSpeed()), 1000);
    for (const auto* trail : menus::TitleScreen::voidParticles())
        EXPECT_TRUE(trail->isPlaying());
    // Ten seconds are enough for the ring to drop below the limit of 1000: at 60 degrees per
    // second lost each second, 1500 falls to about 900.
    Frames(60 * 10);
    EXPECT_LT(std::fabs(menus::TitleScreen::ring().rotationSpeed()), 1000);
    for (const auto* trail : menus::TitleScreen::voidParticles())
        EXPECT_FALSE(trail->isEmitting());
    // The emblems stay upright while the ring turns.
    EXPECT_NEAR(menus::TitleScreen::elementAnchor()->transform().GetChild(0)->eulerAngles().z, 0, 0.01f);
}

TEST_F(StartScreens, TheHighScoreScreenShowsTheListsAndItsBackButtonFollowsTheRoute) {
    // The lists are filled in by hand before the menu opens, so the text has a first place to
    // print below its heading.
    puzzle::HighScoreManager::SetHighScores(engine::Json::Parse(R"({"score":900,"speed":4,"score_index":2})"),
                                            {}, {}, engine::Json::Parse("[900,300]"),
                                            engine::Json::Parse("[4]"));
    MenuManager::ShowMenu("HIGH_SCORES_PROFILE");
    ASSERT_TRUE(puzzle::HighScoreManager::isShowing());
    EXPECT_NE(ui::TextManager::GetText("highScoreText"), nullptr);
    EXPECT_TRUE(puzzle::HighScoreManager::highScoreText().starts_with("<size=36>SCORES</size>\n\n<b>1</b>"));
    ASSERT_NE(ui::ButtonManager::GetButton("highScoreMenuClose"), nullptr);
    Frames(12);
    ui::ButtonManager::GetButton("highScoreMenuClose")->Click();
    // The current menu changes at once, but the button lives on until the drawer has slid out. The
    // checks before and after the next twelve frames pin down both halves of that order.
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "PROFILE");
    EXPECT_FALSE(puzzle::HighScoreManager::isShowing());
    EXPECT_NE(ui::ButtonManager::GetButton("highScoreMenuClose"), nullptr) << "the drawer slides out first";
    Frames(12);
    EXPECT_EQ(ui::ButtonManager::GetButton("highScoreMenuClose"), nullptr);

    // The same screen opened by its other route: from HIGH_SCORES_PROFILE the close button led to
    // PROFILE, from HIGH_SCORES_GAME it has to lead to START.
    MenuManager::ShowMenu("HIGH_SCORES_GAME");
    Frames(12); // the drawer slides in
    ui::ButtonManager::GetButton("highScoreMenuClose")->Click();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "START");
}

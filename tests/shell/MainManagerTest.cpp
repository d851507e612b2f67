/*
 * Runs the game's start-up in a test world and checks the state it leaves in MainManager's static
 * members, the scene and engine::Store. Tests in the Startup fixture call Boot themselves, so
 * those that need another platform, model, screen or network state can set it on engine::Device
 * first. The log-out tests then fill the store and look at which keys survive. The tests without
 * the fixture compare the menu routes and the start-up order with what is registered.
 */
#include "GameWorld.h"

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "menus/TitleScreen.h"
#include "shell/InitializerScript.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/StartupOrder.h"
#include "ui/CameraManager.h"

#include <set>

using shell::MainManager;

namespace {
class Startup : public GameWorld {
protected:
    // Creating the scene does not load the game yet; the frame does, so checks on the loaded game
    // belong after both steps.
    void Boot() {
        shell::InitializerScript::CreateStartupScene();
        Frames(1); // the start-up object's start hook loads the game
    }
};
} // namespace

TEST_F(Startup, StartupObjectMakesTheRootAndRunsTheSequence) {
    Boot();
    engine::GameObject* root = engine::GameObject::Find("Manager");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(MainManager::instance, nullptr);
    EXPECT_EQ(&MainManager::instance->gameObject(), root);
    EXPECT_NE(shell::MenuManager::instance, nullptr);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Store::GetInt("logged_in", -1), 0);
    EXPECT_EQ(engine::Store::GetString("platform"), "STANDALONE_LINUX");
    EXPECT_EQ(engine::Store::GetString("score_version"), "v0.2");
    EXPECT_EQ(MainManager::hostname, "127.0.0.1:3000");
    EXPECT_TRUE(MainManager::isLocal);
    EXPECT_EQ(MainManager::AirColor, (engine::Color{0.5f, 1, 0.7f, 1}));
    EXPECT_EQ(MainManager::EarthColor, (engine::Color{0.5f, 0.25f, 0, 1}));
    // The strings are not exact hex forms of the colours above: 0.7 of 255 is about 179, or B3,
    // while the air string ends in 8F. Each therefore needs its own check.
    EXPECT_EQ(MainManager::airColorString, "#0FFF8F");
    EXPECT_EQ(MainManager::earthColorString, "#7e4100");
}

TEST_F(Startup, PanelsLieInFrontOfAndBehindTheWell) {
    Boot();
    ASSERT_NE(MainManager::foregroundPanel, nullptr);
    ASSERT_NE(MainManager::backgroundPanel, nullptr);
    EXPECT_EQ(MainManager::foregroundPanel->name(), "ForegroundPanel");
    EXPECT_EQ(MainManager::backgroundPanel->name(), "BackgroundPanel");
    // Both panels share x and y, and z alone sets their order: -0.1 in front, 1 behind.
    EXPECT_EQ(MainManager::foregroundPanel->transform().position(), (engine::Vec3{2.5f, 7, -0.1f}));
    EXPECT_EQ(MainManager::backgroundPanel->transform().position(), (engine::Vec3{2.5f, 7, 1}));
    EXPECT_EQ(MainManager::backgroundPanel->transform().localScale(), (engine::Vec3{33, 15, 1}));
    auto* front = MainManager::foregroundPanel->GetComponent<engine::SpriteRenderer>();
    auto* back = MainManager::backgroundPanel->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->color, (engine::Color{0, 0, 0, 0.2f}));
    EXPECT_EQ(front->material.kind, engine::Material::Kind::Unlit);
    EXPECT_EQ(back->material.kind, engine::Material::Kind::Gradient);
    // Base and tip are the same grey, so the gradient starts out as one flat colour.
    EXPECT_EQ(back->material.GetColor("_ColorBase"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(back->material.GetColor("_ColorTip"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(Startup, OnAScreenWiderThanSixteenByNineThePanelsBackdropAndCoverFillTheView) {
    engine::Device::SetScreenSize(2560, 1080);
    Boot();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // orthographicSize is half the height of the view, so a size of 5 would show 10 units in
    // height and about 23.7 in width. The product is a float before the division; 2560 / 1080 on
    // its own would be an integer division and give 2.
    const float viewWidth = 2 * camera->orthographicSize * 2560 / 1080;
    const float viewHeight = 2 * camera->orthographicSize;
    for (engine::GameObject* cover : {MainManager::backgroundPanel, MainManager::foregroundPanel,
                                      menus::TitleScreen::GetTitleScreen(), ui::CameraManager::Screen()}) {
        ASSERT_NE(cover, nullptr);
        EXPECT_GE(cover->transform().localScale().x, viewWidth) << cover->name();
        EXPECT_GE(cover->transform().localScale().y, viewHeight) << cover->name();
        // Being wide enough is not sufficient: a cover fills the view from side to side only if it
        // is also centred on the camera.
        EXPECT_FLOAT_EQ(cover->transform().position().x, camera->transform().position().x) << cover->name();
    }
    engine::Device::SetScreenSize(1280, 720);
}

TEST_F(Startup, PhoneBuildTalksToProductionAndIsOfflineWithoutNetwork) {
    engine::Device::SetPlatform("ANDROID");
    Boot();
    EXPECT_FALSE(MainManager::isLocal);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(MainManager::hostname.rfind("https://", 0), 0u);
    EXPECT_FALSE(MainManager::IsOffline());
    // The network goes away after Boot, so IsOffline has to ask the device at the time of the call
    // rather than keep an answer from start-up.
    engine::Device::SetInternetReachable(false);
    EXPECT_TRUE(MainManager::IsOffline());
}

TEST_F(Startup, DesktopBuildIsNeverOffline) {
    // The network is already gone before start-up here, and a desktop build still must not count
    // as offline.
    engine::Device::SetInternetReachable(false);
    Boot();
    EXPECT_FALSE(MainManager::IsOffline());
}

TEST_F(Startup, PlatformVariablesFollowTheDevice) {
    engine::Device::SetPlatform("IPHONE");
    // The platform name says IPHONE for a tablet as well; the model is what turns it into IPAD.
    engine::Device::SetModel("iPad8,1");
    engine::Device::SetScreenSize(2560, 1080);
    Boot();
    EXPECT_EQ(MainManager::currentPlatform, "IPAD");
    EXPECT_TRUE(MainManager::isIpad);
    // The expected ratio is 16:9, about 1.78, although the screen set above is 2560 / 1080, about
    // 2.37.
    EXPECT_FLOAT_EQ(MainManager::ScreenRatio, 1.7777778f);
    EXPECT_EQ(engine::Store::GetString("platform"), "IPAD");
}

TEST_F(Startup, LogOutKeepsExactlyTheGuestIdentityPlatformAndScoreVersion) {
    Boot();
    engine::Store::SetString("guest_name", "Guest4711");
    engine::Store::SetString("guest_token", "t0k3n");
    // The session's token must go while guest_token stays, so the two keys may not be treated
    // alike.
    engine::Store::SetString("token", "session");
    engine::Store::SetInt("high_score", 1234);
    engine::Store::SetString("key_bindings", "LeftArrow");
    MainManager::LogOut();
    EXPECT_EQ(engine::Store::GetString("guest_name"), "Guest4711");
    EXPECT_EQ(engine::Store::GetString("guest_token"), "t0k3n");
    EXPECT_EQ(engine::Store::GetString("platform"), "STANDALONE_LINUX");
    EXPECT_EQ(engine::Store::GetString("score_version"), "v0.2");
    // logged_in was stored as 0 by Boot, and log-out has to remove the key, not just reset its
    // value.
    for (const char* gone : {"token", "high_score", "key_bindings", "logged_in"})
        EXPECT_FALSE(engine::Store::HasKey(gone)) << gone;
}

TEST_F(Startup, LogOutWithoutAGuestWritesNoGuestKeysAndKeepsTheDevicesSettings) {
    Boot();
    engine::Store::SetInt("text_size", 150);
    // A stored 0 is a setting too and has to survive as 0, not vanish as if it had never been set.
    engine::Store::SetInt("colorblind_marks", 0);
    engine::Store::SetInt("reduced_flashing", 1);
    engine::Store::SetInt("fullscreen", 1);
    engine::Store::SetInt("difficulty", 3);
    MainManager::LogOut();
    // HasKey would also find a key holding an empty string, so this catches a log-out that writes
    // back a guest who was not there.
    EXPECT_FALSE(engine::Store::HasKey("guest_name"));
    EXPECT_FALSE(engine::Store::HasKey("guest_token"));
    // Comparing the whole store also catches a leftover that no one thought to name. Difficulty
    // was stored above and is missing here, so it does not count as a setting of the device.
    EXPECT_EQ(engine::Store::DumpJson(),
              R"({"colorblind_marks":0,"fullscreen":1,"platform":"STANDALONE_LINUX",)"
              R"("reduced_flashing":1,"score_version":"v0.2","text_size":150})");
}

TEST(MenuRoutes, EveryMenuKeyOnceWithAScreen) {
    const auto routes = shell::MenuManager::Routes();
    // The count is fixed by hand, so adding or removing a menu means changing it here too.
    ASSERT_EQ(routes.size(), 37u);
    std::set<std::string_view> keys;
    for (const auto& route : routes) {
        keys.insert(route.key);
        EXPECT_TRUE(route.show && route.hide) << route.key;
    }
    // The set swallows repeated keys, so a key used twice makes it smaller than the list.
    EXPECT_EQ(keys.size(), routes.size());
    for (std::string_view key : {"START", "FLOWER", "PAUSE", "GAME", "LOGIN", "STORE", "BOOSTS"})
        EXPECT_TRUE(keys.count(key)) << key;
}

// Every name in a stage's order stands for exactly one registered part, and every registered part
// has its place in an order: a subsystem that registers a part the order lacks never starts it.
TEST(StartupOrder, EveryRegisteredPartHasItsPlaceOnce) {
    using shell::Stage;
    // The stages are listed by hand; a new one is checked only once it is added here.
    for (Stage stage : {Stage::ToolkitHooks, Stage::CoreManager, Stage::Manager, Stage::Initialize,
                        Stage::Screen, Stage::LoggedOut}) {
        const auto order = shell::StartupOrder(stage);
        std::set<std::string_view> listed(order.begin(), order.end());
        EXPECT_EQ(listed.size(), order.size()) << "a name twice in stage " << int(stage);
        EXPECT_EQ(shell::GameParts::InOrder(stage, order).size(), order.size())
            << "a name without a part, or with two, in stage " << int(stage);
        // This is the other direction: the checks above start from the names in the order, this
        // one from the registered parts.
        for (const shell::Part& part : shell::GameParts::All())
            if (part.stage == stage) {
                EXPECT_TRUE(listed.count(part.name)) << part.name << " has no place";
            }
    }
}

TEST_F(Startup, RouterTreatsScreensNotInTheGameAsUnknownKeys) {
    Boot();
    shell::MenuManager::ShowMenu("START");
    shell::MenuManager::ShowMenu("TUTORIAL");
    // A key without a screen still becomes the current menu, so callers can't take the current key
    // as proof that something is shown.
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "TUTORIAL");
    EXPECT_FALSE(shell::MenuManager::IsOnFlowerScreen());
    // The flower screen covers more than one key: PLANT_SEED counts as being on it too.
    shell::MenuManager::ShowMenu("PLANT_SEED");
    EXPECT_TRUE(shell::MenuManager::IsOnFlowerScreen());
}

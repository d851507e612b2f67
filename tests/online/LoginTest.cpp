/*
 * Drives the login code through the answers a server can give and the states the local store can
 * be in, then checks the stored keys, the screen and the log. The fixture builds the start-up
 * scene on a fresh store, and most of its tests pass a hand-made answer straight to
 * HandleSuccessfulLogin, so no request is needed. The tests about connection failures and refusals
 * go through the network path instead and run frames until the screen changes. The store, the
 * screen and the managers are global state shared by those steps, so the order of store writes,
 * logins and frames within a test matters.
 */
#include "LoopbackHttpServer.h"
#include "OnlineWorld.h"

#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "menus/TitleScreen.h"
#include "online/LocalKeys.h"
#include "online/LoginManager.h"
#include "online/PreferenceManager.h"
#include "online/ServerManager.h"
#include "puzzle/AccessibilityOptions.h"
#include "puzzle/GameManager.h"
#include "shell/InitializerScript.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/ImageManager.h"
#include "ui/MenuFocus.h"
#include "ui/TextManager.h"

#include <gmock/gmock.h>

#include <set>

using engine::Json;
using engine::Store;
using online::LoginManager;

namespace {

// The game after its start-up frame, on a fresh store: the login screen shows.
class Login : public OnlineWorld {
protected:
    // The base world has to exist before the start-up scene is created in it, and one frame lets
    // that scene show the login screen. The log listener is added last, so log holds lines written
    // after start-up and not those of the start-up itself.
    void SetUp() override {
        OnlineWorld::SetUp();
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
        listener = engine::AddLogListener([this](const std::string& line) { log.push_back(line); });
    }
    // The listener captures this fixture, so it is removed before the base tears down; a line
    // logged later would otherwise be pushed into a fixture that is going away.
    void TearDown() override {
        engine::RemoveLogListener(listener);
        OnlineWorld::TearDown();
    }
    // Builds a complete login answer for player 12 on build 3. The extra text is pasted in just
    // before the closing brace, so it must start with a comma and hold whole members, for example
    // ,"num_friend_requests":3 and so on. Nothing checks for a member given twice: a test that
    // wants another value for a member already here has to cut the old one out first.
    static std::string Answer(const std::string& extra = "") {
        return R"({"build_version":3,"token":"T0K","name":"ember","name_formatted":"Ember","id":12,"guest":false,)"
               R"("high_score":{"score":5,"speed":2,"score_index":1,"speed_index":1},"player_high_scores":[5],)"
               R"("player_high_speeds":[2],"flower":{"flower_state":"UNPLANTED"})" +
               extra + "}";
    }
    std::vector<std::string> log;
    int listener = 0;
};

} // namespace

// The hash is the plain sum of the character codes: "abc" gives 97 + 98 + 99 = 294. Ten "0"
// characters add 10 * 48 = 480 to the prefix and ten "z" add 10 * 122 = 1220, which are the bounds
// for a name's random tail. The seed is fixed, so the 200 names are the same on each run.
TEST(GuestName, HasSixteenCharactersAndAHashInRange) {
    EXPECT_EQ(LoginManager::nameHash("abc"), 294);
    EXPECT_EQ(LoginManager::nameHash("guest_0000000000"), LoginManager::nameHash("guest_") + 480);
    engine::Random::Seed(3);
    for (int i = 0; i < 200; ++i) {
        const std::string name = LoginManager::NewGuestName();
        ASSERT_EQ(name.size(), 16u);
        ASSERT_TRUE(name.starts_with("guest_"));
        const int tail = LoginManager::nameHash(name) - LoginManager::nameHash("guest_");
        EXPECT_GE(tail, 480);  // ten "0"
        EXPECT_LE(tail, 1220); // ten "z"
        for (char c : name.substr(6))
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << name;
    }
}

TEST_F(Login, AFreshStoreShowsTheLoginScreenWithTheWelcome) {
    EXPECT_TRUE(LoginManager::isLoginScreenShowing());
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("guestButton"));
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("forgotPasswordButton"));
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("accountButton"));
    EXPECT_EQ(LoginManager::welcomeText(), "<size=36>Welcome!</size>");
    EXPECT_NE(menus::TitleScreen::GetTitleScreen(), nullptr);
    EXPECT_TRUE(menus::TitleScreen::GetTitleScreen()->activeSelf());
}

TEST_F(Login, TheAccountButtonsAndTheirFocusRingsStayOnScreenApart) {
    const struct { int width, height; } sizes[] = {{1280, 720}, {1024, 768}, {1600, 720}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Device::SetScreenSize(size.width, size.height);
        Frames(1); // the layout follows the new size
        // The ring's margin is in canvas units while the boxes below are in pixels, so it is
        // scaled by screen height over canvas height. A screen twice as high gets a ring twice as
        // wide in pixels.
        const float ring = ui::MenuFocus::kRingMargin * static_cast<float>(size.height) / ui::kCanvasHeight;
        // Gives a button's pixel rectangle grown by the ring on all four sides, hence the 2 * ring
        // in width and height. A missing button is reported without ending the test, because
        // ASSERT cannot be used in a lambda that returns a value; the empty rectangle then stands
        // in for it.
        auto box = [ring](const char* key) {
            engine::UiButton* button = ui::ButtonManager::GetButton(key);
            EXPECT_NE(button, nullptr) << key;
            engine::PixelRect r = button ? button->gameObject().GetComponent<engine::UiRect>()->ScreenRect()
                                         : engine::PixelRect{};
            return engine::PixelRect{r.x - ring, r.y - ring, r.w + 2 * ring, r.h + 2 * ring};
        };
        const engine::PixelRect forgot = box("forgotPasswordButton");
        EXPECT_GE(forgot.x, 0);
        EXPECT_GE(forgot.y, 0);
        EXPECT_LE(forgot.x + forgot.w, static_cast<float>(size.width));
        EXPECT_LE(forgot.y + forgot.h, static_cast<float>(size.height));
        for (const char* other : {"guestButton", "accountButton"}) {
            const engine::PixelRect r = box(other);
            // Two boxes are apart if one ends where the other begins, or earlier, on at least one
            // axis. Touching edges count as apart: a box from 100 to 150 and one starting at 150
            // pass, one starting at 149 passes only if the vertical ranges are separate.
            const bool apart = forgot.x >= r.x + r.w || r.x >= forgot.x + forgot.w || forgot.y >= r.y + r.h ||
                               r.y >= forgot.y + forgot.h;
            EXPECT_TRUE(apart) << other;
        }
    }
}

TEST_F(Login, TheLoginScreenCarriesTheWordmarkAboveTheWelcomeOnEveryScreen) {
    // The first element is spelled as std::pair to give the list its type; the bare braces after
    // it could not be deduced alone. The last size is a portrait screen, where width is the tight
    // side.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}, {720, 1280}}) {
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        engine::Device::SetScreenSize(width, height);
        Frames(1);
        engine::UiImage* wordmark = ui::ImageManager::GetImage("loginWordmark");
        ASSERT_NE(wordmark, nullptr) << where;
        EXPECT_TRUE(wordmark->gameObject().activeInHierarchy()) << where;
        ASSERT_NE(wordmark->sprite, nullptr) << where;
        EXPECT_EQ(wordmark->sprite->name, "Sprites/ElemoraLogo01") << where;
        const engine::PixelRect mark = wordmark->rect()->ScreenRect();
        EXPECT_GE(mark.x, 0) << where;
        EXPECT_LE(mark.x + mark.w, static_cast<float>(width)) << where;
        EXPECT_LE(mark.y + mark.h, static_cast<float>(height)) << where;
        // Both rectangles here are in canvas units, unlike the pixel rectangle above. Their y is
        // the lower edge and grows upwards, so the wordmark's y must reach at least the welcome's
        // y plus its height.
        const engine::CanvasRect welcome = ui::TextManager::GetText("welcomeText")->textRect();
        EXPECT_GE(wordmark->rect()->canvasRect().y, welcome.y + welcome.h) << where << ": above the welcome";
    }
    LoginManager::HandleSuccessfulLogin(Answer(""));
    Frames(1);
    EXPECT_EQ(ui::ImageManager::GetImage("loginWordmark"), nullptr) << "it leaves with the screen";
}

TEST_F(Login, ASuccessfulLoginStoresTheSessionAndLeadsToTheTitleAnimation) {
    // The controls are one text of six parts split at the semicolons, and position decides the
    // key: the first part, A, becomes left_key and the sixth, Q, becomes rotate_ccw_key.
    LoginManager::HandleSuccessfulLogin(Answer(R"(,"controls":"A;D;S;W;E;Q","num_friend_requests":3)"));
    EXPECT_EQ(Store::GetString("token"), "T0K");
    EXPECT_EQ(Store::GetString("name"), "ember");
    EXPECT_EQ(Store::GetString("name_formatted"), "Ember");
    EXPECT_EQ(Store::GetInt("user_id"), 12);
    EXPECT_EQ(Store::GetInt("is_guest"), 0);
    EXPECT_EQ(Store::GetInt("num_friend_requests"), 3);
    EXPECT_EQ(Store::GetString("left_key"), "A");
    EXPECT_EQ(Store::GetString("rotate_ccw_key"), "Q");
    EXPECT_EQ(Store::GetInt("logged_in"), 1);
    EXPECT_EQ(Store::GetInt("high_score"), 5);
    EXPECT_FALSE(LoginManager::isLoginScreenShowing());
    EXPECT_TRUE(menus::TitleScreen::isStartOffered());
    EXPECT_TRUE(menus::TitleScreen::logo()->activeSelf());
}

// Covers one part too few, one too many and an empty text. The whole set is then replaced by the
// defaults, rather than the parts that could be read being kept.
TEST_F(Login, ControlsWithoutExactlySixPartsFallBackToTheDefaults) {
    for (const char* controls : {"A;B;C;D;E", "A;B;C;D;E;F;G", ""}) {
        // Cleared in each round so that the warning found below was written by this login and not
        // by the one before.
        log.clear();
        // A value that is neither in the answer nor a default: finding LeftArrow afterwards proves
        // that the fallback overwrites a stored key instead of leaving it.
        Store::SetString("left_key", "Z");
        LoginManager::HandleSuccessfulLogin(Answer(std::string(R"(,"controls":")") + controls + "\""));
        EXPECT_EQ(Store::GetString("left_key"), "LeftArrow") << controls;
        EXPECT_EQ(Store::GetString("rotate_cw_key"), "RightShift");
        EXPECT_THAT(log, testing::Contains("Warning: Controls not loaded. Using defaults."));
    }
}

TEST_F(Login, GuestIsStoredFromABooleanOrTheTextTrue) {
    // The last case has no guest member at all and must count as not a guest.
    const std::pair<const char*, int> cases[] = {
        {R"(,"guest":true)", 1}, {R"(,"guest":"true")", 1}, {R"(,"guest":false)", 0}, {"", 0}};
    for (const auto& [member, expected] : cases) {
        std::string answer = Answer(member);
        if (std::string(member).empty() || std::string(member).find("guest") != std::string::npos) {
            // Takes the standard guest member out, so that the answer holds the case's own member
            // or none, not two. The search includes the trailing comma, which the appended member
            // lacks, so it finds the standard one. Were it ever not found, erase would throw
            // std::out_of_range.
            const auto at = answer.find(R"("guest":false,)");
            answer.erase(at, std::string(R"("guest":false,)").size());
        }
        LoginManager::HandleSuccessfulLogin(answer);
        EXPECT_EQ(Store::GetInt("is_guest"), expected) << member;
    }
}

TEST_F(Login, PreferencesWrittenByTheGameComeBackAtTheNextLogin) {
    // The values are chosen to differ from the defaults where the tests here show one, such as 70
    // against 65 for the horizontal sensitivity and marks 0 against 1, so a default cannot pass
    // for a restored value.
    Store::SetInt("current_skin", 4);
    Store::SetInt("mute", 1);
    Store::SetInt("sound_volume", 3);
    Store::SetInt("music_volume", 7);
    Store::SetString("mobile_control", "MODERN");
    Store::SetInt("modern_horizontal_sensitivity", 70);
    Store::SetInt("modern_vertical_sensitivity", 40);
    Store::SetInt("modern_lock", 1);
    Store::SetInt("colorblind_marks", 0);
    Store::SetInt("reduced_flashing", 1);
    Store::SetInt("text_size", 150);
    // The text has bare keys, so it is not strict JSON and the login must read this looser form.
    // The difficulty was not stored above and still appears, as 2.
    const std::string text = online::PreferenceManager::generatePreferencesString();
    EXPECT_EQ(text,
              "{current_skin:4,mute:1,sound_volume:3,music_volume:7,difficulty:2,mobile_control:\"MODERN\","
              "modern_horizontal_sensitivity:70,modern_vertical_sensitivity:40,modern_lock:1,"
              "colorblind_marks:0,reduced_flashing:1,text_size:150}");
    // Empties the store so that the values checked below can come only from the answer.
    Store::DeleteAll();
    // The preferences travel as a JSON string, not as a nested object. Wrapping the text in Json
    // and dumping it adds the outer quotes and escapes the inner ones around MODERN, which would
    // otherwise end the string early.
    LoginManager::HandleSuccessfulLogin(Answer(",\"preferences\":" + Json(text).Dump()));
    EXPECT_EQ(Store::GetInt("current_skin"), 4);
    EXPECT_EQ(Store::GetInt("mute"), 1);
    EXPECT_EQ(Store::GetInt("sound_volume"), 3);
    EXPECT_EQ(Store::GetInt("music_volume"), 7);
    EXPECT_EQ(Store::GetString("mobile_control"), "MODERN");
    EXPECT_EQ(Store::GetInt("modern_horizontal_sensitivity"), 70);
    EXPECT_EQ(Store::GetInt("modern_vertical_sensitivity"), 40);
    EXPECT_EQ(Store::GetInt("modern_lock"), 1);
    EXPECT_EQ(Store::GetInt("colorblind_marks"), 0);
    EXPECT_EQ(Store::GetInt("reduced_flashing"), 1);
    EXPECT_EQ(Store::GetInt("text_size"), 150);
}

// A key that is absent from readable preferences leaves the stored value alone, so a server copy
// that holds current_skin alone does not reset the marks or the text size.
TEST_F(Login, AccessibilityChoicesTheServerNeverHeardOfStayAsTheDeviceHasThem) {
    Store::SetInt("colorblind_marks", 0);
    Store::SetInt("text_size", 125);
    LoginManager::HandleSuccessfulLogin(Answer(R"(,"preferences":"{current_skin:1}")"));
    EXPECT_EQ(Store::GetInt("colorblind_marks"), 0);
    EXPECT_EQ(Store::GetInt("text_size"), 125);
    EXPECT_FALSE(puzzle::AccessibilityOptions::ReducedFlashing()) << "off unless chosen";
}

TEST_F(Login, UnreadablePreferencesAreTreatedAsAbsent) {
    Store::SetInt("current_skin", 4);
    Store::SetInt("modern_lock", 1);
    // The text breaks off after its first entry. Although current_skin:4 could be read from it,
    // nothing is taken from the half: the skin goes to its default 0, as with no preferences at
    // all.
    LoginManager::HandleSuccessfulLogin(Answer(R"(,"preferences":"{current_skin:4,")"));
    EXPECT_EQ(Store::GetInt("current_skin"), 0);
    EXPECT_EQ(Store::GetInt("mute"), 0);
    EXPECT_EQ(Store::GetInt("sound_volume"), 10);
    EXPECT_EQ(Store::GetString("mobile_control"), "BALANCED");
    EXPECT_EQ(Store::GetInt("modern_horizontal_sensitivity"), 65);
    EXPECT_EQ(Store::GetInt("modern_vertical_sensitivity"), 55);
    EXPECT_EQ(Store::GetInt("modern_lock"), 1) << "left as it was";
    EXPECT_EQ(Store::GetString("platform"), "STANDALONE_LINUX");
}

TEST_F(Login, ANewerBuildOnTheServerStopsAtTheUpdateMessage) {
    std::string answer = Answer();
    // 17 is the length of the replaced text, "build_version":3 with its quotes and digit. The
    // answer is otherwise a valid login, so the raised build number alone keeps the token from
    // being stored.
    answer.replace(answer.find("\"build_version\":3"), 17, "\"build_version\":4");
    LoginManager::HandleSuccessfulLogin(answer);
    EXPECT_TRUE(LoginManager::isShowingVersionUpdate());
    EXPECT_FALSE(Store::HasKey("token"));
    EXPECT_EQ(Store::GetInt("logged_in"), 0);
    EXPECT_FALSE(menus::TitleScreen::isStartOffered());
}

TEST_F(Login, AnAnswerWithoutASessionKeepsTheStoredOne) {
    Store::SetString("name", "ember");
    Store::SetString("token", "kept");
    // In order: nothing, JSON cut short, valid JSON that is not an object, and an object with a
    // name but no token. The last shows that the name is not written unless a session comes with
    // it.
    for (const char* garbage : {"", "{\"token\":", "[1,2]", "{\"name\":\"x\"}"}) {
        LoginManager::HandleSuccessfulLogin(garbage);
        EXPECT_EQ(Store::GetString("token"), "kept") << garbage;
        EXPECT_EQ(Store::GetString("name"), "ember");
        EXPECT_EQ(Store::GetInt("logged_in"), 0);
        EXPECT_TRUE(LoginManager::isLoginScreenShowing());
    }
}

TEST_F(Login, AFirstOfflineStartFillsTheOfflinePlayer) {
    LoginManager::LoginAsOfflineGuest();
    EXPECT_EQ(Store::GetString("name"), "Offline");
    EXPECT_EQ(Store::GetInt("user_id"), 0);
    for (const char* key :
         {"coins", "gems", "earth", "water", "fire", "air", "void", "high_score", "high_speed"}) {
        EXPECT_TRUE(Store::HasKey(key)) << key;
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(Store::GetInt(key, -1), 0) << key;
    }
    EXPECT_EQ(Store::GetString("soft_drop_key"), "DownArrow");
    EXPECT_EQ(Store::GetInt("sound_volume"), 10);
    EXPECT_EQ(Store::GetInt("music_volume"), 10);
    EXPECT_FALSE(Store::HasKey("is_guest"));
    EXPECT_TRUE(menus::TitleScreen::isStartOffered());

    // A later offline start keeps the stored name.
    Store::SetString("name", "ember");
    LoginManager::LoginAsOfflineGuest();
    EXPECT_EQ(Store::GetString("name"), "ember");
}

TEST_F(Login, WithASessionStoredAndNoNetworkTheGameStartsAsTheOfflineGuest) {
    // Drops the scene that SetUp built with an empty store. The session, platform and network
    // state must be in place before the new scene is created, since start-up decides from them
    // whether to show the login screen.
    engine::World::Reset();
    Store::DeleteAll();
    Store::SetString("name", "ember");
    Store::SetString("token", "T");
    engine::Device::SetPlatform("ANDROID");
    engine::Device::SetInternetReachable(false);
    shell::InitializerScript::CreateStartupScene();
    Frames(3);
    EXPECT_FALSE(LoginManager::isLoginScreenShowing());
    EXPECT_EQ(Store::GetString("name"), "ember");
    EXPECT_TRUE(menus::TitleScreen::isStartOffered());
    EXPECT_EQ(Store::GetInt("logged_in"), 0);
}

TEST(LocalKeyTable, HoldsEveryKeyOnceWithItsDefaults) {
    std::set<std::string_view> seen;
    for (const auto& entry : online::LocalKeys()) {
        EXPECT_TRUE(seen.insert(entry.key).second) << entry.key;
        // Each entry may carry a default of its own type only: an Int key has no text default, a
        // text key no number. An entry with neither default passes too.
        const bool typed = entry.type == online::LocalKeyType::Int ? !entry.defaultText : !entry.defaultInt;
        EXPECT_TRUE(typed) << entry.key << ": the default's type is the key's";
    }
    // Adding or removing a key in the table means changing this count as well.
    EXPECT_EQ(seen.size(), 89u);
    EXPECT_EQ(online::DefaultInt("colorblind_marks"), 1) << "the marks are on for a new player";
    EXPECT_EQ(online::DefaultInt("modern_horizontal_sensitivity"), 65);
    EXPECT_EQ(online::DefaultInt("air_boost_max"), 3);
    EXPECT_EQ(online::DefaultText("hard_drop_key"), "UpArrow");
    EXPECT_EQ(online::DefaultText("mobile_control"), "BALANCED");
    EXPECT_EQ(online::FindLocalKey("no_such_key"), nullptr);
}

TEST_F(Login, AServerWhoseNameCannotBeResolvedLeadsToTheOfflineGuest) {
    Store::SetString("name", "ember");
    Store::SetString("token", "T");
    // The top-level name .invalid is reserved and never resolves, so the lookup fails wherever the
    // test runs. The address is set before checkAutoLogin, which makes its request from it.
    online::ServerManager::apiURL = "http://no-such-host.invalid/api/v2/";
    LoginManager::checkAutoLogin();
    ASSERT_TRUE(RunUntil([] { return menus::TitleScreen::isStartOffered(); }, 20));
    EXPECT_FALSE(LoginManager::isLoginScreenShowing());
    EXPECT_EQ(Store::GetString("name"), "ember");
    EXPECT_EQ(Store::GetInt("logged_in"), 0);
    EXPECT_THAT(log, testing::Contains(testing::StartsWith("SERVER ERROR: Couldn't resolve host")));
}

TEST_F(Login, ARefusedGuestCreationShowsTheFormAgainAndSaysWhy) {
    struct Case {
        int status;
        const char* body;
        std::string welcome;
    };
    // The first body is JSON with an error, whose text is shown to the player inside markup. The
    // second is not JSON, so a general message takes its place.
    const Case cases[] = {
        {422, R"({"error":"Too many guests from here."})",
         "<size=20><color=#911>Guest login failed: Too many guests from here.</color></size>"},
        {500, "<html>busy</html>", "Guest login failed. Try again."},
    };
    for (const Case& c : cases) {
        // The server lives for one round and answers each request with the case's refusal. It
        // holds the case by reference, which is valid because the table outlives the loop.
        testing_http::LoopbackHttpServer refusing([&c](const testing_http::Request&) {
            testing_http::Response response;
            response.status = c.status;
            response.reason = "Refused";
            response.body = c.body;
            return response;
        });
        online::ServerManager::apiURL = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/api/v2/";
        LoginManager::loginAsOnlineGuest();
        // Read before any frame is run, because the refusal replaces this progress text once it
        // has been handled.
        EXPECT_EQ(LoginManager::welcomeText(), "Creating new guest login");
        ASSERT_TRUE(RunUntil([] { return LoginManager::isLoginScreenShowing(); }));
        EXPECT_EQ(LoginManager::welcomeText(), c.welcome);
        EXPECT_EQ(Store::GetInt("logged_in"), 0);
        EXPECT_TRUE(Store::GetString("guest_token").empty());
    }
}

TEST_F(Login, TheDifficultyFollowsThePlayerNotTheDevice) {
    using puzzle::GameManager;
    ASSERT_NE(GameManager::instance, nullptr);
    // chosen online, kept by an offline start of the same store
    LoginManager::HandleSuccessfulLogin(Answer(R"(,"preferences":"{difficulty:3}")"));
    EXPECT_EQ(GameManager::difficulty(), 3);
    // 1 differs from the server's 3 and from the default 2, so the check after the offline start
    // can pass only if the player's own choice was kept.
    GameManager::SetDifficulty(1);
    LoginManager::LoginAsOfflineGuest();
    EXPECT_EQ(GameManager::difficulty(), 1) << "an offline start keeps the difficulty chosen";
    // after a log-out the next player, with no saved preferences, plays at NORMAL
    shell::MainManager::LogOut();
    LoginManager::HandleSuccessfulLogin(Answer());
    EXPECT_EQ(GameManager::difficulty(), 2);
    // Moves the difficulty away from 2 again; otherwise the last check would pass on the value
    // left by the login before it.
    GameManager::SetDifficulty(3);
    shell::MainManager::LogOut();
    LoginManager::LoginAsOfflineGuest();
    EXPECT_EQ(GameManager::difficulty(), 2) << "a fresh offline player too";
}

TEST_F(Login, PreferencesTheServerNeverGotWinOverItsOlderCopy) {
    // The id matches the 12 in the answer. The unsaved key holds the id of the player whose change
    // was not sent, and the local values win only when that id is the one logging in.
    Store::SetInt("user_id", 12);
    // A stored 0 counts as a real choice here: it must survive the server's 4 and not be taken for
    // a missing value.
    Store::SetInt("music_volume", 0);
    Store::SetInt("current_skin", 4);
    // a save that never reached the server (offline, or the game closed before the answer)
    Store::SetInt(online::PreferenceManager::kUnsavedKey, 12);
    LoginManager::HandleSuccessfulLogin(Answer(R"(,"preferences":"{current_skin:0,music_volume:4}")"));
    EXPECT_EQ(Store::GetInt("music_volume"), 0);
    EXPECT_EQ(Store::GetInt("current_skin"), 4);
    // another player's unsent change is not this one's
    Store::SetInt(online::PreferenceManager::kUnsavedKey, 99);
    LoginManager::HandleSuccessfulLogin(Answer(R"(,"preferences":"{current_skin:0,music_volume:4}")"));
    EXPECT_EQ(Store::GetInt("music_volume"), 4);
    EXPECT_EQ(Store::GetInt("current_skin"), 0);
}

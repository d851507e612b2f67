// A guest's identity on the device survives every failure of its sign-in: only the server's own
// word that the guest's session is gone makes a new guest, and even then the old one is kept
// aside. Played against fakes that answer each status, and against the real server behind a
// proxy that drops, cuts, delays and replaces answers.
#include "FaultProxy.h"
#include "GameSession.h"
#include "LoopbackHttpServer.h"
#include "OnlineWorld.h"
#include "ServerProcess.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "online/ServerManager.h"
#include "shell/InitializerScript.h"
#include "shell/MainManager.h"

#include <gtest/gtest.h>

#include <mutex>

using engine::Json;
using engine::Store;
using online::LoginManager;

namespace {

constexpr const char* kGuestName = "guest_abcdefghij";
constexpr const char* kGuestToken = "the-guests-own-token";

// Builds the JSON of a successful sign-in. The id is 77 for whichever name is given, so the tests
// tell accounts apart by name and token.
std::string LoginAnswerFor(const std::string& name, const std::string& token) {
    Json answer = Json::Object();
    answer.Set("build_version", 2)
        .Set("token", token)
        .Set("name", name)
        .Set("name_formatted", name)
        .Set("id", 77)
        .Set("guest", true)
        .Set("flower", Json::Parse(R"({"flower_state":"UNPLANTED","coins":0})"));
    return answer.Dump();
}

// A server that answers every sign-in with one canned answer and creates guests on request.
class CannedServer {
public:
    // The lock guards targets_, which this handler writes and Count reads. A request to /users is
    // answered with the very name it asked for, as a client that checks the name in the answer
    // requires; other requests get the canned answer.
    explicit CannedServer(testing_http::Response signIn)
        : http_([this, signIn](const testing_http::Request& request) {
              std::lock_guard lock(mutex_);
              targets_.push_back(request.target);
              if (request.target.ends_with("/users")) {
                  std::string name;
                  for (const auto& [field, value] : testing_http::DecodeForm(request.body))
                      if (field == "user[name]") name = value;
                  testing_http::Response created;
                  created.body = LoginAnswerFor(name, "a-new-guests-token");
                  return created;
              }
              return signIn;
          }) {}
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(http_.Port()) + "/api/v2/"; }
    // Matches a part of the target, so the path can be given without the /api/v2 prefix.
    int Count(std::string_view path) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const std::string& target : targets_)
            n += target.find(path) != std::string::npos;
        return n;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> targets_;
    // Declared last so that it is built after, and destroyed before, the mutex and list its
    // handler uses.
    testing_http::LoopbackHttpServer http_;
};

// A delay above zero holds the answer back, which lets a test outlast the client's time-outs.
testing_http::Response Answer(int status, std::string body, double delaySeconds = 0) {
    testing_http::Response response;
    response.status = status;
    response.reason = status == 200 ? "OK" : "Refused";
    response.body = std::move(body);
    response.delaySeconds = delaySeconds;
    return response;
}

// Starts each test with the scene up, a log listener attached and a guest's name and token already
// in the store, as on a device that has played before.
class GuestSignIn : public OnlineWorld {
protected:
    void SetUp() override {
        OnlineWorld::SetUp();
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
        listener = engine::AddLogListener([this](const std::string& line) { log.push_back(line); });
        Store::SetString("guest_name", kGuestName);
        Store::SetString("guest_token", kGuestToken);
    }
    // Runs even when an ASSERT ends a test early, so shortened time-outs do not reach the next
    // test. The listener goes first because it writes to this fixture's log.
    void TearDown() override {
        engine::RemoveLogListener(listener);
        engine::Http::SetTimeouts(10, 30);
        OnlineWorld::TearDown();
    }
    std::vector<std::string> log;
    int listener = 0;
};

} // namespace

TEST_F(GuestSignIn, EveryFailureButTheServersWordKeepsTheGuestAndSaysTryAgain) {
    struct Case {
        const char* what;
        testing_http::Response signIn;
    };
    // Neither the status nor the words are enough alone: the 401 here carries a page instead of a
    // JSON error, and the 429 and 503 carry a JSON error with another status. The answer cut to 40
    // characters is an unclosed JSON object, so it cannot be parsed although its status is 200.
    const Case cases[] = {
        {"too many requests",
         Answer(429, R"({"error":"Too many failed sign-ins; please wait a few minutes."})")},
        {"a server fault", Answer(500, "<html>Internal Server Error</html>")},
        {"a busy server with words", Answer(503, R"({"error":"The server is busy."})")},
        {"a gateway with nothing", Answer(502, "")},
        {"a proxy's refusal page", Answer(400, "<html>Bad Request</html>")},
        {"a 401 that is not the server's", Answer(401, "<html>Unauthorized</html>")},
        {"a 403 without words", Answer(403, "{}")},
        {"a success that cannot be read", Answer(200, "<html>welcome</html>")},
        {"a success cut short", Answer(200, LoginAnswerFor(kGuestName, kGuestToken).substr(0, 40))},
        {"a success for another name", Answer(200, LoginAnswerFor("guest_zzzzzzzzzz", "other"))},
        {"an answer later than the time-out", Answer(200, LoginAnswerFor(kGuestName, kGuestToken), 3)},
    };
    // The last case delays its answer by 3 seconds, longer than either value, so the client gives
    // up first.
    engine::Http::SetTimeouts(1, 0.5);
    for (const Case& c : cases) {
        // A new server for each case starts the request count at zero. Its port may differ, so the
        // game's URL is set again each time.
        CannedServer server(c.signIn);
        online::ServerManager::apiURL = server.Url();
        log.clear();
        LoginManager::loginAsOnlineGuest();
        ASSERT_TRUE(RunUntil([] { return LoginManager::isLoginScreenShowing(); })) << c.what;
        EXPECT_EQ(Store::GetString("guest_name"), kGuestName) << c.what;
        EXPECT_EQ(Store::GetString("guest_token"), kGuestToken) << c.what;
        EXPECT_EQ(server.Count("/users"), 0) << c.what << ": no new guest was asked for";
        EXPECT_NE(LoginManager::welcomeText().find("Try again"), std::string::npos)
            << c.what << ": " << LoginManager::welcomeText();
        EXPECT_EQ(Store::GetInt("logged_in"), 0) << c.what;
        // The previous_ keys appear when a guest is replaced, so their absence shows that no
        // replacement began.
        EXPECT_FALSE(Store::HasKey("previous_guest_name")) << c.what;
    }
}

TEST_F(GuestSignIn, TheServersWordThatTheSessionIsGoneMakesANewGuestAndKeepsTheOldAside) {
    // This is the one combination that may replace the guest: status 401 together with a JSON
    // error text.
    CannedServer server(Answer(401, R"({"error":"Your session has ended; please sign in again."})"));
    online::ServerManager::apiURL = server.Url();
    LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(RunUntil([] { return menus::TitleScreen::isStartOffered(); }));
    EXPECT_EQ(server.Count("/users"), 1);
    // The new name comes from the game's own request and is echoed by CannedServer, so the test
    // can check only that it differs from the old one. The token is fixed by the server and can be
    // compared whole.
    EXPECT_NE(Store::GetString("guest_name"), kGuestName);
    EXPECT_EQ(Store::GetString("guest_token"), "a-new-guests-token");
    EXPECT_EQ(Store::GetString("previous_guest_name"), kGuestName);
    EXPECT_EQ(Store::GetString("previous_guest_token"), kGuestToken);

    // A log-out keeps both guests on the device.
    shell::MainManager::LogOut();
    EXPECT_EQ(Store::GetString("previous_guest_name"), kGuestName);
    EXPECT_EQ(Store::GetString("previous_guest_token"), kGuestToken);
    EXPECT_EQ(Store::GetString("guest_token"), "a-new-guests-token");
}

TEST_F(GuestSignIn, AFailedAutomaticResumeKeepsTheSessionAndSaysTryAgain) {
    // The automatic sign-in resumes the session under name and token, which are separate from the
    // guest_ keys the fixture fills.
    Store::SetString("name", kGuestName);
    Store::SetString("token", kGuestToken);
    CannedServer server(Answer(503, "<html>maintenance</html>"));
    online::ServerManager::apiURL = server.Url();
    LoginManager::checkAutoLogin();
    // The count shows only that the request arrived. The log line and the two extra frames give
    // the game time to handle the answer before the screen is checked.
    ASSERT_TRUE(RunUntil([&] { return server.Count("/sessions") == 1 && !log.empty(); }));
    Frames(2);
    EXPECT_TRUE(LoginManager::isLoginScreenShowing());
    EXPECT_EQ(Store::GetString("token"), kGuestToken);
    EXPECT_NE(LoginManager::welcomeText().find("Try again"), std::string::npos)
        << LoginManager::welcomeText();
}

TEST_F(GuestSignIn, ALoginAnswerForAnotherNameIsNotStored) {
    // A corrupted answer (its name altered) would be refused at every later start.
    Store::SetString("name", "ember");
    Store::SetString("token", "kept");
    // One letter differs from the stored "ember", so the answer parses well and has status 200 but
    // must still be turned down.
    CannedServer server(Answer(200, LoginAnswerFor("embex", "T2")));
    online::ServerManager::apiURL = server.Url();
    LoginManager::checkAutoLogin();
    ASSERT_TRUE(RunUntil([&] { return server.Count("/sessions") == 1 && !log.empty(); }));
    Frames(2);
    EXPECT_TRUE(LoginManager::isLoginScreenShowing());
    EXPECT_EQ(Store::GetString("name"), "ember");
    EXPECT_EQ(Store::GetString("token"), "kept");
    EXPECT_EQ(Store::GetInt("logged_in"), 0);
    // The same name in another case is the same account.
    CannedServer sameName(Answer(200, LoginAnswerFor("Ember", "T3")));
    // The stored session is still "ember" with token "kept", so the automatic sign-in can run
    // again without any setup. This time the new token replaces the old one.
    online::ServerManager::apiURL = sameName.Url();
    LoginManager::checkAutoLogin();
    ASSERT_TRUE(RunUntil([] { return menus::TitleScreen::isStartOffered(); }));
    EXPECT_EQ(Store::GetString("token"), "T3");
}

TEST_F(GuestSignIn, AGuestCreatedForAnotherNameIsNotKept) {
    // Without stored credentials there is no guest to sign in, so pressing GUEST has to ask the
    // server to create one.
    Store::DeleteKey("guest_name");
    Store::DeleteKey("guest_token");
    // Unlike CannedServer, this one ignores the requested name and returns a fixed other one,
    // which must leave no token behind.
    testing_http::LoopbackHttpServer server([](const testing_http::Request&) {
        testing_http::Response created;
        created.body = LoginAnswerFor("guest_notasked00", "stolen");
        return created;
    });
    online::ServerManager::apiURL = "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/v2/";
    LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(RunUntil([] { return LoginManager::isLoginScreenShowing(); }));
    EXPECT_FALSE(Store::HasKey("guest_token"));
    EXPECT_EQ(Store::GetInt("logged_in"), 0);
}

// The real server behind the fault proxy: the guest made at the first GUEST press signs in again
// after every fault, as the same account.
TEST(GuestThroughFaults, TheSameGuestSignsInOnceTheNetworkHeals) {
    if (!ServerProcess::HaveRealServer()) GTEST_SKIP() << "elemora-server is not part of this build";
    ServerProcess server;
    ASSERT_TRUE(server.StartRealServer());
    testsupport::FaultProxy proxy(server.Port());
    // Locals are destroyed in reverse order, so the game goes before the proxy and the server it
    // talks to. The store file lies in the server's folder and is reopened by Restart.
    GameSession game({server.Folder() + "/guest.db", proxy.Address()});
    game.Start();
    game.Frames(30);
    LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(game.RunUntil([] { return menus::TitleScreen::isStartOffered(); }));
    // Taken after the first sign-in as the reference for every later check; the user id is what
    // proves that the account is the same, not just the name.
    const std::string name = Store::GetString("guest_name"), token = Store::GetString("guest_token");
    const int userId = Store::GetInt("user_id");
    ASSERT_FALSE(name.empty());

    // Signed out on this device; the guest's credentials stay.
    shell::MainManager::LogOut();
    game.Restart();
    game.Frames(30);
    ASSERT_TRUE(LoginManager::isLoginScreenShowing());
    engine::Http::SetTimeouts(1, 0.5);
    using testsupport::Fault;
    // The rules target the sign-in path. One replacement body is a page that cannot be parsed, the
    // other is valid JSON for someone else's name, so both the parsing and the name check are
    // exercised.
    const testsupport::FaultRule faults[] = {
        {"sessions", Fault::Drop},
        {"sessions", Fault::CutAnswer},
        {"sessions", Fault::TruncateBody},
        {"sessions", Fault::ReplaceBody, 0, "<html>captive portal</html>"},
        {"sessions", Fault::ReplaceBody, 0, R"({"token":"x","name":"guest_someoneelse","id":3})"},
        {"sessions", Fault::Delay, 2000},
    };
    for (const auto& fault : faults) {
        proxy.Add(fault);
        LoginManager::loginAsOnlineGuest();
        // RunUntil tests its condition before stepping, and the login screen is already up from
        // the previous round. This frame lets the new attempt start first.
        game.Frames(1);
        ASSERT_TRUE(game.RunUntil([] { return LoginManager::isLoginScreenShowing(); }, 15));
        EXPECT_EQ(Store::GetString("guest_name"), name);
        EXPECT_EQ(Store::GetString("guest_token"), token);
        EXPECT_EQ(Store::GetInt("logged_in"), 0);
    }
    // The proxy has counted since the start of the test, so 1 covers the first sign-in and all the
    // failed ones together.
    EXPECT_EQ(proxy.Count("/users"), 1) << "only the first press created a guest";
    // No fixture restores the time-outs here, and the last sign-in should have the normal time to
    // succeed.
    engine::Http::SetTimeouts(10, 30);
    game.Frames(200); // the delayed answer's connection ends
    LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(game.RunUntil([] { return menus::TitleScreen::isStartOffered(); }));
    EXPECT_EQ(Store::GetInt("user_id"), userId) << "the same account";
    EXPECT_EQ(Store::GetString("guest_name"), name);
    game.Stop();
}

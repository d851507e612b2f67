/*
 * Runs ServerManager's requests against a small HTTP server on the loopback address and checks
 * both ends: what the server received, and what the callback, the log and the screen got back. A
 * test starts a request as a routine, then turns frames until its callback has been called.
 * Recorder picks its reply by the end of the request's target, so the controller name a test
 * passes also chooses success, refusal or failure. ServerClient does this in a bare world;
 * ServerMessages boots the startup scene on top, because messages need its texts.
 */
#include "LoopbackHttpServer.h"
#include "OnlineWorld.h"

#include "economy/FloatingTextManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "online/ServerManager.h"
#include "shell/InitializerScript.h"
#include "ui/CameraManager.h"
#include "ui/TextManager.h"

#include <gmock/gmock.h>

#include <mutex>

using engine::Json;
using engine::Store;
using online::ServerManager;
using testing::StartsWith;
using testing_http::LoopbackHttpServer;
using testing_http::Request;
using testing_http::Response;

namespace {

// `called` tells an answer with empty text and empty error from no answer at all.
struct Answer {
    bool called = false;
    std::string text, error;
};

// Remembers what arrived; "/api/v2/refuse" answers 422 with a JSON body, "/api/v2/broken" 500
// with a page that gives no reason.
class Recorder {
public:
    Response operator()(const Request& request) {
        // The mutex guards `requests`, so a request can be recorded on one thread while the test
        // reads the list on another.
        std::lock_guard lock(mutex);
        requests.push_back(request);
        Response response;
        if (request.target.ends_with("/refuse")) {
            response.status = 422;
            response.reason = "Unprocessable Entity";
            response.body = R"({"error":"This name is taken; please choose another."})";
        } else if (request.target.ends_with("/broken")) {
            response.status = 500;
            response.reason = "Internal Server Error";
            response.body = "<html>oops</html>";
            response.contentType = "text/html";
        } else {
            response.body = R"({"ok":true})";
        }
        return response;
    }
    // Returns a copy, which stays valid after the lock is released. At least one request must have
    // been recorded, since back() on an empty vector is undefined.
    Request Last() {
        std::lock_guard lock(mutex);
        return requests.back();
    }
    std::mutex mutex;
    std::vector<Request> requests;
};

class ServerClient : public OnlineWorld {
protected:
    // The order matters: the port is known only once the server exists, and Initialize must run
    // after the hostname holds that port. The listener comes last, so `log` starts without the
    // lines of the setup.
    void SetUp() override {
        OnlineWorld::SetUp();
        server = std::make_unique<LoopbackHttpServer>(
            [this](const Request& request) { return recorder(request); });
        shell::MainManager::hostname = "127.0.0.1:" + std::to_string(server->Port());
        ServerManager::Initialize();
        listener = engine::AddLogListener([this](const std::string& line) { log.push_back(line); });
    }
    // The listener captures this fixture, so it is removed before anything else goes. The base
    // class then shuts HTTP down while the server still exists, and the server is destroyed last.
    void TearDown() override {
        engine::RemoveLogListener(listener);
        OnlineWorld::TearDown();
        server.reset();
    }

    // The callback writes into a local variable, so Post turns frames here until it has been
    // called. If 60 seconds pass first, the expectation fails and `called` is still false in the
    // result.
    Answer Post(online::FormFields form, const std::string& controller) {
        Answer answer;
        engine::StartRoutine(ServerManager::ServerPostRequest(
            std::move(form), controller, [&answer](const std::string& text, const std::string& error) {
                answer = {true, text, error};
            }));
        EXPECT_TRUE(RunUntil([&] { return answer.called; }));
        return answer;
    }
    // Posts an empty form just to see which header goes out, and reads it from the request the
    // server recorded.
    std::string AuthorizationSent() {
        Post({}, "sessions");
        return recorder.Last().Header("Authorization");
    }

    Recorder recorder;
    std::unique_ptr<LoopbackHttpServer> server;
    std::vector<std::string> log;
    int listener = 0;
};

// The same client inside the booted game, where the floating texts exist.
class ServerMessages : public ServerClient {
protected:
    void SetUp() override {
        ServerClient::SetUp();
        // The loopback address is kept across the boot and put back afterwards, and Initialize
        // runs again so that the base address is built from it whatever the startup scene has set.
        // Clearing the log drops the lines written during the boot.
        const std::string address = shell::MainManager::hostname;
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
        shell::MainManager::hostname = address;
        ServerManager::Initialize();
        log.clear();
    }
    // Like Post with an empty form, but hands over the optional last argument, the message to show
    // on success.
    Answer PostWithMessage(const std::string& controller, std::string message) {
        Answer answer;
        engine::StartRoutine(ServerManager::ServerPostRequest(
            {}, controller,
            [&answer](const std::string& text, const std::string& error) {
                answer = {true, text, error};
            },
            std::move(message)));
        EXPECT_TRUE(RunUntil([&] { return answer.called; }));
        return answer;
    }
    // The floating texts on screen now.
    static std::vector<engine::UiText*> Floating() {
        std::vector<engine::UiText*> shown;
        // The texts are looked up by numbered name, "floatingText0" and up. A name without a text
        // is skipped, and an inactive one is not counted as shown.
        for (int i = 0; i < economy::FloatingTextManager::numTexts(); ++i)
            if (engine::UiText* text = ui::TextManager::GetText("floatingText" + std::to_string(i));
                text && text->gameObject().activeSelf())
                shown.push_back(text);
        return shown;
    }
};

} // namespace

// The table covers the choice of text: a success shows the caller's message, or nothing if that is
// empty; a refusal shows the "error" field of the JSON body in place of "Saved"; a 500 with an
// HTML body falls back to "Server Error: " and the status line; offline, the network error
// appears.
TEST_F(ServerMessages, EveryAnswerShowsItsMessageOrTheServersWordsOrWhatWentWrongAboveTheWell) {
    struct Case {
        const char* controller;
        const char* message;
        bool offline;
        std::string shown; // empty: nothing floats up
    };
    const Case cases[] = {
        {"sessions", "Creating Guest Account", false, "Creating Guest Account"},
        {"sessions", "", false, ""},
        {"refuse", "Saved", false, "This name is taken; please choose another."},
        {"broken", "Saved", false, "Server Error: HTTP/1.1 500 Internal Server Error"},
        {"sessions", "Saved", true, "No network connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // 200 frames are about 3.3 seconds of game time. The assertion below makes sure that no
        // text of the previous case is counted in this one.
        Frames(200); // earlier messages have faded
        ASSERT_TRUE(Floating().empty());
        // Both switches change together and are set again for each case, so the offline row leaves
        // nothing behind for a row added after it.
        shell::MainManager::isLocal = !c.offline;
        engine::Device::SetInternetReachable(!c.offline);
        PostWithMessage(c.controller, c.message);
        const std::vector<engine::UiText*> shown = Floating();
        if (c.shown.empty()) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        // An assertion rather than an expectation, because the lines below index shown[0].
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_THAT(shown[0]->text(), StartsWith(c.shown));
        EXPECT_EQ(shown[0]->fontSize, 30);
        EXPECT_EQ(shown[0]->color, ui::TextManager::menuFontColor());
        // Placed one unit above the world point (2.5, 12), and risen a little since.
        const engine::Vec2 at = ui::CameraManager::WorldToCanvasCoordinates({2.5f, 13, 0});
        EXPECT_NEAR(shown[0]->rect()->anchoredPosition.x, at.x, 0.01);
        EXPECT_NEAR(shown[0]->rect()->anchoredPosition.y, at.y, 40);
    }
}

// Repeats the success, refusal and failure cases with the other camera: the same words are
// expected, but in the single menu text, and no floating text may be active.
TEST_F(ServerMessages, UnderTheFlowerCameraMessagesTakeTheMenuMessageLine) {
    // The world point above the well is out of the garden's view.
    ui::CameraManager::SetScreen("FLOWER");
    const struct {
        const char* controller;
        const char* message;
        std::string shown;
    } cases[] = {
        {"sessions", "Saved", "Saved"},
        {"refuse", "Saved", "This name is taken; please choose another."},
        {"broken", "Saved", "Server Error: HTTP/1.1 500 Internal Server Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Frames(200);
        PostWithMessage(c.controller, c.message);
        engine::UiText* line = economy::FloatingTextManager::MenuText();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->gameObject().activeSelf());
        EXPECT_THAT(line->text(), StartsWith(c.shown));
        EXPECT_TRUE(Floating().empty()) << "nothing floats at the well's point";
    }
}

// Post cannot be used here, because Initialize has to come between starting the routine and
// turning the frames. The request must therefore read the base address later than the moment it is
// started.
TEST_F(ServerClient, APostStartedBeforeInitializeInTheSameFrameFindsTheBaseAddress) {
    const std::string base = shell::MainManager::hostname;
    // Undoes the Initialize of SetUp; otherwise the address would already be there and the order
    // would not be tested.
    ServerManager::apiURL.clear();
    Answer answer;
    engine::StartRoutine(ServerManager::ServerPostRequest(
        {{"user[name]", "x"}}, "sessions", [&answer](const std::string& text, const std::string& error) {
            answer = {true, text, error};
        }));
    ServerManager::Initialize();
    ASSERT_TRUE(RunUntil([&] { return answer.called; }));
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(recorder.Last().target, "/api/v2/sessions");
    EXPECT_EQ(recorder.Last().method, "POST");
}

// A null token in the table means that its key is not stored at all. The third row is the
// fallback: is_guest is 1 but guest_token is missing, so the player's token is sent.
TEST_F(ServerClient, TheAuthorizationHeaderFollowsTheStoredSession) {
    struct Case {
        int isGuest;
        const char* guestToken;
        const char* token;
        std::string expected;
    };
    const Case cases[] = {
        {1, "guest-t", "player-t", "Token guest-t"}, // a guest sends the guest token
        {0, "guest-t", "player-t", "Token player-t"},
        {1, nullptr, "player-t", "Token player-t"}, // no guest token stored
        {0, nullptr, nullptr, ""},                  // nothing stored: no header
    };
    for (const Case& c : cases) {
        // Empties the store so that a token from the previous row cannot stand in for one this row
        // leaves out.
        Store::DeleteAll();
        Store::SetInt("is_guest", c.isGuest);
        if (c.guestToken) Store::SetString("guest_token", c.guestToken);
        if (c.token) Store::SetString("token", c.token);
        EXPECT_EQ(AuthorizationSent(), c.expected) << "is_guest " << c.isGuest;
    }
}

// The form is checked twice: decoded, it must equal what was sent, and the raw body must have the
// exact escapes. The password holds "é" as its two UTF-8 bytes, so characters outside ASCII are
// covered too.
TEST_F(ServerClient, EveryReservedCharacterOfTheFormArrivesIntact) {
    const online::FormFields form = {{"user[name]", "a&b=c+d e%f"},
                                     {"user[password]", "\xc3\xa9t\xc3\xa9/?#[]@!$'()*,;"},
                                     {"version", "v0.1"}};
    ASSERT_EQ(Post(form, "sessions").error, "");
    const Request sent = recorder.Last();
    EXPECT_EQ(sent.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(testing_http::DecodeForm(sent.body), form);
    // In "a&b=c+d e%f" the signs become %26, %3D, %2B, %20 and %25. A space is thus sent as %20,
    // not as a plus, and the brackets of the field name are escaped as well.
    EXPECT_THAT(sent.body, StartsWith("user%5Bname%5D=a%26b%3Dc%2Bd%20e%25f&"));
}

// An error status does not swallow the body: the callback gets the JSON text and the status line
// together, so a caller can still read the server's reason.
TEST_F(ServerClient, AnErrorStatusDeliversTheBodyAndTheErrorAndIsLogged) {
    Store::SetString("token", "secret-token-123");
    const Answer answer = Post({}, "refuse");
    EXPECT_EQ(Json::Parse(answer.text)["error"].AsString(), "This name is taken; please choose another.");
    EXPECT_THAT(answer.error, StartsWith("HTTP/1.1 422"));
    // The time line comes first and the error second; the size is asserted before the lines are
    // indexed.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log[0], StartsWith("SERVER TIME: "));
    EXPECT_EQ(log[1], "SERVER ERROR: " + answer.error);
    // The stored token must not turn up in any logged line, neither the time nor the error.
    for (const auto& line : log)
        EXPECT_EQ(line.find("secret-token-123"), std::string::npos);
}

TEST_F(ServerClient, ASuccessLogsOnlyTheTime) {
    const Answer answer = Post({}, "sessions");
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.text, R"({"ok":true})");
    ASSERT_EQ(log.size(), 1u);
    // The pattern admits "e" and "-" because a very short time may be printed with an exponent,
    // such as 1e-05.
    EXPECT_THAT(log[0], testing::MatchesRegex("SERVER TIME: [0-9.e-]+"));
}

// The callback is still called when the device is offline, with empty text and the reason as the
// error, so a waiting caller is not left hanging. The server's own count proves that no request
// went out.
TEST_F(ServerClient, OfflineNothingIsSentAndTheCallbackHearsWhy) {
    shell::MainManager::isLocal = false;
    engine::Device::SetInternetReachable(false);
    const Answer answer = Post({{"a", "b"}}, "sessions");
    EXPECT_EQ(answer.text, "");
    EXPECT_EQ(answer.error, "No network connection");
    EXPECT_EQ(server->RequestsServed(), 0);
    EXPECT_TRUE(log.empty()) << "nothing was sent, so no time is logged";
}

// The query goes after the controller just as given, with its question mark:
// "block_game_high_scores" and "?page=2" join behind "/api/v2/".
TEST_F(ServerClient, AGetCarriesItsQueryAndTheHeader) {
    Store::SetString("token", "t1");
    Answer answer;
    engine::StartRoutine(ServerManager::ServerGetRequest(
        "?page=2", "block_game_high_scores", [&answer](const std::string& text, const std::string& error) {
            answer = {true, text, error};
        }));
    ASSERT_TRUE(RunUntil([&] { return answer.called; }));
    EXPECT_EQ(recorder.Last().method, "GET");
    EXPECT_EQ(recorder.Last().target, "/api/v2/block_game_high_scores?page=2");
    EXPECT_EQ(recorder.Last().Header("Authorization"), "Token t1");
}

// The check goes by the error's text. A name that does not resolve and a missing network count as
// unreachable; a failed connection or an HTTP error status does not.
TEST_F(ServerClient, AnUnresolvableHostCountsAsUnreachable) {
    EXPECT_TRUE(ServerManager::IsUnreachable("Couldn't resolve host: play.example"));
    EXPECT_TRUE(ServerManager::IsUnreachable("No network connection"));
    EXPECT_FALSE(ServerManager::IsUnreachable("HTTP/1.1 500 Internal Server Error"));
    EXPECT_FALSE(ServerManager::IsUnreachable("Couldn't connect to server"));
}

// Looks only at the address Initialize builds; no request is sent to the production host.
TEST_F(ServerClient, TheProductionServerIsReachedOverHttps) {
    shell::MainManager::hostname = std::string(shell::MainManager::ProductionHostname);
    ServerManager::Initialize();
    EXPECT_THAT(ServerManager::apiURL, StartsWith("https://"));
    EXPECT_TRUE(ServerManager::apiURL.ends_with("/api/v2/"));
}

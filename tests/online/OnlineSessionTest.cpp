// Whole sessions of the real game against a real elemora-server (a throw-away SQLite file on a free
// loopback port), and against a fake server that answers garbage.
#include "FloatingOnScreen.h"
#include "GameSession.h"
#include "LoopbackHttpServer.h"
#include "ServerProcess.h"
#include "puzzle/RecordWriting.h"

#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Store.h"
#include "menus/TitleScreen.h"
#include "online/LogOutMenu.h"
#include "online/LoginManager.h"
#include "online/PreferenceManager.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/HighScoreManager.h"
#include "puzzle/PauseMenu.h"
#include "puzzle/RecordQueue.h"
#include "puzzle/TutorialManager.h"
#include "shell/MenuManager.h"
#include "themes/AudioManager.h"
#include "themes/AudioMenu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>
#include <thread>

using engine::Json;
using engine::Store;
using online::LoginManager;
using puzzle::HighScoreManager;

namespace {

// Reads the store anew on each call, so a test sees the queue as it stands at that moment.
// RecordQueue::Join is the way back, for tests that write a queue of their own.
std::vector<std::string> QueuedRecords() {
    return HighScoreManager::SplitRecords(Store::GetString(HighScoreManager::queueKey));
}

// Keeps the order of the queue, so comparing with a vector checks both which games wait and the
// order they were played in. Equal scores show up as often as they are queued.
std::vector<int> QueuedScores() {
    std::vector<int> scores;
    for (const auto& record : QueuedRecords())
        scores.push_back(Json::Parse(record)["block_game_record"]["score"].AsInt());
    return scores;
}

// What the well and the game-over part report during and at the end of one game at speed 1.
void FinishGame(int score) {
    // The two point types add up to the submitted score: 1234 is logged as 1230 for DROP and 4 for
    // DESTROY_SQUARE. A score passed in should therefore be above 4. The logging comes before
    // SubmitScores, because that call queues the finished record at once.
    HighScoreManager::LogPoints(score - 4, 1, "DROP");
    HighScoreManager::LogPoints(4, 1, "DESTROY_SQUARE");
    HighScoreManager::LogCombo(2, false);
    HighScoreManager::SubmitScores(score, 1, 0, 61.9f);
}

// A record of game `n` of the signed-in player as the game writes it, at a local time of its own.
std::string StoredRecord(int score, int n, int userId = Store::GetInt("user_id")) {
    // The default userId is read from the store at each call, and so is the token further down. A
    // player has to be signed in before this is used, or the record belongs to nobody the server
    // knows.
    puzzle::FinishedGame game;
    game.score = score;
    game.seconds = 30;
    // The log has to agree with the score, so all points count as DROP and fall in a single speed
    // entry. A score of 100 gives {"point_types":{"DROP":100},"points_by_speed":[100]}.
    game.pointsLog = R"({"point_types":{"DROP":)" + std::to_string(score) + R"(},"points_by_speed":[)" +
                     std::to_string(score) + "]}";
    game.combos = R"({"water":0,"earth":0,"air":0,"fire":0,"void":0})";
    game.settings = puzzle::RecordSettingsFromStore();
    // Set after the settings were taken from the store, which would otherwise overwrite the
    // caller's choice. This is how a test makes a record of another account.
    game.settings.userId = userId;
    // Played n minutes before an hour ago: recent enough for the server to take.
    const std::time_t played = std::time(nullptr) - 3600 - 60 * static_cast<std::time_t>(n);
    // Each n gives a minute of its own: n = 0 is 3600 seconds ago, n = 599 is 39540 seconds ago,
    // just under eleven hours. The seconds are fixed at 5, so two records with the same n share
    // their time. A tm counts years from 1900 and months from 0, hence the two additions below.
    std::tm t{};
    gmtime_r(&played, &t);
    return puzzle::WriteGameRecord(game, Store::GetString("token"),
                                   {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, 5});
}

class OnlineSession : public testing::Test {
protected:
    void SetUp() override {
        // Skipping, like a failed ASSERT, returns from SetUp and keeps the test body from running.
        // The test then counts as skipped, not as failed.
        if (!ServerProcess::HaveRealServer()) GTEST_SKIP() << "elemora-server is not part of this build";
        server = std::make_unique<ServerProcess>();
        ASSERT_TRUE(server->StartRealServer()) << "the server did not start";
        // The store lies in the server's folder, so every test starts with an empty store as well
        // as an empty server, and a later GameSession can open the same file again.
        game = std::make_unique<GameSession>(
            GameSession::Setup{server->Folder() + "/store.db", server->Address()});
        game->Start();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp skipped or failed, and then there may be no
        // game to stop.
        if (game) game->Stop();
    }

    // Sends the request and runs frames until the answer has been handled. A failed ASSERT in here
    // leaves only this helper: the calling test goes on, with the failure recorded.
    void LogInAsGuest() {
        LoginManager::loginAsOnlineGuest();
        ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }))
            << "the guest login failed";
    }
    // The queue empties only when answers confirm its records, so this waits for the server and
    // not just for the sending. It returns the result instead of asserting, so the caller's ASSERT
    // can end the test itself.
    bool RunUntilQueueEmpty() {
        return game->RunUntil([] { return Store::GetString(HighScoreManager::queueKey).empty(); });
    }
    // The token must never reach the log.
    void ExpectTokenNeverLogged() {
        for (const std::string key : {"token", "guest_token"}) {
            const std::string token = Store::GetString(key);
            // An empty string is found at position 0 of any line, so without this a player who has
            // no guest token would fail the check on every line of the log.
            if (token.empty()) continue;
            for (const auto& line : game->Log())
                EXPECT_EQ(line.find(token), std::string::npos) << line;
        }
    }

    // Members are destroyed in reverse order, so the game goes before the server whose folder
    // holds its store. Keep the server declared first.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<GameSession> game;
};

} // namespace

TEST_F(OnlineSession, FirstStartAsGuestPlaysAGameWhoseRecordIsAcceptedWithHighScoreAndRank) {
    EXPECT_TRUE(LoginManager::isLoginScreenShowing());
    LogInAsGuest();
    const std::string guest = Store::GetString("guest_name");
    // Six characters of "guest_" and ten more, the same shape as the made-up guest name in a later
    // test.
    EXPECT_EQ(guest.size(), 16u);
    EXPECT_EQ(Store::GetString("name"), guest);
    EXPECT_EQ(Store::GetInt("is_guest"), 1);
    EXPECT_NE(Store::GetInt("user_id"), 0);
    // A guest's session token doubles as the guest token. The second copy is the one that outlives
    // a log-out and lets the same guest return.
    EXPECT_EQ(Store::GetString("token"), Store::GetString("guest_token"));
    EXPECT_TRUE(menus::TitleScreen::isStartOffered());

    FinishGame(1234);
    // Has to be read before another frame runs. Once frames run, the server's answer may already
    // have emptied the queue.
    ASSERT_EQ(QueuedScores(), std::vector<int>{1234}) << "the record is stored before it is sent";
    ASSERT_TRUE(RunUntilQueueEmpty());
    EXPECT_EQ(Store::GetInt("high_score"), 1234);
    EXPECT_EQ(Store::GetInt("high_speed"), 1);
    EXPECT_GE(Store::GetInt("high_score_index"), 1);
    EXPECT_EQ(HighScoreManager::playerHighScores()[0].AsInt(), 1234);
    EXPECT_FALSE(game->Logged("ERROR SUBMITTING SCORE: "));
    ExpectTokenNeverLogged();
}

TEST_F(OnlineSession, GamesWhileTheServerIsDownAreQueuedAndLeaveInOneRequestInPlayOrder) {
    LogInAsGuest();
    server->Stop();
    // These scores are in neither rising nor falling order, so a queue sorted by score in either
    // direction would fail the comparison below.
    for (int score : {300, 100, 200}) {
        FinishGame(score);
        ASSERT_TRUE(game->RunUntilLog("ERROR SUBMITTING SCORE: "));
        EXPECT_TRUE(FloatingTextShows("Error: Score submission failed"));
    }
    EXPECT_EQ(game->CountLogged("ERROR SUBMITTING SCORE: "), 3);
    EXPECT_EQ(QueuedScores(), (std::vector<int>{300, 100, 200}));
    game->Frames(5); // the game keeps running

    ASSERT_TRUE(server->StartRealServer());
    // The restarted server may listen on another port, so its address is read again. There is no
    // new login here: the session from before the stop has to be still valid for the queued
    // records to be accepted.
    game->UseServer(server->Address());
    game->ClearLog();
    FinishGame(400);
    EXPECT_EQ(QueuedScores(), (std::vector<int>{300, 100, 200, 400})) << "the one request carries all four";
    ASSERT_TRUE(RunUntilQueueEmpty());
    EXPECT_EQ(game->CountLogged("SERVER TIME: "), 1);
    // A set compares the scores without regard to their order in the list. Nothing is lost by it,
    // as the four scores differ.
    std::set<int> best;
    for (std::size_t i = 0; i < HighScoreManager::playerHighScores().Size(); ++i)
        best.insert(HighScoreManager::playerHighScores()[i].AsInt());
    EXPECT_EQ(best, (std::set<int>{100, 200, 300, 400}));
    EXPECT_EQ(Store::GetInt("high_score"), 400);
}

TEST_F(OnlineSession, AWrongPasswordIsRefusedAndTheRightOneSignsIn) {
    // The account is made by a direct request, past the game's own screens, but it still needs the
    // game's frames to complete. The password is chosen for form encoding: sent raw, its & would
    // end the field after "pa", and its + would arrive as a space.
    auto created = engine::Http::Post("http://" + server->Address() + "/api/v2/users",
                                      {{"user[name]", "ember_tester"},
                                       {"user[email]", "ember@example.org"},
                                       {"user[password]", "pa&ss=word+42 %x"},
                                       {"user[password_confirmation]", "pa&ss=word+42 %x"},
                                       {"method", "CREATE_ACCOUNT"}});
    ASSERT_TRUE(game->RunUntil([&] { return created->IsDone(); }));
    ASSERT_EQ(created->Error(), "") << created->Body();

    LoginManager::checkLogin("ember_tester", "wrong password");
    // No frame has run since checkLogin, so this and the next line see the state while the request
    // is still under way: the button is locked against a second click.
    EXPECT_FALSE(LoginManager::isLoginButtonInteractable());
    EXPECT_EQ(LoginManager::welcomeText(), "Checking Login");
    ASSERT_TRUE(game->RunUntilLog("invalid login"));
    EXPECT_EQ(LoginManager::welcomeText(), "Invalid login. Try again.");
    EXPECT_TRUE(LoginManager::isLoginButtonInteractable());
    EXPECT_EQ(Store::GetInt("logged_in"), 0);

    // Every reserved character of the form survives the trip.
    LoginManager::checkLogin("ember_tester", "pa&ss=word+42 %x");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EXPECT_EQ(Store::GetString("name"), "ember_tester");
    EXPECT_EQ(Store::GetInt("is_guest"), 0);
    EXPECT_FALSE(Store::GetString("token").empty());
    ExpectTokenNeverLogged();
}

TEST_F(OnlineSession, AfterTooManyFailedSignInsTheServersWordsAreShown) {
    auto created = engine::Http::Post("http://" + server->Address() + "/api/v2/users",
                                      {{"user[name]", "held_off"},
                                       {"user[email]", "held@example.org"},
                                       {"user[password]", "right password"},
                                       {"user[password_confirmation]", "right password"},
                                       {"method", "CREATE_ACCOUNT"}});
    ASSERT_TRUE(game->RunUntil([&] { return created->IsDone(); }));
    ASSERT_EQ(created->Error(), "") << created->Body();
    // Ten wrong passwords are still answered as ordinary failures. The eleventh attempt is refused
    // although its password is right. The log is cleared in each round so that the wait is for
    // that round's own line.
    for (int i = 0; i < 10; ++i) {
        game->ClearLog();
        LoginManager::checkLogin("held_off", "wrong password");
        ASSERT_TRUE(game->RunUntilLog("invalid login"));
        EXPECT_EQ(LoginManager::welcomeText(), "Invalid login. Try again.");
    }
    game->ClearLog();
    LoginManager::checkLogin("held_off", "right password");
    // Both kinds of refusal log the same line, so only the text on the screen tells a held-off
    // sign-in from a wrong password.
    ASSERT_TRUE(game->RunUntilLog("invalid login"));
    EXPECT_EQ(LoginManager::welcomeText(),
              "<size=20><color=#911>Too many failed sign-ins; please wait a few minutes.</color></size>");
    EXPECT_TRUE(LoginManager::isLoginButtonInteractable());
    EXPECT_EQ(Store::GetInt("logged_in"), 0);
}

TEST_F(OnlineSession, ARestartResumesTheSessionByItsToken) {
    LogInAsGuest();
    const std::string token = Store::GetString("token");
    const int user = Store::GetInt("user_id");
    game->Restart();
    // A start resets the flag while the token stays in the store. That makes the wait for 1 below
    // prove a new login and not a leftover value.
    EXPECT_EQ(Store::GetInt("logged_in"), 0);
    EXPECT_FALSE(LoginManager::isLoginScreenShowing())
        << "a stored session goes straight to the automatic login";
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EXPECT_EQ(Store::GetString("token"), token);
    EXPECT_EQ(Store::GetInt("user_id"), user);
    EXPECT_TRUE(menus::TitleScreen::isStartOffered());
}

TEST_F(OnlineSession, LogOutKeepsOnlyTheGuestIdentityPlatformAndScoreVersion) {
    LogInAsGuest();
    FinishGame(500);
    // Needed for the comparison of keys: unsent records survive a log-out, so a queue that still
    // held this game would add its key to the set.
    ASSERT_TRUE(RunUntilQueueEmpty());
    const std::string guest = Store::GetString("guest_name");
    const std::string guestToken = Store::GetString("guest_token");
    const int user = Store::GetInt("user_id");

    online::LogOutMenu::clickYes();
    // The whole store is dumped, not just a list of known keys, so any new setting that log-out
    // forgets to clear fails this test. A key that should survive has to be added to the expected
    // set.
    const Json store = Json::Parse(Store::DumpJson());
    std::set<std::string> keys;
    for (const auto& member : store)
        keys.insert(std::string(member.name));
    EXPECT_EQ(keys, (std::set<std::string>{"guest_name", "guest_token", "platform", "score_version"}));
    EXPECT_EQ(Store::GetString("guest_name"), guest);
    EXPECT_EQ(Store::GetString("guest_token"), guestToken);
    EXPECT_TRUE(LoginManager::isLoginScreenShowing());
    EXPECT_EQ(LoginManager::welcomeText(), "You are now logged out.");

    // The GUEST button logs the same guest in again.
    LogInAsGuest();
    // The same user id shows that the server recognised the guest token and did not create a
    // second guest.
    EXPECT_EQ(Store::GetInt("user_id"), user);
    EXPECT_EQ(Store::GetString("name"), guest);
}

TEST_F(OnlineSession, AServerAnsweringGarbageNeverCrashesTheGameAndLosesNoRecord) {
    LogInAsGuest();
    const std::string token = Store::GetString("token");
    server->Stop();
    ServerProcess garbage;
    ASSERT_TRUE(garbage.StartGarbageServer());
    game->UseServer(garbage.Address());

    for (int score : {10, 20, 30, 40}) {
        FinishGame(score);
        ASSERT_TRUE(game->RunUntilLog("ERROR SUBMITTING SCORE: "));
    }
    // Each failed request leaves its records in place and the next game joins behind them, so four
    // garbage answers in a row end with four records in play order.
    EXPECT_EQ(QueuedScores(), (std::vector<int>{10, 20, 30, 40}));

    // A garbage answer to the automatic login keeps the stored session.
    game->Restart();
    // This line marks the arrival of the garbage answer. The two frames after it give the game
    // time to act on the answer before the token is checked.
    ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
    game->Frames(2);
    EXPECT_EQ(Store::GetString("token"), token);
    EXPECT_EQ(QueuedScores(), (std::vector<int>{10, 20, 30, 40}));

    garbage.Stop();
    ASSERT_TRUE(server->StartRealServer());
    game->UseServer(server->Address());
    game->Restart();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    FinishGame(50);
    ASSERT_TRUE(RunUntilQueueEmpty());
    // The four games kept through the garbage answers and the 50 just played. With fewer than
    // five, a record was lost on the way.
    EXPECT_EQ(HighScoreManager::playerHighScores().Size(), 5u);
}

TEST_F(OnlineSession, SavedPreferencesComeBackAtTheNextLogin) {
    LogInAsGuest();
    Store::SetInt("current_skin", 4);
    Store::SetInt("sound_volume", 3);
    Store::SetInt("music_volume", 6);
    Store::SetString("mobile_control", "CLASSIC");
    Store::SetInt("modern_horizontal_sensitivity", 80);
    Store::SetInt("modern_lock", 1);
    online::PreferenceManager::SavePreferences();
    // The answer must be in before the log-out below, which wipes these values from the store.
    // From then on the server's copy is the only one.
    ASSERT_TRUE(game->RunUntilLog("Preferences saved"));
    EXPECT_TRUE(FloatingTextShows("Preferences saved")) << "the player sees it too";
    EXPECT_TRUE(FloatingTextShows("Saved")) << "the request's arrival message";

    const std::string guest = Store::GetString("guest_name");
    const std::string guestToken = Store::GetString("guest_token");
    online::LogOutMenu::clickYes();
    // The fallback of -1 is no possible volume, so getting it back proves that the key itself is
    // gone and that the 3 found later came from the server.
    EXPECT_EQ(Store::GetInt("sound_volume", -1), -1);
    LogInAsGuest();
    EXPECT_EQ(Store::GetString("name"), guest);
    EXPECT_EQ(Store::GetInt("current_skin"), 4);
    EXPECT_EQ(Store::GetInt("sound_volume"), 3);
    EXPECT_EQ(Store::GetInt("music_volume"), 6);
    EXPECT_EQ(Store::GetString("mobile_control"), "CLASSIC");
    EXPECT_EQ(Store::GetInt("modern_horizontal_sensitivity"), 80);
    // Not set by this test, so this is the value for a player who never chose one: saving the
    // other preferences must not disturb it.
    EXPECT_EQ(Store::GetInt("modern_vertical_sensitivity"), 55);
    EXPECT_EQ(Store::GetInt("modern_lock"), 1);
}

TEST_F(OnlineSession, PreferencesChangedOfflineReachTheServerAtTheNextOnlineStartAndWin) {
    LogInAsGuest();
    themes::AudioManager::UpdateMusicVolume(4);
    puzzle::GameManager::SetDifficulty(3);
    online::PreferenceManager::SavePreferences();
    ASSERT_TRUE(game->RunUntilLog("Preferences saved"));

    // The same store started with no network: music off, another theme, both saves fail.
    const std::string storePath = server->Folder() + "/store.db";
    // Stopped by hand because make_unique builds the new session before the assignment destroys
    // the old one. Without this, two running games would share one store file.
    game->Stop();
    game = std::make_unique<GameSession>(
        GameSession::Setup{storePath, server->Address(), "STANDALONE_LINUX", /*offline=*/true});
    game->Start();
    game->Frames(3);
    EXPECT_EQ(puzzle::GameManager::difficulty(), 3) << "an offline start keeps the difficulty";
    themes::AudioManager::UpdateMusicVolume(0);
    online::PreferenceManager::SavePreferences();
    Store::SetInt("current_skin", 4);
    online::PreferenceManager::SavePreferences();
    game->Frames(3);

    // Online again: the device's newer choices stay, and the server is told.
    game->Stop();
    game = std::make_unique<GameSession>(GameSession::Setup{storePath, server->Address()});
    game->Start();
    // At this login the server still holds the music volume 4 saved at the start, while the device
    // says 0. Reading 0 below means the server's older value did not overwrite the newer one.
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EXPECT_EQ(Store::GetInt("music_volume"), 0);
    EXPECT_EQ(Store::GetInt("current_skin"), 4);
    EXPECT_EQ(puzzle::GameManager::difficulty(), 3);
    // The test makes no call to save here, so this line comes from the game sending the device's
    // choices by itself after the login.
    ASSERT_TRUE(game->RunUntilLog("Preferences saved"));
    game->Restart();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EXPECT_EQ(Store::GetInt("music_volume"), 0) << "the server has it now";
    EXPECT_EQ(Store::GetInt("current_skin"), 4);
}

TEST_F(OnlineSession, TheBindingsSurviveEveryLoginAndChangedOnesAreSavedOnTheServer) {
    LogInAsGuest();
    EXPECT_FALSE(game->Logged("Warning: Controls not loaded."));
    EXPECT_EQ(puzzle::ControlsManager::GetControlsString(),
              "LeftArrow;RightArrow;DownArrow;UpArrow;RightShift;Space");
    game->ClearLog();
    online::PreferenceManager::UpdatePrefs();
    // There is no event to wait for when nothing should happen. The frames give a wrongly sent
    // request time to be answered and logged.
    game->Frames(30);
    EXPECT_FALSE(game->Logged("SERVER TIME: ")) << "unchanged bindings are not sent";

    // The bindings are changed on the instance directly, with no save of their own. UpdatePrefs
    // has to notice the difference from what was last known and send it.
    puzzle::ControlsManager::instance->leftKey = engine::Key::A;
    puzzle::ControlsManager::instance->rotateCCWKey = engine::Key::Q;
    online::PreferenceManager::UpdatePrefs();
    ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
    EXPECT_FALSE(game->Logged("ERROR UPDATING CONTROLS: "));
    online::LogOutMenu::clickYes();
    // With the local binding gone, the changed keys can only come back from the server. In the
    // string below A stands first for left and Q last for the counterclockwise turn.
    EXPECT_FALSE(Store::HasKey("left_key"));
    LogInAsGuest();
    EXPECT_EQ(puzzle::ControlsManager::GetControlsString(), "A;RightArrow;DownArrow;UpArrow;RightShift;Q");
    EXPECT_FALSE(game->Logged("Warning: Controls not loaded."));
}

TEST_F(OnlineSession, TheOfflinePlayerNeverSendsPreferences) {
    // No login happens in this test: user id 0 is what marks the offline player, and
    // SavePreferences has to stop there although a server is within reach.
    Store::SetInt("user_id", 0);
    online::PreferenceManager::SavePreferences();
    game->Frames(30);
    EXPECT_FALSE(game->Logged("SERVER TIME: "));
}

TEST_F(OnlineSession, AGuestTheServerNoLongerKnowsIsReplacedByANewOne) {
    Store::SetString("guest_name", "guest_aaaaaaaaaa");
    // Name and token are both set, so the guest login tries them first. The server is fresh and
    // knows no such guest, and the single call below has to recover from the refusal and end
    // signed in as a new one.
    Store::SetString("guest_token", "stale");
    LogInAsGuest();
    EXPECT_NE(Store::GetString("guest_name"), "guest_aaaaaaaaaa");
    EXPECT_NE(Store::GetString("guest_token"), "stale");
    EXPECT_EQ(Store::GetString("name"), Store::GetString("guest_name"));
}

TEST_F(OnlineSession, GarbageAnswersToTheGuestButtonKeepTheGuestCredentials) {
    LogInAsGuest();
    const std::string guest = Store::GetString("guest_name");
    const std::string guestToken = Store::GetString("guest_token");
    online::LogOutMenu::clickYes();
    server->Stop();
    ServerProcess garbage;
    ASSERT_TRUE(garbage.StartGarbageServer());
    game->UseServer(garbage.Address());
    for (int attempt = 0; attempt < 3; ++attempt) {
        LoginManager::loginAsOnlineGuest();
        ASSERT_TRUE(game->RunUntil([] { return LoginManager::isLoginScreenShowing(); }));
        game->Frames(10);
    }
    EXPECT_EQ(Store::GetString("guest_name"), guest);
    EXPECT_EQ(Store::GetString("guest_token"), guestToken);
    EXPECT_EQ(Store::GetInt("logged_in"), 0);
}

TEST_F(OnlineSession, AGameOfTheRealWellPlayedToTheEndIsAcceptedWithItsLogs) {
    LogInAsGuest();
    puzzle::GameManager::StartNewGame();
    // The first game on a device is the tutorial: skipped, it hands over to a normal game.
    puzzle::TutorialManager::finishTutorial();
    // Hard drops until a column overflows.
    // Stops in the frame the game ends, before the record's answer can have come back.
    ASSERT_TRUE(game->RunUntil(
        [&] {
            game->PressKey("UpArrow");
            // Waits up to eight frames between key presses and tests for the end before each one,
            // so no frame runs after the game is over.
            for (int frame = 0; frame < 8 && !puzzle::GameManager::IsGameOver(); ++frame)
                game->Frames(1);
            return puzzle::GameManager::IsGameOver();
        },
        30));
    ASSERT_GT(puzzle::GameManager::score(), 0);
    // The game-over part wrote the record, with the well's logs, and sent it.
    ASSERT_EQ(QueuedRecords().size(), 1u);
    const Json record = Json::Parse(QueuedRecords().at(0))["block_game_record"];
    EXPECT_EQ(record["score"].AsInt(), puzzle::GameManager::score());
    EXPECT_GT(record["points_log"]["point_types"]["DROP"].AsInt(), 0);
    // The log has one entry for each speed reached: a game that ended at speed 3 must carry three.
    // The hand-written records above follow the same rule with speed 1 and one entry.
    EXPECT_EQ(record["points_log"]["points_by_speed"].Size(),
              static_cast<std::size_t>(record["speed"].AsInt()));
    ASSERT_TRUE(RunUntilQueueEmpty());
    EXPECT_EQ(Store::GetInt("high_score"), puzzle::GameManager::score());
    EXPECT_FALSE(game->Logged("ERROR SUBMITTING SCORE: "));
}

TEST_F(OnlineSession, VolumesSetFromThePauseScreenAreFoundAgainAfterARestart) {
    LogInAsGuest();
    Store::SetInt("high_score", 1); // no tutorial
    puzzle::GameManager::StartNewGameFromMenu();
    game->Frames(60);
    puzzle::GameManager::DoPause();
    puzzle::PauseMenu::clickAudio();
    ASSERT_EQ(shell::MenuManager::GetCurrentMenu(), "AUDIO_PAUSE");
    themes::AudioMenu::musicVolumeSlider->SetValue(3);
    themes::AudioMenu::soundVolumeSlider->SetValue(7);
    themes::AudioMenu::toggleMute();
    game->ClearLog();
    // Leaving the screen is what saves. The log was cleared just before, so the wait below is met
    // by this save and by no earlier one.
    themes::AudioMenu::clickBack();
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "PAUSE");
    ASSERT_TRUE(game->RunUntilLog("Preferences saved"));

    game->Restart();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EXPECT_EQ(Store::GetInt("music_volume"), 3);
    EXPECT_EQ(Store::GetInt("sound_volume"), 7);
    EXPECT_EQ(Store::GetInt("mute"), 1);
    // Volumes are stored in tenths: 3 plays at 0.3 and 7 at 0.7. Mute is kept apart from them, so
    // a muted source still has its volume to return to.
    EXPECT_FLOAT_EQ(themes::AudioManager::trackAudioSource->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(themes::AudioManager::reservedAudioSource->Volume(), 0.7f);
    EXPECT_TRUE(themes::AudioManager::trackAudioSource->Mute());
    // The audio screen shows them again.
    shell::MenuManager::ShowMenu("AUDIO");
    EXPECT_EQ(themes::AudioMenu::musicValueText->text(), "3");
    EXPECT_EQ(themes::AudioMenu::soundValueText->text(), "7");
}

TEST_F(OnlineSession, SixHundredQueuedRecordsLeaveInBatchesTheServerTakesUntilNoneIsLeft) {
    LogInAsGuest();
    std::vector<std::string> queue;
    // Scores run from 100 to 699, all below the 5000 played afterwards, so the high score at the
    // end shows that the last record arrived too. That game makes the queue 601 long.
    for (int n = 0; n < 600; ++n)
        queue.push_back(StoredRecord(100 + n, n));
    Store::SetString(HighScoreManager::queueKey, puzzle::RecordQueue::Join(queue));
    game->ClearLog();
    FinishGame(5000);
    ASSERT_TRUE(RunUntilQueueEmpty());
    EXPECT_EQ(game->CountLogged("SERVER TIME: "), 2) << "500, then the other 101";
    EXPECT_FALSE(game->Logged("ERROR SUBMITTING SCORE: "));
    EXPECT_EQ(Store::GetInt("high_score"), 5000);
}

TEST_F(OnlineSession, AnAnswerThatDoesNotSayTheRecordWasStoredKeepsIt) {
    LogInAsGuest();
    // All three bodies are valid JSON, unlike the garbage server's answers. The last one even
    // names accepted_records, but a bare 1 there must not count as a confirmation.
    for (const char* body : {"{}", R"({"error":"Please sign in."})", R"({"accepted_records":1})"}) {
        testing_http::LoopbackHttpServer fake([&](const testing_http::Request&) {
            testing_http::Response response;
            response.body = body;
            return response;
        });
        game->UseServer("127.0.0.1:" + std::to_string(fake.Port()));
        game->ClearLog();
        FinishGame(60);
        ASSERT_TRUE(game->RunUntilLog("ERROR SUBMITTING SCORE: ")) << body;
    }
    // Three games with the same score stay three records: the queue does not merge equal ones.
    EXPECT_EQ(QueuedScores(), (std::vector<int>{60, 60, 60}));
    game->UseServer(server->Address());
    FinishGame(70);
    ASSERT_TRUE(RunUntilQueueEmpty());
}

TEST_F(OnlineSession, GamesOfAnEndedSessionAreKeptAndSentInThePlayersNextOne) {
    auto created = engine::Http::Post("http://" + server->Address() + "/api/v2/users",
                                      {{"user[name]", "moss_tester"},
                                       {"user[email]", "moss@example.org"},
                                       {"user[password]", "long enough 9"},
                                       {"user[password_confirmation]", "long enough 9"},
                                       {"method", "CREATE_ACCOUNT"}});
    ASSERT_TRUE(game->RunUntil([&] { return created->IsDone(); }));
    ASSERT_EQ(created->Error(), "") << created->Body();
    LoginManager::checkLogin("moss_tester", "long enough 9");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    const std::string firstToken = Store::GetString("token");
    const int user = Store::GetInt("user_id");

    // Two games while the server is away, and one of another account that played on this device.
    server->Stop();
    FinishGame(300);
    ASSERT_TRUE(game->RunUntilLog("ERROR SUBMITTING SCORE: "));
    FinishGame(400);
    ASSERT_TRUE(game->RunUntilLog("ERROR SUBMITTING SCORE: "));
    auto queue = QueuedRecords();
    // Put at the front, so the player's own two games have to get past a record that cannot be
    // sent. It is written with this player's token, and the foreign user id is what sets it apart.
    queue.insert(queue.begin(), StoredRecord(900, 1, user + 1000));
    Store::SetString(HighScoreManager::queueKey, puzzle::RecordQueue::Join(queue));

    // The session ends with a log-out; the unsent games stay on the device.
    online::LogOutMenu::clickYes();
    EXPECT_EQ(QueuedScores(), (std::vector<int>{900, 300, 400}));

    // A new session of the same player: its games are sent, signed for it.
    ASSERT_TRUE(server->StartRealServer());
    game->UseServer(server->Address());
    game->ClearLog();
    LoginManager::checkLogin("moss_tester", "long enough 9");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    // The kept games were signed with the first token. Were the two tokens equal, the test would
    // not show that the records are signed again.
    ASSERT_NE(Store::GetString("token"), firstToken);
    // Waits for one record and not for an empty queue, which would never come while the other
    // account's game is held back. No game is finished here: the login alone sets off the sending.
    ASSERT_TRUE(game->RunUntil([] { return QueuedRecords().size() == 1; }));
    EXPECT_EQ(QueuedScores(), std::vector<int>{900}) << "the other account's game waits for it";
    EXPECT_TRUE(game->Logged("Sending 2 game record(s) played in an ended session, signed for this one"));
    EXPECT_TRUE(game->Logged("Keeping 1 game record(s) of another account until it signs in again"));
    EXPECT_FALSE(game->Logged("ERROR SUBMITTING SCORE: "));
    std::set<int> best;
    for (std::size_t i = 0; i < HighScoreManager::playerHighScores().Size(); ++i)
        best.insert(HighScoreManager::playerHighScores()[i].AsInt());
    EXPECT_EQ(best, (std::set<int>{300, 400}));
    ExpectTokenNeverLogged();
}

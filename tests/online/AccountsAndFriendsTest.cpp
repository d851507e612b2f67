// Players against one real elemora-server (throw-away SQLite, a clock the test moves): a guest
// registers and keeps its progress, a forgotten password is mailed, players befriend each other
// and visit each other's gardens, and the leaderboard ranks them. Each player has a store of their
// own; the game is closed and started again on another player's store to switch players.
#include "FloatingOnScreen.h"
#include "GameSession.h"
#include "ServerProcess.h"

#include "engine/Json.h"
#include "engine/Store.h"
#include "engine/UiInputField.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "garden/GardenManager.h"
#include "menus/TitleScreen.h"
#include "online/AccountMenu.h"
#include "online/ForgotPasswordMenu.h"
#include "online/FriendsMenu.h"
#include "online/LeaderboardMenu.h"
#include "online/LogOutMenu.h"
#include "online/LoginManager.h"
#include "online/ServerManager.h"
#include "puzzle/HighScoreManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using engine::Json;
using engine::Store;
using online::AccountMenu;
using online::FriendsMenu;
using online::LeaderboardMenu;
using online::LoginManager;
using shell::MenuManager;

namespace {

// Plays whole games against a running server, mostly through the buttons and fields a player uses,
// and reads the outcome from the store, the menus and the log. The Players fixture owns the server
// and one game at a time; PlayAs swaps the game for one on another player's store file, so coming
// back to a name carries on from what that player had saved. Answers arrive while frames run, so
// the helpers start a request and then run the game until a log line or stored value shows the
// result. This password must be acceptable to the server, and it is distinctive enough to be
// searched for in logs and store.
constexpr const char* kPassword = "kept-secret-41";

class Players : public testing::Test {
protected:
    // The clock file is written before the server starts, because the server is given its path.
    // When the test is skipped, neither server nor game is created.
    void SetUp() override {
        if (!ServerProcess::HaveRealServer()) GTEST_SKIP() << "elemora-server is not part of this build";
        server = std::make_unique<ServerProcess>();
        clockFile = server->Folder() + "/clock";
        // Starts at the real time; tests move the server forward by writing a later number based
        // on it.
        now = static_cast<long>(std::time(nullptr));
        SetServerClock(now);
        ASSERT_TRUE(server->StartRealServer(clockFile)) << "the server did not start";
    }
    void TearDown() override {
        // No game exists when SetUp skipped or failed, and TearDown runs even then.
        if (game) game->Stop();
    }
    // The temporary stream is closed at the end of the statement, so the full number is in the
    // file before the test goes on.
    void SetServerClock(long seconds) { std::ofstream(clockFile) << seconds << "\n"; }

    // Closes the game of the player before and starts it on this player's store.
    void PlayAs(const std::string& player) {
        // The new session is constructed before the assignment destroys the old one, so without
        // this stop two games would exist with the old one still running.
        if (game) game->Stop();
        // The file is named after the player and lies in the server's folder, so the same name
        // finds its earlier store again.
        game = std::make_unique<GameSession>(
            GameSession::Setup{server->Folder() + "/" + player + ".db", server->Address()});
        game->Start();
    }
    void Settle() { game->Frames(20); } // drawers and fades end
    // Refuses buttons a player could not press: missing, disabled or hidden. A failed ASSERT
    // leaves only this helper, not the calling test, so later failures in a test may follow from
    // an earlier click.
    void Click(const std::string& key) {
        engine::UiButton* button = ui::ButtonManager::GetButton(key);
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->interactable()) << key;
        ASSERT_TRUE(button->IsActiveAndEnabled()) << key << " (in a drawer still sliding?)";
        button->Click();
    }
    void Type(const std::string& key, const std::string& text) {
        engine::UiInputField* field = ui::TextManager::GetInputField(key);
        ASSERT_NE(field, nullptr) << key;
        field->SetText(text);
    }
    void LogInAsGuest() {
        LoginManager::loginAsOnlineGuest();
        // The call above only starts the login; the stored flag changes once frames have run and
        // the answer has been handled.
        ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    }
    // Needs a player who is already logged in and on the title screen.
    void EnterStartMenu() {
        menus::TitleScreen::tryStart();
        Settle();
        ASSERT_EQ(MenuManager::GetCurrentMenu(), "START");
    }
    // A game as the well reports it, with enough cleared blocks for the server to believe its score.
    void PlayGame(int score) {
        puzzle::FinishedGame played = puzzle::GameOf(score, 1, 0, 61.9);
        played.destroyed[0] = 60;
        played.earned[0] = 400;
        puzzle::HighScoreManager::LogPoints(score, 1, "DROP");
        puzzle::HighScoreManager::SubmitScores(played);
        // An empty queue shows that the score is no longer waiting to be sent, so later steps can
        // count on the server having dealt with it.
        ASSERT_TRUE(
            game->RunUntil([] { return Store::GetString(puzzle::HighScoreManager::queueKey).empty(); }));
    }
    // The registration form filled and sent; true once the form's answer came.
    void FillAccountForm(const std::string& name, const std::string& email, const std::string& password) {
        Type("accountNameField", name);
        Type("accountEmailField", email);
        Type("accountPasswordField", password);
        Click("accountCreateButton");
        // Checked before another frame runs, while the request is certainly still open.
        EXPECT_FALSE(AccountMenu::isRegisterButtonInteractable()) << "one request at a time";
        // This line is logged for refusals as well as successes, so callers must check for
        // themselves which one came.
        ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
    }
    // A new player registering from the login screen of a fresh store.
    void RegisterNewPlayer(const std::string& name) {
        // The name must be new to this test: the login screen is expected, and a store with a
        // saved session would not show it.
        PlayAs(name);
        ASSERT_TRUE(LoginManager::isLoginScreenShowing());
        Click("accountButton");
        ASSERT_EQ(MenuManager::GetCurrentMenu(), "CREATE_ACCOUNT");
        FillAccountForm(name, name + "@example.org", kPassword);
        // On failure the heading is printed, because that is where the server's reason for
        // refusing is shown.
        ASSERT_EQ(Store::GetString("name"), name) << AccountMenu::headingTextShown();
        EXPECT_EQ(Store::GetInt("is_guest"), 0);
        EXPECT_TRUE(menus::TitleScreen::isStartOffered()) << "logged in, on the title's START";
        EnterStartMenu();
    }
    // Looks for the password as plain text in the current log and in the whole store. Lines
    // removed by ClearLog are not seen, so call it before clearing the log.
    void ExpectPasswordNeverLoggedOrStored() {
        for (const auto& line : game->Log())
            EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        EXPECT_EQ(Store::DumpJson().find(kPassword), std::string::npos);
    }

    void OpenFriends() {
        Click("FriendsStartButton");
        ASSERT_EQ(MenuManager::GetCurrentMenu(), "FRIENDS");
        // The menu opens before its list has arrived; the add button's existence marks the list as
        // built.
        ASSERT_TRUE(game->RunUntil([] { return ui::ButtonManager::ButtonExists("addFriendButton"); }));
        Settle();
    }
    void SendFriendRequest(const std::string& name) {
        // The form stays open after a refused name and closes after a sent request, so it is
        // opened only when needed. Clicking regardless could act on a form that is already there.
        if (!FriendsMenu::isSearchFormShowing()) Click("addFriendButton");
        Settle();
        Type("searchFriendInputField", name);
        Click("searchFriendButton");
        ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
        Settle();
    }
    static bool EmptyLineShown() {
        const engine::UiText* line = ui::TextManager::GetText("friendsEmptyText");
        // Looks at the whole chain of parents, so a line inside a closed menu counts as hidden
        // even if it is active itself.
        return line && line->gameObject().activeInHierarchy() &&
               line->text() == FriendsMenu::emptyListMessage;
    }
    void AnswerTheRequestOf(const std::string& name, bool accept) {
        // Row buttons carry the other player's name in their key, as in
        // friendRequestConfirm_alder.
        Click((accept ? "friendRequestConfirm_" : "friendRequestReject_") + name);
        ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
        Settle();
    }

    // Members are destroyed in reverse order, so the game goes before the server it talks to.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<GameSession> game;
    std::string clockFile;
    long now = 0;
};

// A line break at the very end adds no extra empty line, and an empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(Players, AGuestRegistersKeepingItsProgressAndSignsInAgainWithThePassword) {
    PlayAs("guest");
    LogInAsGuest();
    PlayGame(40000);
    // Kept from before the registration, to show later that the guest account was converted and
    // not replaced by a new one.
    const int id = Store::GetInt("user_id");
    const int best = Store::GetInt("high_score");
    ASSERT_EQ(best, 40000);
    EnterStartMenu();

    Click("RegisterStartButton");
    Settle();
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "CREATE_ACCOUNT");
    EXPECT_EQ(AccountMenu::headingTextShown(), AccountMenu::heading);
    EXPECT_EQ(ui::TextManager::GetInputField("accountPasswordField")->contentType,
              engine::InputContentType::Password);

    // The server decides; its refusal shows in the heading and the form stays to be corrected.
    FillAccountForm("ember", "ember@example.org", "short");
    EXPECT_NE(AccountMenu::headingTextShown().find("<color=#911>"), std::string::npos);
    // Leaves out the first letter so that both Password and password match.
    EXPECT_NE(AccountMenu::headingTextShown().find("assword"), std::string::npos)
        << AccountMenu::headingTextShown();
    EXPECT_TRUE(game->Logged("invalid login"));
    EXPECT_TRUE(AccountMenu::isRegisterButtonInteractable());
    // A refused registration must leave the player the guest it was.
    EXPECT_EQ(Store::GetInt("is_guest"), 1);

    game->ClearLog();
    FillAccountForm("ember", "ember@example.org", kPassword);
    ASSERT_EQ(Store::GetInt("is_guest"), 0) << AccountMenu::headingTextShown();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "START");
    EXPECT_EQ(Store::GetInt("user_id"), id) << "the same account";
    EXPECT_EQ(Store::GetString("name"), "ember");
    EXPECT_EQ(Store::GetString("name_formatted"), "ember");
    EXPECT_EQ(Store::GetInt("high_score"), best);
    // With the guest name and token gone, a later guest login cannot return to this account; the
    // end of the test relies on that.
    EXPECT_FALSE(Store::HasKey("guest_name"));
    EXPECT_FALSE(Store::HasKey("guest_token"));
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("RegisterStartButton")) << "no longer a guest";
    ExpectPasswordNeverLoggedOrStored();

    // The next start resumes the registered session by its token.
    game->Restart();
    // No login is called here: the restarted game has to log in by itself from what the store
    // holds.
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EXPECT_EQ(Store::GetInt("user_id"), id);
    EXPECT_EQ(Store::GetInt("is_guest"), 0);

    // Calls the confirmation's handler directly, without opening the dialog first.
    online::LogOutMenu::clickYes();
    Settle();
    ASSERT_TRUE(LoginManager::isLoginScreenShowing());
    Type("nameField", "ember");
    Type("passwordField", kPassword);
    Click("loginButton");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EXPECT_EQ(Store::GetInt("user_id"), id);
    EXPECT_EQ(Store::GetInt("high_score"), best);
    EXPECT_EQ(Store::GetInt("is_guest"), 0);
    ExpectPasswordNeverLoggedOrStored();

    // The guest identity went with the conversion: GUEST now makes a new guest.
    online::LogOutMenu::clickYes();
    Settle();
    LogInAsGuest();
    EXPECT_NE(Store::GetInt("user_id"), id);
    EXPECT_EQ(Store::GetInt("is_guest"), 1);
}

// The same back button has two destinations: the login screen for someone not logged in, and the
// start menu for a logged-in guest. Both are walked through in one game.
TEST_F(Players, TheAccountFormLeadsBackWhereItCameFrom) {
    PlayAs("wanderer");
    Click("accountButton");
    Settle();
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "CREATE_ACCOUNT");
    Click("accountBackButton");
    Settle();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "LOGIN");
    EXPECT_FALSE(AccountMenu::isShowing());

    Click("forgotPasswordButton");
    Settle();
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "FORGOT_PASSWORD");
    Click("forgotPasswordBackButton");
    Settle();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "LOGIN");

    LogInAsGuest();
    EnterStartMenu();
    Click("RegisterStartButton");
    Settle();
    Click("accountBackButton");
    Settle();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "START") << "a logged-in guest goes back to the start menu";
}

TEST_F(Players, APasswordResetAskedForInTheGameIsMailed) {
    RegisterNewPlayer("fern");
    // Removes the answers logged during registration, so the line waited for next belongs to the
    // sign-out.
    game->ClearLog();
    online::LogOutMenu::clickYes();
    ASSERT_TRUE(game->RunUntilLog("SERVER TIME: ")) << "the session is signed out";
    Settle();
    Click("forgotPasswordButton");
    Settle();
    ASSERT_TRUE(online::ForgotPasswordMenu::isShowing());
    EXPECT_EQ(online::ForgotPasswordMenu::headingTextShown(), online::ForgotPasswordMenu::heading);

    // An empty address is sent as it is; the server's refusal is the heading.
    Click("forgotPasswordSendButton");
    ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
    EXPECT_NE(online::ForgotPasswordMenu::headingTextShown().find("<color=#911>"), std::string::npos);
    // Failed requests carry a status line such as HTTP/1.1 429 in their error text; the player
    // should see only the explanation.
    EXPECT_EQ(online::ForgotPasswordMenu::headingTextShown().find("HTTP"), std::string::npos)
        << "the server's words, not the status line: " << online::ForgotPasswordMenu::headingTextShown();

    Type("forgotPasswordEmailField", "fern@example.org");
    Click("forgotPasswordSendButton");
    ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
    EXPECT_EQ(online::ForgotPasswordMenu::headingTextShown(), online::ForgotPasswordMenu::sent);
    // the mail is written just after the answer
    std::vector<std::filesystem::path> mails;
    // Looks up to 500 times with pauses of 20 milliseconds, about ten seconds in all. With the
    // error code passed in, an outbox folder that does not exist yet gives an empty listing
    // instead of an exception.
    for (int i = 0; i < 500 && mails.empty(); ++i) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(server->Folder() + "/outbox", ignored))
            mails.push_back(entry.path());
        if (mails.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Exactly one mail: the request with the empty address must not have produced another.
    ASSERT_EQ(mails.size(), 1u);
    std::ifstream mail(mails[0]);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string content((std::istreambuf_iterator<char>(mail)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("fern@example.org"), std::string::npos);
    EXPECT_NE(content.find("/password_reset?token="), std::string::npos) << content;
}

// Cedar and birch register first so that alder has someone to ask. Alder then asks both, birch
// accepts, cedar refuses, and alder returns to visit birch. Each switch of player restarts the
// game, so what one player did reaches the next only through the server.
TEST_F(Players, FriendsAskAnswerAndVisitEachOthersGardens) {
    RegisterNewPlayer("cedar");
    RegisterNewPlayer("birch");
    // Birch plays for the coins of a seed and plants it; a day later it has grown.
    PlayGame(100000);
    bool planted = false;
    // Sends the planting request itself instead of going through the plant menu. The callback
    // writes to local variables by reference, so the wait below has to finish before they go out
    // of scope.
    garden::GardenManager::instance->StartRoutine(online::ServerManager::ServerPostRequest(
        {{"plant_name", "Willow"}, {"seed_type", "CHERRY"}}, "block_game_profiles/plant_seed",
        [&](const std::string& text, const std::string& error) {
            EXPECT_EQ(error, "");
            garden::GardenManager::SetFlowerVarsFromString(text);
            planted = true;
        }));
    ASSERT_TRUE(game->RunUntil([&] { return planted; }));
    // Moves the server's clock 86,400 seconds ahead. The plant has to be in the ground before
    // this, or it would have no time to grow.
    SetServerClock(now + 24 * 3600);

    RegisterNewPlayer("alder");
    OpenFriends();
    EXPECT_EQ(FriendsMenu::RowButtonCount(), 0u);
    EXPECT_TRUE(EmptyLineShown()) << "a new player is told how to add a friend";
    Click("addFriendButton");
    Settle();
    ASSERT_TRUE(FriendsMenu::isSearchFormShowing());
    // Two letters are too few, while three are enough, as the names oak and elm in the next test
    // show.
    Type("searchFriendInputField", "bi");
    game->ClearLog();
    Click("searchFriendButton");
    // Read before any frame has run, so the message comes from the game itself and not from an
    // answer.
    EXPECT_EQ(FriendsMenu::responseText(), FriendsMenu::tooShort);
    // Gives a request sent by mistake time to be answered and show up in the log.
    game->Frames(10);
    EXPECT_FALSE(game->Logged("SERVER TIME: ")) << "too short: nothing is sent";
    SendFriendRequest("nobody_here");
    EXPECT_TRUE(game->Logged("ERROR : "));
    EXPECT_EQ(FriendsMenu::responseText(), "No player has this name.") << "the form says why";
    {
        // The message reads beside the typed name, never over it.
        engine::UiText* response = ui::TextManager::GetText("searchFriendsResponseText");
        engine::UiInputField* field = ui::TextManager::GetInputField("searchFriendInputField");
        ASSERT_TRUE(response && field);
        const engine::CanvasRect words = response->textRect();
        const engine::CanvasRect box = field->gameObject().GetComponent<engine::UiRect>()->canvasRect();
        // An empty text would overlap nothing, so the message must have some width before the next
        // check means anything.
        EXPECT_GT(words.w, 0);
        EXPECT_TRUE(engine::CanvasRect::Intersect(words, box).h <= 0 ||
                    engine::CanvasRect::Intersect(words, box).w <= 0)
            << "the message at y " << words.y << ".." << words.y + words.h << ", the field at " << box.y
            << ".." << box.y + box.h;
    }
    EXPECT_TRUE(FriendsMenu::isSearchFormShowing());
    SendFriendRequest("birch");
    EXPECT_FALSE(FriendsMenu::isSearchFormShowing()) << "sent: the list is built again";
    SendFriendRequest("cedar");
    Click("friendsMenuClose");
    Settle();

    // Birch sees the request and accepts it: the row becomes a friend.
    PlayAs("birch");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EnterStartMenu();
    OpenFriends();
    ASSERT_TRUE(ui::ButtonManager::ButtonExists("friendRequestName_alder"));
    EXPECT_FALSE(EmptyLineShown());
    // The one who asked can be visited before the answer: birch's grown plant gives way to
    // alder's garden, where nothing is planted.
    garden::Flower* birchFlower = garden::GardenManager::GetFlower();
    // The same flower object shows the player's own plant and a friend's, so this pointer serves
    // to watch the visit. It belongs to the running game and must be fetched again after PlayAs.
    ASSERT_NE(birchFlower, nullptr);
    EXPECT_TRUE(birchFlower->IsShown()) << "birch's own plant";
    game->ClearLog();
    Click("friendRequestName_alder");
    ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
    Settle();
    EXPECT_TRUE(game->Logged("Show friend loaded"));
    EXPECT_FALSE(game->Logged("ERROR Loading Friends: "));
    EXPECT_FALSE(birchFlower->IsShown()) << "alder has nothing planted";
    AnswerTheRequestOf("alder", true);
    EXPECT_FALSE(EmptyLineShown());
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("friendName_alder"));
    // Accepting must replace the request row, not add a friend row beside it; the count of one
    // confirms this.
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("friendRequestName_alder"));
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("friendRequestConfirm_alder"));
    EXPECT_EQ(FriendsMenu::RowButtonCount(), 1u);

    // Cedar refuses: the request disappears and no friend comes of it.
    PlayAs("cedar");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EnterStartMenu();
    OpenFriends();
    ASSERT_TRUE(ui::ButtonManager::ButtonExists("friendRequestReject_alder"));
    AnswerTheRequestOf("alder", false);
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("friendRequestName_alder"));
    EXPECT_EQ(FriendsMenu::RowButtonCount(), 0u);
    // Checks the data behind the list as well as its buttons, so a request that is merely not
    // drawn would be noticed.
    EXPECT_EQ(FriendsMenu::FriendshipData()["requests"].Size(), 0u);
    EXPECT_TRUE(EmptyLineShown()) << "nothing left in the list";

    // Alder (nothing planted) visits birch's garden and comes back to an empty garden of its own.
    PlayAs("alder");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EnterStartMenu();
    garden::Flower* flower = garden::GardenManager::GetFlower();
    ASSERT_NE(flower, nullptr);
    EXPECT_FALSE(flower->IsShown());
    OpenFriends();
    ASSERT_TRUE(ui::ButtonManager::ButtonExists("friendName_birch"));
    game->ClearLog();
    Click("friendName_birch");
    ASSERT_TRUE(game->RunUntilLog("Show friend loaded"));
    Settle();
    EXPECT_TRUE(flower->IsShown()) << "birch's grown plant behind the menu";
    // Growth above zero needs both the day added to the server's clock and the friend's data
    // having reached this flower.
    EXPECT_GT(flower->flowerData["veg_age"].AsNumber(), 0) << flower->flowerData.Dump();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "FRIENDS");
    Click("friendsMenuClose");
    Settle();
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "START");
    EXPECT_FALSE(flower->IsShown()) << "alder's own garden is back";
    // Hiding the flower is not enough: birch's data must be gone from it too, or alder's empty
    // garden would still hold a friend's plant.
    EXPECT_EQ(flower->flowerData.Dump(), "{}");
}

TEST_F(Players, ARequestToSomeoneWhoHadAskedSaysTheyAreNowFriends) {
    RegisterNewPlayer("oak");
    RegisterNewPlayer("elm");
    OpenFriends();
    SendFriendRequest("oak");
    EXPECT_TRUE(FloatingTextShows(FriendsMenu::requestSent));
    Click("friendsMenuClose");
    Settle();
    PlayAs("oak");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EnterStartMenu();
    OpenFriends();
    // Typed in capitals although the player registered as elm: the name is found regardless of
    // case, and the message uses the registered spelling.
    SendFriendRequest("ELM");
    EXPECT_TRUE(FloatingTextShows("You and elm are now friends"));
    EXPECT_FALSE(FloatingTextShows(FriendsMenu::requestSent));
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("friendName_elm"));
}

TEST_F(Players, ARegisteredPlayersLogOutEndsTheSessionOnTheServer) {
    RegisterNewPlayer("rowan");
    // Copied before logging out, so that it can still be tried afterwards.
    const std::string token = Store::GetString("token");
    ASSERT_FALSE(token.empty());
    game->ClearLog();
    online::LogOutMenu::clickYes();
    ASSERT_TRUE(game->RunUntilLog("SERVER TIME: "));
    EXPECT_FALSE(game->Logged("ERROR SIGNING OUT: "));
    // The old token, tried again, is refused.
    std::string refusal;
    bool answered = false;
    // Passes the authorization header explicitly, so the request carries the old token whatever
    // the store holds after the log-out.
    LoginManager::instance->StartRoutine(online::ServerManager::ServerPostRequestAs(
        {{"Authorization", "Token " + token}}, {{"user[id]", "0"}}, "friendships/friends",
        [&](const std::string&, const std::string& error) {
            refusal = error;
            answered = true;
        }));
    ASSERT_TRUE(game->RunUntil([&] { return answered; }));
    // The refusal must be for lack of authorization; another kind of failure, such as a lost
    // connection, would not contain this status.
    EXPECT_NE(refusal.find("401"), std::string::npos) << refusal;
}

TEST_F(Players, AGuestsLogOutKeepsItsIdentityUsable) {
    PlayAs("guest");
    LogInAsGuest();
    game->ClearLog();
    online::LogOutMenu::clickYes();
    // Half a second of frames gives any request sent by mistake time to be answered.
    game->Frames(30);
    EXPECT_FALSE(game->Logged("SERVER TIME: ")) << "nothing sent for a guest";
    LogInAsGuest();
}

// Hazel scores 90,000 and rowan 30,000, and rowan is the one logged in at the end, so the
// highlighted row is the second and not simply the top one.
TEST_F(Players, TheLeaderboardRanksBothPlayersAndHighlightsTheViewer) {
    RegisterNewPlayer("hazel");
    PlayGame(90000);
    RegisterNewPlayer("rowan");
    PlayGame(30000);
    game->ClearLog();
    MenuManager::ShowMenu("LEADERBOARD");
    EXPECT_TRUE(game->Logged("TODO: Cache Leaderboard"));
    // Read straight after the menu opens, before a frame could bring the answer.
    EXPECT_EQ(LeaderboardMenu::statusShown(), LeaderboardMenu::loadingMessage);
    ASSERT_TRUE(game->RunUntilLog("SUCCESS"));
    const std::vector<std::string> scores = Lines(LeaderboardMenu::scoreColumn());
    ASSERT_EQ(scores.size(), 5u) << LeaderboardMenu::scoreColumn();
    EXPECT_EQ(scores[0], "<size=36>SCORES</size>");
    EXPECT_EQ(scores[2], "<b>1</b>. <size=30>hazel - 90,000");
    // The viewer's row starts by closing the size tag that hazel's row left open, then opens the
    // highlight colour. The tags run across lines, so a change to one row's markup affects the
    // next.
    EXPECT_EQ(scores[3], "</size><color=" + ui::TextManager::HighlightColorString +
                             "><b>2</b>. <size=30>rowan - 30,000");
    EXPECT_NE(LeaderboardMenu::speedColumn().find("rowan"), std::string::npos);
    EXPECT_EQ(LeaderboardMenu::statusShown(), "");

    // Shown again, it asks again.
    MenuManager::ShowMenu("LEADERBOARD");
    // Drops the earlier SUCCESS line, so the one waited for belongs to a new answer.
    game->ClearLog();
    MenuManager::ShowMenu("LEADERBOARD");
    ASSERT_TRUE(game->RunUntilLog("SUCCESS"));
    Settle();
    Click("leaderboardMenuClose");
    Settle();
    EXPECT_NE(MenuManager::GetCurrentMenu(), "LEADERBOARD");

    // A refusal says so on the screen, with the server's words.
    Store::SetString("token", std::string(64, 'f'));
    // The made-up token now in the store is one the server never issued, so this request is
    // refused.
    MenuManager::ShowMenu("LEADERBOARD");
    ASSERT_TRUE(game->RunUntilLog("ERROR"));
    EXPECT_NE(LeaderboardMenu::statusShown().find("session"), std::string::npos)
        << LeaderboardMenu::statusShown();

    // Offline, too.
    server->Stop();
    // Names ending in .invalid are reserved and never resolve, so the request fails on any
    // machine, with or without a network.
    game->UseServer("no-such-host.invalid:1");
    MenuManager::ShowMenu("LEADERBOARD");
    ASSERT_TRUE(game->RunUntilLog("OFFLINE", 30));
    EXPECT_EQ(LeaderboardMenu::statusShown(), LeaderboardMenu::offlineMessage);
}

// The friends list and the leaderboard columns built from server answers, without a server.
#include "LoopbackHttpServer.h"
#include "OnlineWorld.h"

#include "engine/Device.h"
#include "engine/Graphics.h"
#include "engine/Json.h"
#include "engine/UiFactory.h"
#include "engine/UiInputField.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "online/FriendsMenu.h"
#include "online/LeaderboardMenu.h"
#include "online/ServerManager.h"
#include "shell/InitializerScript.h"
#include "shell/MenuManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

#include <atomic>

using engine::Json;
using engine::Store;
using online::FriendsMenu;
using online::LeaderboardMenu;

namespace {

// Builds the whole startup scene and opens the friends screen on a list placed straight into the
// menu, then inspects the widgets by their keys. Frames are run after every change of menu that
// builds or releases rows, and the tests look at the pooled buttons and texts afterwards. Tests
// about loading replace the shortcut with a small local HTTP server and point the API address at
// it. The leaderboard fixture further down builds on this one for the same scene, while the plain
// tests call the text and size functions without any scene.
class FriendsScreen : public OnlineWorld {
protected:
    void SetUp() override {
        // The base prepares the world first; the scene is created in it and gets one frame before
        // a test touches a menu.
        OnlineWorld::SetUp();
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
    }
    // The list as if loaded earlier in this run for the player signed in (user id 0 here).
    void ShowWithList(const char* answer) {
        // The flag and the data must be set before the menu is shown, since the screen takes the
        // kept list instead of asking a server.
        FriendsMenu::instance->friendsLoaded = true;
        FriendsMenu::instance->friendshipData = Json::Parse(answer);
        shell::MenuManager::ShowMenu("FRIENDS");
        Frames(20);
    }
    // Gives null for an unknown key. Callers that use the result at once rely on the button
    // existing.
    static engine::UiRect* Box(const std::string& key) {
        engine::UiButton* button = ui::ButtonManager::GetButton(key);
        return button ? button->gameObject().GetComponent<engine::UiRect>() : nullptr;
    }
    // Being active in the hierarchy matters, as a line under a hidden parent is not seen even if
    // it is active itself.
    static bool EmptyLineShown() {
        const engine::UiText* line = ui::TextManager::GetText("friendsEmptyText");
        return line && line->gameObject().activeInHierarchy() &&
               line->text() == FriendsMenu::emptyListMessage;
    }
};

} // namespace

TEST(FriendNames, LongerNamesGetSmallerLabels) {
    // The cases sit at the edges: 10 characters still get 30, 11 to 16 get 24, and from 17 up to
    // the longest name of 20 it is 20.
    const std::pair<const char*, int> cases[] = {
        {"ash", 30},
        {"tenletters", 30},
        {"elevenchars", 24},
        {"twelve_chars", 24},
        {"sixteen_chars_16", 24},
        {"seventeen_chars17", 20},
        {"twenty_characters_20", 20},
    };
    for (const auto& [name, size] : cases)
        EXPECT_EQ(FriendsMenu::NameFontSize(name), size) << name;
}

TEST_F(FriendsScreen, OnAPhoneHeldUprightTheListFitsTheScreenUnderTheBackButton) {
    // Set before the list is shown, so the rows are laid out for the narrow screen from the start.
    engine::Device::SetScreenSize(720, 1280);
    ShowWithList(
        R"({"requests":[{"id":4,"name_formatted":"ash"}],"friends":[{"id":6,"name_formatted":"willow"}]})");
    // whole boxes in screen pixels from the lower left, not only the parts the screen shows
    auto box = [](const char* key) { return Box(key)->ScreenRect(); };
    const engine::PixelRect back = box("friendsMenuClose");
    // One key for each kind of button on the screen: the top button, the three parts of a request
    // and a friend's row.
    for (const char* key : {"addFriendButton", "friendRequestName_ash", "friendRequestConfirm_ash",
                            "friendRequestReject_ash", "friendName_willow"}) {
        const engine::PixelRect drawn = box(key);
        EXPECT_GE(drawn.x, 0) << key;
        EXPECT_LE(drawn.x + drawn.w, 720) << key;
        // Pixels count upwards from the bottom, so a box lies under the back button when its upper
        // edge is no higher than the button's lower edge.
        EXPECT_LE(drawn.y + drawn.h, back.y) << key << " stays under the back button";
    }
}

TEST_F(FriendsScreen, RequestsComeFirstAndFriendsBelowThem) {
    ShowWithList(R"({"requests":[{"id":4,"name_formatted":"ash"},{"id":5,"name_formatted":"elm"}],
                     "friends":[{"id":6,"name_formatted":"willow"}]})");
    ASSERT_TRUE(FriendsMenu::isShowing());
    // Three buttons for each of the two requests and one for the friend, 2 x 3 + 1. The add button
    // at the top isn't counted.
    EXPECT_EQ(FriendsMenu::RowButtonCount(), 7u);
    for (const char* key : {"friendRequestName_ash", "friendRequestConfirm_elm", "friendRequestReject_elm"})
        EXPECT_TRUE(ui::ButtonManager::ButtonExists(key)) << key;
    ASSERT_NE(Box("friendName_willow"), nullptr);
    // Positions go further negative down the list, so the friend at -425 is below the last request
    // at -337.
    EXPECT_EQ(Box("friendName_willow")->anchoredPosition, (engine::Vec2{50, -425}));
    EXPECT_EQ(Box("friendRequestReject_elm")->anchoredPosition, (engine::Vec2{300, -337}));
    const engine::UiRect* content = FriendsMenu::instance->friendsPanel->content();
    // The content must reach past the last row, 425 down, with room for the row itself.
    EXPECT_GE(content->sizeDelta.y, 525);
}

TEST_F(FriendsScreen, AnAnswerWithoutRequestsOrFriendsBuildsOnlyTheTop) {
    ShowWithList("{}");
    EXPECT_EQ(FriendsMenu::RowButtonCount(), 0u);
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("addFriendButton"));
    EXPECT_FALSE(FriendsMenu::isSearchFormShowing());
    FriendsMenu::toggleAddFriend();
    EXPECT_TRUE(FriendsMenu::isSearchFormShowing());
    // Two characters are too few for a search, so the form answers at once and no server is
    // needed.
    ui::TextManager::GetInputField("searchFriendInputField")->SetText("ab");
    FriendsMenu::clickAddFriend();
    EXPECT_EQ(FriendsMenu::responseText(), FriendsMenu::tooShort);
    // Leaving the screen gives the widgets back, which is why the button can no longer be found by
    // its key.
    shell::MenuManager::ShowMenu("START");
    Frames(20);
    EXPECT_FALSE(FriendsMenu::isShowing());
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("addFriendButton")) << "every widget went back to its pool";
}

TEST_F(FriendsScreen, TheSearchMessageStaysOnOneLineAboveTheFieldOnEveryScreen) {
    // Wide, nearly square, extra wide and upright screens, as the form's layout depends on the
    // proportions.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}, {720, 1280}}) {
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        engine::Device::SetScreenSize(width, height);
        // The drawing surface has to match the device size, or the measured rectangles would
        // belong to another screen.
        engine::Graphics::OpenOffscreen(width, height);
        Frames(2);
        ShowWithList("{}");
        FriendsMenu::toggleAddFriend();
        Frames(20);
        // the longest message the form has
        ui::TextManager::GetInputField("searchFriendInputField")->SetText("ab");
        FriendsMenu::clickAddFriend();
        Frames(2);
        engine::UiText* response = ui::TextManager::GetText("searchFriendsResponseText");
        engine::UiInputField* field = ui::TextManager::GetInputField("searchFriendInputField");
        // Stops here if either is missing, since both are used without a check below.
        ASSERT_TRUE(response && field) << where;
        const engine::CanvasRect words = response->textRect();
        const engine::CanvasRect box = field->gameObject().GetComponent<engine::UiRect>()->canvasRect();
        const engine::CanvasRect common = engine::CanvasRect::Intersect(words, box);
        // An empty message would overlap nothing and pass the next check, so it must have some
        // width first.
        EXPECT_GT(words.w, 0) << where;
        // Rectangles overlap only if the common part has both width and height; touching edges are
        // allowed.
        EXPECT_FALSE(common.w > 0 && common.h > 0)
            << where << ": the message at y " << words.y << ".." << words.y + words.h << ", the field at "
            << box.y << ".." << box.y + box.h;
        // The call toggles, so the form has to be closed here for the next size to open it again.
        FriendsMenu::toggleAddFriend();
        shell::MenuManager::ShowMenu("START");
        Frames(20);
    }
}

TEST_F(FriendsScreen, AnEmptyListSaysSoUntilItHasAnEntry) {
    // A request alone counts as an entry. The empty answer comes back at the end to show that the
    // line returns after a list with entries.
    const struct {
        const char* answer;
        bool empty;
    } cases[] = {
        {"{}", true},
        {R"({"requests":[],"friends":[]})", true},
        {R"({"requests":[{"id":4,"name_formatted":"ash"}]})", false},
        {R"({"friends":[{"id":6,"name_formatted":"willow"}]})", false},
        {"{}", true},
    };
    // Shown one after another, as the cached list changes between visits.
    for (const auto& c : cases) {
        ShowWithList(c.answer);
        EXPECT_EQ(EmptyLineShown(), c.empty) << c.answer;
        shell::MenuManager::ShowMenu("START");
        Frames(20);
        // The lookup fails once the screen is left, so each visit has to obtain the line again and
        // can't inherit its old state.
        EXPECT_EQ(ui::TextManager::GetText("friendsEmptyText"), nullptr) << "pooled with the screen";
    }
}

TEST_F(FriendsScreen, AListThatCannotBeReadIsNotKeptAndTheNextVisitAsksAgain) {
    const std::string good = R"({"requests":[],"friends":[{"id":6,"name_formatted":"willow"}]})";
    // In turn: JSON cut in half, no JSON at all, both lists missing, a friend without a name, a
    // negative id and a name of 300 characters. An empty object is refused when it comes from the
    // server, although the screen can show one handed to it directly.
    const std::string broken[] = {
        good.substr(0, good.size() / 2),
        "<html>gateway</html>",
        "{}",
        R"({"requests":[],"friends":[{"id":6}]})",
        R"({"requests":[],"friends":[{"id":-1,"name_formatted":"willow"}]})",
        R"({"requests":[],"friends":[{"id":6,"name_formatted":")" + std::string(300, 'w') + R"("}]})",
    };
    for (const std::string& answer : broken) {
        // Declared before the server, whose handler refers to it, so it is still there when the
        // server is destroyed at the end of the round.
        std::atomic<int> asked = 0;
        testing_http::LoopbackHttpServer server([&](const testing_http::Request& request) {
            testing_http::Response response;
            // The counter rises only for requests to the friends address, because the && skips it
            // for others. The first such request gets the broken answer; everything else gets the
            // good one.
            response.body = request.target.find("friendships/friends") != std::string::npos && asked++ == 0
                                ? answer
                                : good;
            return response;
        });
        // Each round has a new server on its own port, so the address is set again.
        online::ServerManager::apiURL = "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/v2/";
        // Clears what the previous round loaded, or the screen would show that list and ask
        // nothing.
        FriendsMenu::instance->friendsLoaded = false;
        shell::MenuManager::ShowMenu("FRIENDS");
        // Waiting for the count alone would end when the request arrives at the server. With
        // nothing in flight, the answer has come back too.
        ASSERT_TRUE(RunUntil([&] { return asked == 1 && engine::Http::InFlight() == 0; }));
        Frames(20);
        // The flag staying off is what makes the next visit send a request.
        EXPECT_FALSE(FriendsMenu::instance->friendsLoaded) << answer;
        EXPECT_FALSE(EmptyLineShown()) << answer << ": it does not say there are no friends";
        shell::MenuManager::ShowMenu("START");
        Frames(20);
        shell::MenuManager::ShowMenu("FRIENDS");
        ASSERT_TRUE(RunUntil([&] { return ui::ButtonManager::ButtonExists("friendName_willow"); })) << answer;
        // One request for each visit: the bad answer is not asked for again until the screen is
        // reopened.
        EXPECT_EQ(asked, 2);
        shell::MenuManager::ShowMenu("START");
        Frames(20);
    }
}

// The list kept from an earlier visit is the player's who loaded it: another player signed in on
// this device asks the server for their own instead of seeing it.
TEST_F(FriendsScreen, AListLoadedForOnePlayerIsNeverShownToAnother) {
    ShowWithList(R"({"friends":[{"id":6,"name_formatted":"willow"}]})");
    ASSERT_TRUE(ui::ButtonManager::ButtonExists("friendName_willow"));
    shell::MenuManager::ShowMenu("START");
    Frames(20);
    // The list was loaded under user id 0, so this makes the kept one belong to someone else.
    Store::SetInt("user_id", 7);
    shell::MenuManager::ShowMenu("FRIENDS");
    Frames(20);
    // The missing row below means something only if the friends screen is really open.
    ASSERT_TRUE(FriendsMenu::isShowing());
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("friendName_willow"));
    EXPECT_EQ(FriendsMenu::RowButtonCount(), 0u);
}

TEST_F(FriendsScreen, AGuestIsSentToSignIn) {
    // Set before the menu is asked for, as the way to the login screen is chosen during that call.
    Store::SetInt("is_guest", 1);
    shell::MenuManager::ShowMenu("FRIENDS");
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), "LOGIN");
    EXPECT_FALSE(FriendsMenu::isShowing());
}

TEST(FriendSearch, AFailureSaysWhatHappenedInWords) {
    struct Case {
        const char* body;
        const char* error;
        std::string_view shown;
    };
    // The server's own sentence wins when the body has one. With an HTTP status but no usable
    // sentence, be it an empty body, a page of HTML or an empty error, the general failure is
    // shown. An error that isn't an HTTP status means no answer came, so the player is told the
    // server can't be reached.
    for (const Case c :
         {Case{R"({"error":"No player has this name."})", "HTTP/1.1 404 Not Found",
               "No player has this name."},
          Case{"", "HTTP/1.1 404 Not Found", FriendsMenu::failedMessage},
          Case{"<html>Not Found</html>", "HTTP/1.1 404 Not Found", FriendsMenu::failedMessage},
          Case{R"({"error":""})", "HTTP/1.1 500 Internal Server Error", FriendsMenu::failedMessage},
          Case{"", "No network connection", FriendsMenu::unreachableMessage},
          Case{"", "Couldn't resolve host: nowhere", FriendsMenu::unreachableMessage}}) {
        const std::string shown = FriendsMenu::SearchFailureText(c.body, c.error);
        EXPECT_EQ(shown, c.shown) << c.body << " / " << c.error;
        EXPECT_EQ(shown.find("HTTP"), std::string::npos) << "no status line reaches the player";
    }
}

TEST(LeaderboardColumn, NumbersFromTheOffsetAndHighlightsOnlyTheOwnName) {
    const Json entries = Json::Parse(R"([{"name_formatted":"hazel","score":900},
                                         {"name_formatted":"rowan","score":300},
                                         {"name_formatted":"Rowan","score":200}])");
    // An offset of 40 means that forty entries come before these, so the first is numbered 41. The
    // own name is compared with its case, which leaves Rowan plain beside rowan.
    const std::string column = LeaderboardMenu::ColumnText("SCORES", entries, "score", 40, "rowan");
    const std::string highlight = "<color=" + ui::TextManager::HighlightColorString + ">";
    EXPECT_EQ(column, "<size=36>SCORES</size>\n\n"
                      "<b>41</b>. <size=30>hazel - 900\n</size>" +
                          highlight + "<b>42</b>. <size=30>rowan - 300\n</size></color>" +
                          "<b>43</b>. <size=30>Rowan - 200\n</size>");
    const Json tied = Json::Parse(R"([{"name_formatted":"a","score":1200},{"name_formatted":"b","score":1100},
                                      {"name_formatted":"c","score":1100},{"name_formatted":"d","score":1100},
                                      {"name_formatted":"e","score":1100},{"name_formatted":"f","score":900}])");
    // With an offset of 29 the first entry is 30 and the four scores of 1100 all take 31. The last
    // is numbered by its position, 29 + 6 = 35, not 32. An empty own name highlights nobody.
    EXPECT_EQ(LeaderboardMenu::ColumnText("SCORES", tied, "score", 29, ""),
              "<size=36>SCORES</size>\n\n"
              "<b>30</b>. <size=30>a - 1,200\n</size><b>31</b>. <size=30>b - 1,100\n</size>"
              "<b>31</b>. <size=30>c - 1,100\n</size><b>31</b>. <size=30>d - 1,100\n</size>"
              "<b>31</b>. <size=30>e - 1,100\n</size><b>35</b>. <size=30>f - 900\n</size>")
        << "ties share the place the server gives them";
    EXPECT_EQ(LeaderboardMenu::ColumnText("SCORES", Json::Parse(R"([{"name_formatted":"a","score":48210}])"),
                                          "score", 0, ""),
              "<size=36>SCORES</size>\n\n<b>1</b>. <size=30>a - 48,210\n</size>")
        << "large scores are grouped in thousands";
    // An empty Json stands for a table the answer didn't have; it is read as having no entries.
    EXPECT_EQ(LeaderboardMenu::ColumnText("SPEEDS", Json(), "speed", 0, "rowan"),
              "<size=36>SPEEDS</size>\n\n")
        << "a missing table leaves the heading";
}

namespace {

class LeaderboardScreen : public FriendsScreen {
protected:
    // The screen shown with this answer from a server of our own.
    void ShowWith(const std::string& answer) {
        // The answer is captured by value because the handler goes on serving after this call has
        // returned. Each request gets the same answer, whatever it asks for.
        server = std::make_unique<testing_http::LoopbackHttpServer>([answer](const testing_http::Request&) {
            testing_http::Response response;
            response.body = answer;
            return response;
        });
        online::ServerManager::apiURL = "http://127.0.0.1:" + std::to_string(server->Port()) + "/api/v2/";
        shell::MenuManager::ShowMenu("LEADERBOARD");
        // The status line empties once the columns are there, so this waits for the answer to be
        // shown and not just received.
        ASSERT_TRUE(RunUntil([] { return LeaderboardMenu::statusShown().empty(); }));
        Frames(20);
    }
    // Kept in the fixture so that it can still answer after the screen has been opened.
    std::unique_ptr<testing_http::LoopbackHttpServer> server;
};

} // namespace

TEST_F(LeaderboardScreen, TheLongestNamesStayOnOneLineWithTheirRank) {
    // Twenty characters, the longest a name may have, of the widest letters and of plain ones.
    std::string scores, speeds;
    for (const char* name : {"WWWWWWWWWWWWWWWWWWWW", "mmmmmmmmmmmmmmmmmmmm", "abcdefghijklmnopqrst", "ivy"}) {
        // Both lists grow together, so looking at one is enough to tell whether a comma is needed
        // in either.
        const std::string comma = scores.empty() ? "" : ",";
        scores += comma + R"({"name_formatted":")" + name + R"(","score":9876543})";
        speeds += comma + R"({"name_formatted":")" + name + R"(","speed":199})";
    }
    // The offset of 40 gives the scores ranks of two digits, which makes those lines wider still.
    ShowWith(R"({"high_scores":[)" + scores + R"(],"high_speeds":[)" + speeds +
             R"(],"score_offset":40,"speed_offset":0})");
    for (const char* key : {"leaderboardScoreText", "leaderboardSpeedText"}) {
        engine::UiText* column = ui::TextManager::GetText(key);
        ASSERT_NE(column, nullptr) << key;
        // the heading, the blank line under it, one line an entry and the empty one after the last
        EXPECT_EQ(column->lineCount(), 2 + 4 + 1) << key << ": " << column->text();
    }
    // The fitting is done line by line: the long names sharing the column don't shrink the short
    // one.
    EXPECT_NE(LeaderboardMenu::scoreColumn().find("<size=30>ivy - 9,876,543"), std::string::npos)
        << "a short name keeps the full size";
}

// Names are the players' own: markup in them stays text, right-to-left ones read right to left.
TEST_F(LeaderboardScreen, NamesWithMarkupOrOtherScriptsShowAsWritten) {
    ShowWith(
        R"({"high_scores":[{"name_formatted":"<size=200>Big","score":900},)"
        R"({"name_formatted":"\u05d0\u05d1\u05d2","score":800}],)"
        R"("high_speeds":[{"name_formatted":"</b><color=#F00>red","speed":99}],"score_offset":0,"speed_offset":0})");
    engine::UiText* scores = ui::TextManager::GetText("leaderboardScoreText");
    engine::UiText* speeds = ui::TextManager::GetText("leaderboardSpeedText");
    ASSERT_TRUE(scores && speeds);
    EXPECT_EQ(scores->lineText(2), "1. <size=200>Big - 900");
    // The name reads right to left; the score after it joins its run, as the bidirectional
    // algorithm places a number that follows right-to-left text.
    EXPECT_EQ(scores->lineDrawnText(3), "2. 800 - \u05d2\u05d1\u05d0");
    EXPECT_EQ(speeds->lineText(2), "1. </b><color=#F00>red - 99");
    // Heading, blank line, two entries and the empty last line: the markup in a name adds no line.
    EXPECT_EQ(scores->lineCount(), 2 + 2 + 1);
}

TEST_F(FriendsScreen, FriendsNamesWithMarkupShowAsWritten) {
    ShowWithList(R"({"requests":[{"id":4,"name_formatted":"<b>ash"}],)"
                 R"("friends":[{"id":6,"name_formatted":"<size=5>willow"}]})");
    for (const char* name : {"<b>ash", "<size=5>willow"}) {
        // The key contains the name exactly as received, tags included. The second character tells
        // the two names apart: b belongs to the request, s to the friend.
        engine::UiText* label = ui::ButtonManager::GetButtonText(
            std::string(name[1] == 'b' ? "friendRequestName_" : "friendName_") + name);
        ASSERT_NE(label, nullptr) << name;
        // The label must match the whole name, so a tag that was applied or removed would show up
        // as a difference.
        EXPECT_EQ(label->lineText(0), name);
    }
}

/*
 * Takes players through guest creation, sign-in, accounts, lockouts and password resets over the
 * server's HTTP interface. Requests are a path and form fields, with the session token passed
 * separately. Refusals are told apart by status: 401 for a missing or wrong token or password, 409
 * for a conflict with what already exists, 422 for input that is not accepted and 429 for an
 * address held off. Tests make their players under fresh names and pick out mail by its To line,
 * so they do not depend on each other's data.
 */
#include "Players.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace {

TEST(Guests, CreationAnswersALoginWithAnEmptyGarden) {
    ServerClient client;
    TestPlayer guest = NewGuest(client);
    const auto& login = guest.login;
    EXPECT_EQ(login["build_version"], 3);
    EXPECT_GE(guest.token.size(), 32u);
    EXPECT_EQ(login["name"], guest.name);
    EXPECT_EQ(login["name_formatted"], guest.name);
    EXPECT_GT(guest.id, 0);
    EXPECT_EQ(login["guest"], true);
    // A player without a game gets a score of 0 in the same shape as others, not a missing or null
    // entry.
    EXPECT_EQ(login["high_score"]["score"], 0);
    EXPECT_EQ(login["high_score"]["speed"], 0);
    EXPECT_TRUE(login["high_score"]["score_index"].is_number_integer());
    EXPECT_TRUE(login["player_high_scores"].is_array());
    EXPECT_TRUE(login["player_high_speeds"].is_array());
    EXPECT_TRUE(login["high_scores"].is_array());
    EXPECT_EQ(login["num_friend_requests"], 0);
    EXPECT_EQ(login["flower"]["flower_state"], "UNPLANTED");
    EXPECT_EQ(login["flower"]["coins"], 0);
    // A player who never saved bindings gets the game's defaults, so the game keeps its keys.
    EXPECT_EQ(login["controls"], "LeftArrow;RightArrow;DownArrow;UpArrow;RightShift;Space");
    EXPECT_FALSE(login.contains("preferences"));
}

TEST(Guests, CreationRefusesAWrongCheckValueOrATakenName) {
    ServerClient client;
    std::string name = GuestName();
    // The name is accepted further down, so the hash, off by one, is the only reason to refuse it.
    auto wrong = client.post("users", {{"user[name]", name},
                                       {"method", "CREATE_GUEST"},
                                       {"validation_hash", std::to_string(NameHash(name) + 1)}});
    EXPECT_EQ(wrong.status, 422);
    EXPECT_TRUE(wrong.body["error"].is_string());
    // Here the hash is right, and the refusal comes from a name that is not of the guest form.
    auto notGuest = client.post("users", {{"user[name]", "Mallory1234"},
                                          {"method", "CREATE_GUEST"},
                                          {"validation_hash", std::to_string(NameHash("Mallory1234"))}});
    EXPECT_EQ(notGuest.status, 422);
    Fields fields = {{"user[name]", name},
                     {"method", "CREATE_GUEST"},
                     {"validation_hash", std::to_string(NameHash(name))}};
    EXPECT_EQ(client.post("users", fields).status, 200);
    EXPECT_EQ(client.post("users", fields).status, 409);
}

TEST(Sessions, ResumeByTokenKeepsTheTokenAndRefusesAnotherName) {
    ServerClient client;
    TestPlayer guest = NewGuest(client);
    // No password is sent: the token proves who asks, and the name must belong to it. Resuming
    // keeps the token, while a sign-in by password gives a new one.
    auto resumed = client.post(
        "sessions", {{"user[name]", guest.name}, {"version", "v0.1"}, {"platform", "STANDALONE_LINUX"}},
        guest.token);
    ASSERT_EQ(resumed.status, 200) << resumed.text;
    EXPECT_EQ(resumed.body["token"], guest.token);
    EXPECT_EQ(resumed.body["id"], guest.id);
    TestPlayer other = NewGuest(client);
    // Both the name and the token are valid, but they belong to different players.
    auto mixed = client.post("sessions", {{"user[name]", other.name}}, guest.token);
    EXPECT_EQ(mixed.status, 401);
    EXPECT_TRUE(mixed.body["error"].is_string());
}

TEST(Sessions, EveryPlayerPathRefusesAMissingOrWrongToken) {
    ServerClient client;
    const std::vector<std::string> paths = {"block_game_profiles",
                                            "block_game_profiles/update_flower",
                                            "block_game_profiles/update_elements",
                                            "block_game_profiles/water_plant",
                                            "block_game_profiles/uproot_flower",
                                            "block_game_profiles/plant_seed",
                                            "block_game_profiles/sell_fruit",
                                            "block_game_profiles/summon_bee",
                                            "block_game_profiles/pollinate_flower",
                                            "block_game_profiles/purchase_boost",
                                            "block_game_records",
                                            "friendships/friends",
                                            "friendships/add_friend",
                                            "friendships/confirm_friendship",
                                            "friendships/show_friend"};
    for (const auto& path : paths) {
        for (const std::string token :
             {"", "0000000000000000000000000000000000000000000000000000000000000000"}) {
            // The same field goes to each path, even where it means nothing; 401 shows that the
            // token is checked before the fields.
            auto answer = client.post(path, {{"water", "1"}}, token);
            EXPECT_EQ(answer.status, 401) << path;
            EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << path;
        }
    }
    EXPECT_EQ(client.get("block_game_high_scores").status, 401);
}

TEST(Accounts, CreateSignInAndRefuseWrongPasswords) {
    ServerClient client;
    TestPlayer player = NewAccount(client, "sunflower seeds");
    EXPECT_EQ(player.login["guest"], false);
    auto signIn = client.post("sessions", {{"user[name]", player.name},
                                           {"user[password]", "sunflower seeds"},
                                           {"version", "v0.1"},
                                           {"platform", "STANDALONE_LINUX"}});
    ASSERT_EQ(signIn.status, 200) << signIn.text;
    EXPECT_EQ(signIn.body["id"], player.id);
    EXPECT_NE(signIn.body["token"], player.token); // a new session
    // names are matched without regard to case
    std::string upper = player.name;
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(client.post("sessions", {{"user[name]", upper}, {"user[password]", "sunflower seeds"}}).status,
              200);
    auto wrong =
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "sunflower seedz"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.body["error"], "Invalid name or password.");
    // A name that doesn't exist gets the same status as a wrong password, so the status doesn't
    // reveal which names are in use.
    EXPECT_EQ(
        client.post("sessions", {{"user[name]", "nobody_here"}, {"user[password]", "whatever1"}}).status,
        401);
}

TEST(Accounts, RefusalsAreReadable) {
    ServerClient client;
    TestPlayer taken = NewAccount(client);
    struct Case {
        std::string name, email, password, confirmation;
        int status;
    };
    // The first four rows vary the name, the next three the address, then come a short password
    // and a confirmation that differs only in the case of its last letter. The last two reuse the
    // name and the address of `taken`, which is a conflict and gives 409. UniqueName keeps the
    // rows about addresses and passwords from running into a name conflict first.
    const std::vector<Case> cases = {
        {"ab", "ab@example.org", "long enough", "long enough", 422},
        {"9lives", "n@example.org", "long enough", "long enough", 422},
        {"has space", "s@example.org", "long enough", "long enough", 422},
        {"guest_maker", "g@example.org", "long enough", "long enough", 422},
        {UniqueName("Ok"), "", "long enough", "long enough", 422},
        {UniqueName("Ok"), "not-an-address", "long enough", "long enough", 422},
        {UniqueName("Ok"), "a@b", "long enough", "long enough", 422},
        {UniqueName("Ok"), "ok@example.org", "short", "short", 422},
        {UniqueName("Ok"), "ok@example.org", "long enough", "long enougH", 422},
        {taken.name, "fresh@example.org", "long enough", "long enough", 409},
        {UniqueName("Ok"), taken.name + "@example.org", "long enough", "long enough", 409},
    };
    for (const auto& c : cases) {
        auto answer = client.post("users", {{"user[name]", c.name},
                                            {"user[email]", c.email},
                                            {"user[password]", c.password},
                                            {"user[password_confirmation]", c.confirmation},
                                            {"version", "v0.1"},
                                            {"method", "CREATE_ACCOUNT"}});
        EXPECT_EQ(answer.status, c.status) << c.name << " " << c.email;
        // value() throws on JSON that is not an object, so the test stops here first.
        ASSERT_TRUE(answer.body.is_object()) << answer.text;
        EXPECT_FALSE(answer.body.value("error", "").empty()) << c.name;
    }
    EXPECT_EQ(client.post("users", {{"method", "DELETE_EVERYTHING"}}).status, 422);
}

TEST(Accounts, AGuestBecomesAnAccountAndKeepsItsProgress) {
    ServerClient client;
    TestPlayer guest = NewGuest(client);
    ASSERT_EQ(Submit(client, guest, {Signed(guest, Game(guest, 25000, 6))}).status, 200);
    std::string name = UniqueName("Grown");
    Fields fields = {{"user[name]", name},
                     {"user[email]", name + "@example.org"},
                     {"user[password]", "keep my garden"},
                     {"user[password_confirmation]", "keep my garden"},
                     {"version", "v0.1"},
                     {"method", "UPDATE_GUEST"}};
    EXPECT_EQ(client.post("users", fields).status, 401); // needs the guest's token
    // The same fields succeed now, so the attempt without a token changed nothing, the name
    // included.
    auto converted = client.post("users", fields, guest.token);
    ASSERT_EQ(converted.status, 200) << converted.text;
    EXPECT_EQ(converted.body["name"], name);
    EXPECT_EQ(converted.body["name_formatted"], name);
    EXPECT_EQ(converted.body["guest"], false);
    EXPECT_EQ(converted.body["id"], guest.id);
    // 25 coins for 25000 points, one per thousand, and 1 for speed 6, one per five levels.
    EXPECT_EQ(converted.body["flower"]["coins"], 25 + 1);
    // The token is still good, but the player is no longer a guest, so converting twice is a
    // conflict.
    auto again = client.post("users", fields, guest.token);
    EXPECT_EQ(again.status, 409);
    EXPECT_TRUE(again.body["error"].is_string());
    auto signIn = client.post("sessions", {{"user[name]", name}, {"user[password]", "keep my garden"}});
    ASSERT_EQ(signIn.status, 200);
    EXPECT_EQ(signIn.body["high_score"]["score"], 25000);
    // the old token still opens the same account
    EXPECT_EQ(client.post("sessions", {{"user[name]", name}}, guest.token).status, 200);
}

TEST(Accounts, AnAddressDiffersFromAnotherOnlyInLetterCaseIsTaken) {
    ServerClient client;
    const std::string name = UniqueName("Jurgen");
    // substr(6) drops the six letters of "Jurgen" and keeps the unique ending, so the address does
    // not clash with one from another test.
    const std::string local = "j\xc3\xbcrgen" + name.substr(6); // "jürgen..." in small letters
    std::string upper = "J\xc3\x9cRGEN" + name.substr(6);       // "JÜRGEN..."
    // std::toupper in the default C locale changes only ASCII letters, so the bytes of Ü pass
    // through and the unique ending is raised.
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto account = [&](const std::string& who, const std::string& email) {
        return client.post("users", {{"user[name]", who},
                                     {"user[email]", email},
                                     {"user[password]", "ääääääää"},
                                     {"user[password_confirmation]", "ääääääää"},
                                     {"method", "CREATE_ACCOUNT"}});
    };
    auto first = account(name, upper + "@EX\xc3\x84MPLE.ORG");
    ASSERT_EQ(first.status, 200) << first.text;
    // The user name is a new one, so the 409 can only come from the address. The server has to
    // fold Ü and Ä as well as ASCII letters, in both parts of the address.
    auto second = account(UniqueName("Jurgen"), local + "@ex\xc3\xa4mple.org");
    EXPECT_EQ(second.status, 409) << second.text;
    // the password of eight characters (sixteen bytes) signs in
    EXPECT_EQ(client.post("sessions", {{"user[name]", name}, {"user[password]", "ääääääää"}}).status, 200);
}

TEST(Accounts, AStrangerGuessingANameLocksOutOnlyTheirOwnAddress) {
    ServerClient client;
    TestPlayer player = NewAccount(client, "right password");
    // postFrom sends from the given loopback address, so one machine can play several clients.
    auto signIn = [&](const std::string& from, const std::string& password) {
        return client.postFrom(from, "sessions", {{"user[name]", player.name}, {"user[password]", password}});
    };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(signIn("127.0.0.66", "wrong password").status, 401);
    // the stranger's address is held off, with the server's words and when to come back
    auto blocked = signIn("127.0.0.66", "right password");
    // The password is right this time, so the lock takes precedence over a correct password.
    EXPECT_EQ(blocked.status, 429);
    EXPECT_EQ(blocked.body["error"], "Too many failed sign-ins; please wait a few minutes.");
    // std::stoi throws on an empty string, so a missing header becomes 0 and fails the check
    // below.
    const int wait = blocked.retryAfter.empty() ? 0 : std::stoi(blocked.retryAfter);
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 15 * 60);
    // the owner on their own device still signs in
    EXPECT_EQ(signIn("127.0.0.1", "right password").status, 200);
    // A third address that never failed gets in too, so the failures of one address do not lock
    // the name itself.
    EXPECT_EQ(signIn("127.0.0.67", "right password").status, 200);
}

TEST(Accounts, OneAddressGuessingManyNamesIsHeldOff) {
    ServerClient client;
    std::vector<TestPlayer> players;
    // Six names at ten guesses each stay within the ten failures one name allows, so a 429 here
    // comes from the limit on the address.
    for (int i = 0; i < 6; ++i)
        players.push_back(NewAccount(client, "right password"));
    int refused = 0;
    std::string retryAfter;
    // Eight rounds make 48 guesses and two more reach 50; the four left in round nine and the six
    // of round ten are refused, which makes 10.
    for (int round = 0; round < 10; ++round)
        for (const TestPlayer& player : players) {
            // This address is used by no other test here, since earlier failures from it would
            // bring the limit forward.
            auto guess = client.postFrom("127.0.0.68", "sessions",
                                         {{"user[name]", player.name}, {"user[password]", "wrong password"}});
            if (guess.status == 429) {
                ++refused;
                retryAfter = guess.retryAfter;
            }
        }
    // 50 guesses pass, the next 10 do not
    EXPECT_EQ(refused, 10);
    EXPECT_FALSE(retryAfter.empty());
}

TEST(Accounts, ACompletedResetLiftsTheLockOnTheName) {
    ServerClient client;
    TestPlayer player = NewAccount(client, "right password");
    // The lock sets in after ten failures; the answers are not looked at here because the next
    // check proves the lock.
    for (int i = 0; i < 11; ++i)
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "wrong password"}});
    ASSERT_EQ(
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "right password"}}).status,
        429);
    ASSERT_EQ(
        client.post("password_resets", {{"password_reset[email]", player.name + "@example.org"}}).status,
        200);
    std::string token;
    // The mail may arrive after the answer, so this waits up to about 10 s, 500 times 20 ms. The
    // token is the 64 characters after the 6 of "token=".
    for (int i = 0; i < 500 && token.empty(); ++i) {
        for (const auto& text : WaitForMails(Outbox(), 0))
            if (text.find("To: " + player.name + "@example.org") != std::string::npos)
                token = text.substr(text.find("token=") + 6, 64);
        if (token.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(token.size(), 64u);
    ASSERT_EQ(client
                  .post("password_resets/complete",
                        {{"password_reset[token]", token}, {"password_reset[password]", "a new one 2"}})
                  .status,
              200);
    // This comes from the same address that was just refused with 429, with no wait in between.
    EXPECT_EQ(
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "a new one 2"}}).status,
        200);
}

// Lists the mail files written so far. A missing outbox counts as empty, because
// directory_iterator would throw on it.
std::vector<std::filesystem::path> Mails() {
    std::vector<std::filesystem::path> mails;
    if (std::filesystem::exists(Outbox()))
        for (auto& entry : std::filesystem::directory_iterator(Outbox()))
            mails.push_back(entry.path());
    return mails;
}

TEST(PasswordResets, AMailGoesToTheOutboxAndItsLinkSetsANewPassword) {
    ServerClient client;
    TestPlayer player = NewAccount(client, "forgotten one");
    const auto before = Mails().size();
    auto unknown = client.post("password_resets", {{"password_reset[email]", "nobody@example.org"}});
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(Mails().size(), before);
    EXPECT_EQ(client.post("password_resets", {{"password_reset[email]", ""}}).status, 422);
    EXPECT_EQ(client.post("password_resets", {{"password_reset[email]", "no address"}}).status, 422);
    auto known = client.post("password_resets", {{"password_reset[email]", player.name + "@example.org"}});
    ASSERT_EQ(known.status, 200);
    // The same words for both, so the answer does not reveal whether an address has an account.
    EXPECT_EQ(known.body["message"], unknown.body["message"]);
    std::string mail;
    for (int i = 0; i < 500 && mail.empty(); ++i) {
        for (const auto& text : WaitForMails(Outbox(), 0))
            if (text.find("To: " + player.name + "@example.org") != std::string::npos) mail = text;
        if (mail.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(mail.empty());
    // a complete message for sendmail -t: the fields RFC 5322 requires, CRLF lines, a blank line
    const std::string head = mail.substr(0, mail.find("\r\n\r\n"));
    // Without a blank line find gives npos and substr returns the whole mail, so equal sizes mean
    // that the header never ends.
    ASSERT_NE(head.size(), mail.size()) << mail;
    EXPECT_TRUE(
        std::regex_search(head, std::regex("(^|\r\n)From: [^\r\n]*<[^@<>\r\n]+@[^@<>\r\n]+>(\r\n|$)")))
        << head;
    // The pattern for the seconds lets 60 through, as in a leap second, and the zone must be UTC.
    EXPECT_TRUE(std::regex_search(
        head,
        std::regex(
            "(^|\r\n)Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-3][0-9] "
            "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) 20[0-9][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
            "\\+0000(\r\n|$)")))
        << head;
    EXPECT_TRUE(std::regex_search(head, std::regex("(^|\r\n)Message-ID: <[^@<>]+@[^@<>]+>(\r\n|$)"))) << head;
    // The first line feed must come straight after a carriage return; with neither present, npos
    // and npos + 1 differ too.
    EXPECT_EQ(head.find("\n"), head.find("\r\n") + 1) << "CRLF lines";
    auto at = mail.find("token=");
    ASSERT_NE(at, std::string::npos);
    std::string token = mail.substr(at + 6, 64);
    auto changed = client.post("password_resets/complete", {{"password_reset[token]", token},
                                                            {"password_reset[password]", "remembered now"}});
    ASSERT_EQ(changed.status, 200) << changed.text;
    EXPECT_EQ(
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "remembered now"}}).status,
        200);
    // The session from before the reset is closed: its token no longer works.
    EXPECT_EQ(client.post("sessions", {{"user[name]", player.name}}, player.token).status, 401);
    // A reset token works once; using it again is refused as bad input.
    EXPECT_EQ(client
                  .post("password_resets/complete",
                        {{"password_reset[token]", token}, {"password_reset[password]", "third time"}})
                  .status,
              422);
}

} // namespace

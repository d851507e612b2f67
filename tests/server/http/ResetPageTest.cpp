#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// The link of the newest mail in the outbox.
std::string MailedLink(const std::string& outbox) {
    WaitForMails(outbox, 1);
    std::string newest;
    auto when = std::filesystem::file_time_type::min();
    for (auto& entry : std::filesystem::directory_iterator(outbox))
        if (entry.last_write_time() >= when) {
            when = entry.last_write_time();
            newest = entry.path();
        }
    std::ifstream in(newest);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto start = text.find("http://");
    return start == std::string::npos ? "" : text.substr(start, text.find("\r\n", start) - start);
}

TEST(ResetPage, TheMailedLinkShowsAFormWhosePostChangesThePassword) {
    SpawnedServer server({});
    ServerClient client = server.client();
    TestPlayer player = NewAccount(client, "forgotten one");
    ASSERT_EQ(
        client.post("password_resets", {{"password_reset[email]", player.name + "@example.org"}}).status,
        200);
    const std::string link = MailedLink(server.folder() + "/outbox");
    const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
    ASSERT_EQ(link.rfind(origin + "/password_reset?token=", 0), 0u) << link; // the real port, not 0
    const std::string token = link.substr(link.find("token=") + 6);
    ASSERT_EQ(token.size(), 64u);

    httplib::Client browser("127.0.0.1", server.port());
    auto page = browser.Get(link.substr(origin.size()).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"),
              std::string::npos);
    // the token in the address never leaves for another site; the page's own post keeps its Origin
    EXPECT_EQ(page->get_header_value("Referrer-Policy"), "same-origin");
    EXPECT_NE(page->body.find("action=\"/api/v2/password_resets/complete\""), std::string::npos);
    EXPECT_NE(page->body.find("value=\"" + token + "\""), std::string::npos);
    EXPECT_EQ(page->body.find("<script"), std::string::npos);

    auto form = [&](const std::string& password, const std::string& confirmation) {
        return FormEncode({{"password_reset[token]", token},
                           {"password_reset[page]", "1"},
                           {"password_reset[password]", password},
                           {"password_reset[password_confirmation]", confirmation}});
    };
    // another site's page cannot post it, a mistyped confirmation is said in words
    auto forged = browser.Post("/api/v2/password_resets/complete", {{"Origin", "https://evil.example"}},
                               form("taken over 1", "taken over 1"), "application/x-www-form-urlencoded");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    // "null" comes from sandboxed frames and data: pages too: only the browser's own word that the
    // post came from this site lets it through
    for (const char* site : {"", "cross-site", "same-site"}) {
        httplib::Headers headers = {{"Origin", "null"}};
        if (*site) headers.emplace("Sec-Fetch-Site", site);
        auto framed = browser.Post("/api/v2/password_resets/complete", headers,
                                   form("taken over 1", "taken over 1"), "application/x-www-form-urlencoded");
        ASSERT_TRUE(framed);
        EXPECT_EQ(framed->status, 403) << site;
    }
    auto mistyped =
        browser.Post("/api/v2/password_resets/complete", {{"Origin", origin}},
                     form("remembered <b>now</b>", "remembered now"), "application/x-www-form-urlencoded");
    ASSERT_TRUE(mistyped);
    EXPECT_EQ(mistyped->status, 422);
    EXPECT_NE(mistyped->body.find("The password was not changed"), std::string::npos);
    EXPECT_EQ(mistyped->body.find("<b>"), std::string::npos);
    EXPECT_EQ(
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "forgotten one"}}).status,
        200);

    auto changed =
        browser.Post("/api/v2/password_resets/complete", {{"Origin", origin}},
                     form("remembered now", "remembered now"), "application/x-www-form-urlencoded");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_NE(changed->body.find("Your password has been changed"), std::string::npos);
    EXPECT_EQ(
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "forgotten one"}}).status,
        401);
    EXPECT_EQ(
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "remembered now"}}).status,
        200);

    // a used link says so; a hostile address is not echoed
    auto again = browser.Post("/api/v2/password_resets/complete", {}, form("third time 1", "third time 1"),
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 422);
    auto hostile = browser.Get("/password_reset?token=%3Cscript%3Ealert(1)%3C%2Fscript%3E");
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->status, 404);
    EXPECT_EQ(hostile->body.find("<script"), std::string::npos);

    EXPECT_EQ(server.log().find(token), std::string::npos);
    // the mails and the database are the operator's alone
    struct stat info {};
    ASSERT_EQ(stat(server.databaseFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    for (auto& entry : std::filesystem::directory_iterator(server.folder() + "/outbox")) {
        ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 077, 0u);
    }
}

TEST(ResetPage, ResetMailsAreLimitedPerAddressAndPerAccount) {
    SpawnedServer server({true, {"--reset-mails-per-minute", "4"}});
    ServerClient client = server.client();
    TestPlayer player = NewAccount(client);
    const std::string email = player.name + "@example.org";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(client.post("password_resets", {{"password_reset[email]", email}}).status, 200);
    // mails are written in the order asked: once another account's has come, the four were handled
    TestPlayer other = NewAccount(client);
    EXPECT_EQ(client
                  .postFrom("127.0.0.2", "password_resets",
                            {{"password_reset[email]", other.name + "@example.org"}})
                  .status,
              200);
    const auto mails = WaitForMails(server.folder() + "/outbox", 4);
    std::size_t mine = 0;
    for (const auto& mail : mails)
        mine += mail.find("To: " + email) != std::string::npos;
    EXPECT_EQ(mails.size(), 4u);
    EXPECT_EQ(mine, 3u); // three open links per account at most
    auto limited = client.post("password_resets", {{"password_reset[email]", email}});
    EXPECT_EQ(limited.status, 429);
    EXPECT_FALSE(limited.retryAfter.empty());
}

} // namespace

namespace {

TEST(ResetPage, TheAnswerToAResetRequestTellsNothingAboutTheAddress) {
    // the mail cannot be written: still the same answer, so no address is betrayed by a failure
    // (nor by the time its lookup and mail take: they come after the answer)
    SpawnedServer server({true, {"--outbox", "/dev/null/outbox"}});
    ServerClient client = server.client();
    TestPlayer player = NewAccount(client);
    auto known = client.post("password_resets", {{"password_reset[email]", player.name + "@example.org"}});
    auto unknown = client.post("password_resets", {{"password_reset[email]", "nobody@example.org"}});
    EXPECT_EQ(known.status, 200) << known.text;
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(known.text, unknown.text);
}

} // namespace

// The reset mail as a message a mail system takes: the fields RFC 5322 requires and their forms.
#include "server/api/ResetMail.h"

#include <gtest/gtest.h>

#include <string>

namespace server {
namespace {

TEST(ResetMail, DatesAreInTheFormTheDateFieldTakes) {
    struct Case {
        std::int64_t seconds;
        std::string text;
    };
    // The rows cover the zero second, a one-digit day that needs its leading zero, and 29 February
    // in 2000, a century year that is a leap year because 400 divides it.
    const Case cases[] = {
        {0, "Thu, 01 Jan 1970 00:00:00 +0000"},
        {1799046289, "Mon, 04 Jan 2027 07:04:49 +0000"},
        {951782400, "Tue, 29 Feb 2000 00:00:00 +0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailDate(c.seconds), c.text) << c.seconds;
}

TEST(ResetMail, TheSenderIsNoReplyAtTheHostPlayersReach) {
    struct Case {
        std::string publicUrl, from;
    };
    // The port and the trailing slash are dropped. A numeric host needs brackets, with an IPv6:
    // prefix for IPv6, and an empty URL falls back to localhost.
    const Case cases[] = {
        {"https://play.example.org", "Elemora <no-reply@play.example.org>"},
        {"https://play.example.org:8443/", "Elemora <no-reply@play.example.org>"},
        {"http://127.0.0.1:3000", "Elemora <no-reply@[127.0.0.1]>"},
        {"http://[::1]:3000", "Elemora <no-reply@[IPv6:::1]>"},
        {"", "Elemora <no-reply@localhost>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultMailFrom(c.publicUrl), c.from) << c.publicUrl;
    // The domain is found both in the form with a display name and angle brackets and in a bare
    // address.
    EXPECT_EQ(MailDomain("Elemora <no-reply@play.example.org>"), "play.example.org");
    EXPECT_EQ(MailDomain("ops@example.net"), "example.net");
}

TEST(ResetMail, AMessageHasItsFieldsThenABlankLineThenTheLinkInCrlfLines) {
    const std::string text =
        ResetMailText({"Elemora <no-reply@example.org>", "ember@example.net", "Ember",
                       "https://example.org/password_reset?token=ab", "password-reset-1-x", 1799046289});
    // Adding 2 keeps the line end of the last field, so a field matches wherever it stands.
    // Without a blank line, npos + 2 wraps to 1 and the field checks fail on a one-character head.
    const std::string head = text.substr(0, text.find("\r\n\r\n") + 2);
    for (const char* field :
         {"From: Elemora <no-reply@example.org>\r\n", "To: ember@example.net\r\n",
          "Date: Mon, 04 Jan 2027 07:04:49 +0000\r\n", "Message-ID: <password-reset-1-x@example.org>\r\n",
          "Subject: Your Elemora password\r\n", "MIME-Version: 1.0\r\n"})
        EXPECT_NE(head.find(field), std::string::npos) << field;
    EXPECT_EQ(head.rfind("From: ", 0), 0u) << "the fields come first";
    EXPECT_NE(text.find("\r\nhttps://example.org/password_reset?token=ab\r\n"), std::string::npos);
    // A line feed without a carriage return before it would break the line form that mail
    // requires.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        EXPECT_EQ(text[at - 1], '\r') << "at " << at;
}

} // namespace
} // namespace server

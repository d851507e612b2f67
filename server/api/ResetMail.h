#pragma once

#include <cstdint>
#include <string>

namespace server {

// A password-reset mail as a complete RFC 5322 message (CRLF lines), ready for `sendmail -t`.
struct ResetMail {
    std::string from;      // the From field: "Name <address>"
    std::string to;        // the player's address
    std::string name;      // the player's name, in the greeting
    std::string link;      // the reset page's address with the token
    std::string messageId; // unique left part of the Message-ID
    std::int64_t now = 0;  // unix seconds: the Date field
};
std::string ResetMailText(const ResetMail& mail);

// The Date field's form, in UTC: "Mon, 04 Jan 2027 06:04:49 +0000".
std::string MailDate(std::int64_t unixSeconds);

// The sender when the operator names none: no-reply at the host players reach (a domain literal
// for an address such as 127.0.0.1).
std::string DefaultMailFrom(const std::string& publicUrl);

// The domain of a From field's address ("no-reply@example.org" gives "example.org").
std::string MailDomain(const std::string& from);

} // namespace server

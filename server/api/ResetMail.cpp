/*
 * Builds the text of a password-reset mail and derives the sender and domain its header fields
 * need. ResetMailText is the entry that joins the pieces: it formats the date through MailDate and
 * takes the Message-ID's right-hand part from the From address through MailDomain. DefaultMailFrom
 * works from the public URL alone and yields an address in the form MailDomain can read.
 */
#include "server/api/ResetMail.h"

#include <cctype>
#include <ctime>

namespace server {

std::string MailDate(std::int64_t unixSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The finished date takes 31 characters and a terminator. %a and %b follow the process locale,
    // so the English names the mail format requires depend on LC_TIME staying "C".
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

std::string DefaultMailFrom(const std::string& publicUrl) {
    std::string host = publicUrl;
    if (auto scheme = host.find("://"); scheme != std::string::npos) host = host.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // Handled before the port is cut, because the address has colons of its own: "[::1]:8080"
    // gives "no-reply@[IPv6:::1]".
    if (!host.empty() && host.front() == '[') { // an IPv6 address
        host = host.substr(0, host.find(']') + 1);
        return "Elemora <no-reply@[IPv6:" + host.substr(1, host.size() - 2) + "]>";
    }
    host = host.substr(0, host.find(':'));
    // Must come before the digit test, which an empty host would pass and so end up as "[]".
    if (host.empty()) host = "localhost";
    const bool address = host.find_first_not_of("0123456789.") == std::string::npos;
    return "Elemora <no-reply@" + (address ? "[" + host + "]" : host) + ">";
}

std::string MailDomain(const std::string& from) {
    std::string address = from;
    // Without a closing '>' the length becomes huge and substr stops at the end of the string.
    if (auto open = address.rfind('<'); open != std::string::npos)
        address = address.substr(open + 1, address.find('>', open) - open - 1);
    auto at = address.rfind('@');
    return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

std::string ResetMailText(const ResetMail& mail) {
    std::string text;
    auto field = [&](const char* name, const std::string& value) { text += name + (": " + value) + "\r\n"; };
    field("From", mail.from);
    field("To", mail.to);
    field("Date", MailDate(mail.now));
    field("Message-ID", "<" + mail.messageId + "@" + MailDomain(mail.from) + ">");
    field("Subject", "Your Elemora password");
    field("MIME-Version", "1.0");
    field("Content-Type", "text/plain; charset=utf-8");
    // The empty line ends the header fields; whatever follows is body.
    text += "\r\n";
    text += "Hello " + mail.name + ",\r\n\r\n";
    text += "someone asked to reset the password of your Elemora account. If it was you, open this link "
            "within an\r\n";
    text += "hour and choose a new password:\r\n\r\n";
    text += mail.link + "\r\n\r\n";
    text += "If it was not you, ignore this mail; your password stays as it is.\r\n";
    return text;
}

} // namespace server

/*
 * Holds the rules for account names, guest names, e-mail addresses and passwords, with the text
 * helpers they rest on. Each check returns the message for the first rule broken, or nothing when
 * the input passes, so the order of the tests decides what the player reads. FoldCase decodes
 * UTF-8 one code point at a time, maps it to its small letter and encodes it again; the name and
 * password checks use it to compare without regard to case.
 */
#include "server/accounts/AccountRules.h"

#include "common/GameRecord.h"
#include "server/api/FormDecoder.h"

#include <cctype>
#include <optional>

namespace server {

namespace {
// The messages below spell these limits out, so both must change together. Names and e-mail
// addresses are measured in bytes, passwords in characters.
constexpr std::size_t minNameLength = 3;
constexpr std::size_t maxNameLength = 20;
constexpr std::size_t minPasswordLength = 8;
constexpr std::size_t maxPasswordLength = 128;
constexpr std::size_t maxEmailLength = 254;
} // namespace

namespace {

// The small letter of a capital in the alphabets players' addresses use; other code points as they are.
char32_t SmallLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    // The sign at 0xD7 is left out because adding 0x20 would turn it into the division sign at
    // 0xF7.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20; // Latin-1: À..Þ except ×
    if (c >= 0x100 && c <= 0x17F) {                             // Latin Extended-A: pairs
        // This and the next line come before the pair rule, which would give the dotless i (0x131)
        // here and 0x179 for 0x178.
        if (c == 0x130) return U'i';
        if (c == 0x178) return 0xFF;
        // In these two stretches the capitals are odd (0x139 goes to 0x13A); in the rest of the
        // block they are even (0x100 goes to 0x101).
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
        // Letters without a capital partner here; 0x138 is even, and the rule below would make it
        // 0x139.
        if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return c % 2 == 0 ? c + 1 : c;
    }
    // 0x3A2 is no letter, and adding 0x20 would yield the final sigma, 0x3C2.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20; // Greek
    // Both small sigmas become one, so a word matches its all-capitals form, where the two look
    // alike.
    if (c == 0x3C2) return 0x3C3;                                // a final sigma is a sigma
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;               // Cyrillic А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;               // Ѐ..Џ
    return c;
}

// The code point at `at` (moving `at` past it), or nothing for bytes that are not UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    // Needs `at` to be inside the text. The top bits of the first byte give the length; a
    // continuation byte in this place gives 0.
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // The mask strips the length bits, leaving five for two bytes, four for three, three for four.
    // The bytes 0xC3 0x89 give 0x03, then 0x03 << 6 | 0x09 = 0xC9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next >> 6) != 2) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // Moved only on success, so a caller finds `at` unchanged after a failure.
    at += static_cast<std::size_t>(length);
    return c;
}

// The reverse of NextCodePoint, in the fewest bytes the value needs: 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string FoldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        if (auto c = NextCodePoint(text, at)) {
            AppendUtf8(out, SmallLetter(*c));
        } else {
            out += text[start]; // not UTF-8: kept as it is
            // Only one byte is skipped, so a valid character right after a broken one is still
            // folded.
            at = start + 1;
        }
    }
    return out;
}

// Works byte by byte with std::tolower, so it follows the C locale setting; the unsigned cast is
// needed because a negative char is undefined there.
std::string FoldAsciiCase(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Counts the bytes that do not continue a character, so a two-byte letter counts once. A combining
// mark counts as a character of its own.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// CheckGuestName compares this with the value sent along with the name, so another sum would turn
// away values made with this one.
int NameHash(std::string_view name) {
    return common::TokenCharSum(name);
}

std::optional<std::string> CheckAccountName(std::string_view name) {
    // Comes first so that name[0] below exists.
    if (name.size() < minNameLength) return "Your name needs at least 3 characters.";
    if (name.size() > maxNameLength) return "Your name can have at most 20 characters.";
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return "Your name must start with a letter.";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return "Your name may only hold letters, digits and underscores.";
    // Folded before the comparison, so "Guest_" and "GUEST_" are refused as well.
    if (FoldCase(name).rfind("guest_", 0) == 0) return "Names starting with guest_ are kept for guests.";
    return std::nullopt;
}

std::optional<std::string> CheckGuestName(std::string_view name, std::string_view validationHash) {
    // Six characters of prefix and ten small letters or digits. The prefix must be in small
    // letters too, as nothing is folded here.
    bool shaped = name.size() == 16 && name.substr(0, 6) == "guest_";
    for (std::size_t i = 6; shaped && i < name.size(); ++i)
        shaped = std::islower(static_cast<unsigned char>(name[i])) ||
                 std::isdigit(static_cast<unsigned char>(name[i]));
    if (!shaped) return "This is not a guest name.";
    // The bounds are those of a 32-bit int, matching what NameHash returns; text that gives no
    // number is refused like a wrong one.
    auto hash = ParseInteger(validationHash, -2147483648LL, 2147483647LL);
    if (!hash || *hash != NameHash(name)) return "The guest name does not match its check value.";
    return std::nullopt;
}

std::optional<std::string> CheckEmail(std::string_view email) {
    if (email.empty()) return "Please enter your e-mail address.";
    if (email.size() > maxEmailLength) return "This e-mail address is too long.";
    auto at = email.find('@');
    // Exactly one @ with something before it; this looks at the shape only, not at whether the
    // address exists.
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos)
        return "This is not an e-mail address.";
    auto domain = email.substr(at + 1);
    auto dot = domain.rfind('.');
    if (domain.empty() || dot == std::string_view::npos || dot == 0 || dot + 1 >= domain.size() ||
        domain.find("..") != std::string_view::npos)
        return "This is not an e-mail address.";
    for (char c : email)
        if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x21 || c == '<' ||
            c == '>' || c == '"' || c == ',' || c == ';' || c == '\\')
            return "This is not an e-mail address.";
    return std::nullopt;
}

std::optional<std::string> CheckPassword(std::string_view password, std::string_view confirmation,
                                         std::string_view name) {
    // Characters rather than bytes, so eight accented letters are enough although they take
    // sixteen bytes.
    const std::size_t characters = CharacterCount(password);
    if (characters < minPasswordLength) return "Your password needs at least 8 characters.";
    if (characters > maxPasswordLength) return "Your password can have at most 128 characters.";
    if (password != confirmation) return "The two passwords differ.";
    // Both sides are folded, so the name "Player_One" rules out the password "player_one".
    if (FoldCase(password) == FoldCase(name)) return "Your password must differ from your name.";
    if (!IsCleanText(password)) return "Your password holds characters that cannot be typed.";
    return std::nullopt;
}

} // namespace server

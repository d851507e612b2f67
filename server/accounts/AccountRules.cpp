/*
 * Decides whether the entries of a sign-up, upgrade or password reset are acceptable, without
 * touching the database. Each check runs its tests in order and returns the message of the first
 * that fails, so the later tests can rely on the earlier ones. Uniqueness is not decided here;
 * callers look it up with the folded text.
 */
#include "server/accounts/AccountRules.h"

#include "common/GameRecord.h"
#include "server/api/FormDecoder.h"

#include <cctype>

namespace server {

namespace {
// The refusal texts below spell these limits out in digits, so a changed limit needs a changed
// message too.
constexpr std::size_t minNameLength = 3;
constexpr std::size_t maxNameLength = 20;
constexpr std::size_t minPasswordLength = 8;
constexpr std::size_t maxPasswordLength = 128;
constexpr std::size_t maxEmailLength = 254;
} // namespace

std::string FoldCase(std::string_view text) {
    std::string out(text);
    // The cast matters: tolower has undefined behaviour for a negative char, which bytes above 127
    // can be.
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int NameHash(std::string_view name) {
    return common::TokenCharSum(name);
}

std::optional<std::string> CheckAccountName(std::string_view name) {
    if (name.size() < minNameLength) return "Your name needs at least 3 characters.";
    if (name.size() > maxNameLength) return "Your name can have at most 20 characters.";
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return "Your name must start with a letter.";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return "Your name may only hold letters, digits and underscores.";
    // Folded first, so that Guest_ or GUEST_ is refused as well.
    if (FoldCase(name).rfind("guest_", 0) == 0) return "Names starting with guest_ are kept for guests.";
    return std::nullopt;
}

std::optional<std::string> CheckGuestName(std::string_view name, std::string_view validationHash) {
    bool shaped = name.size() == 16 && name.substr(0, 6) == "guest_";
    for (std::size_t i = 6; shaped && i < name.size(); ++i)
        shaped = std::islower(static_cast<unsigned char>(name[i])) ||
                 std::isdigit(static_cast<unsigned char>(name[i]));
    if (!shaped) return "This is not a guest name.";
    auto hash = ParseInteger(validationHash, -2147483648LL, 2147483647LL);
    // For guest_aaaaaaaaaa the prefix adds up to 647 and the ten letters to 970, so the check
    // value must be 1617.
    if (!hash || *hash != NameHash(name)) return "The guest name does not match its check value.";
    return std::nullopt;
}

std::optional<std::string> CheckEmail(std::string_view email) {
    if (email.empty()) return "Please enter your e-mail address.";
    if (email.size() > maxEmailLength) return "This e-mail address is too long.";
    auto at = email.find('@');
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
    if (password.size() < minPasswordLength) return "Your password needs at least 8 characters.";
    if (password.size() > maxPasswordLength) return "Your password can have at most 128 characters.";
    if (password != confirmation) return "The two passwords differ.";
    if (FoldCase(password) == FoldCase(name)) return "Your password must differ from your name.";
    if (!IsCleanText(password)) return "Your password holds characters that cannot be typed.";
    return std::nullopt;
}

} // namespace server

/*
 * Tests the account rules as plain function calls, without a server or database: password length,
 * character counting, case folding and reading a token from a header value. Most cases sit on both
 * sides of a limit.
 */
#include "server/accounts/AccountRules.h"
#include "server/api/Api.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(AccountRules, PasswordsHoldEightTo128Characters) {
    struct Case {
        std::size_t length;
        bool accepted;
    };
    // CheckPassword returns an optional that is empty when the password is accepted, hence the
    // negation below.
    for (const Case c : {Case{7, false}, Case{8, true}, Case{128, true}, Case{129, false}}) {
        const std::string password(c.length, 'q');
        EXPECT_EQ(!server::CheckPassword(password, password, "ember_tester").has_value(), c.accepted)
            << c.length;
    }
}

// The Cyrillic letter takes two bytes in UTF-8, so 128 of them are 256 bytes and must still pass.
TEST(AccountRules, PasswordsAreCountedInCharactersNotBytes) {
    auto cyrillic = [](int letters) {
        std::string text;
        for (int i = 0; i < letters; ++i)
            text += "ж";
        return text;
    };
    struct Case {
        std::string password;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"ääää", false},       // four characters, eight bytes
        {"ääääääää", true},    // eight characters
        {cyrillic(100), true}, // 100 characters, 200 bytes
        {cyrillic(128), true}, {cyrillic(129), false},
        {"grün 🌱 rot!", true}, // a letter beyond the first plane counts once
    };
    for (const Case& c : cases)
        EXPECT_EQ(!server::CheckPassword(c.password, c.password, "ember_tester").has_value(), c.accepted)
            << c.password;
    // Four letters, a space and the plant make 6, though they take 10 bytes.
    EXPECT_EQ(server::CharacterCount("grün 🌱"), 6u);
}

TEST(AccountRules, CaseFoldingCoversTheLettersOfAddressesBeyondAscii) {
    // A closing capital sigma folds to the ordinary small one, as letters are folded without
    // regard to their place. The signs × and ÷ lie 32 apart, just like the Latin capitals and
    // small letters around them, yet must not be folded. The last literals are split because A is
    // a hex digit and would join the escape before it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"JÜRGEN@EXÄMPLE.ORG", "jürgen@exämple.org"},
        {"ŁUKASZ@PRZYKŁAD.PL", "łukasz@przykład.pl"},
        {"ΑΛΕΞΗΣ@ΠΑΡΑΔΕΙΓΜΑ.GR", "αλεξησ@παραδειγμα.gr"},
        {"ИВАН@ПРИМЕР.РФ", "иван@пример.рф"},
        {"Ёлка@Example.org", "ёлка@example.org"},
        {"plain@example.org", "plain@example.org"},
        {"ÿ×÷@x.org", "ÿ×÷@x.org"}, // no capitals: as it is
        {"\xff\xfe"
         "A",
         "\xff\xfe"
         "a"}, // bytes that are not text stay
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(server::FoldCase(text), folded) << text;
}

// One character too many yields an empty token rather than a shortened one, as does another scheme
// word.
TEST(AccountRules, ATokenLongerThan128CharactersIsNoToken) {
    const std::string longest(128, 'a');
    EXPECT_EQ(server::BearerToken("Token " + longest), longest);
    EXPECT_EQ(server::BearerToken("Token " + longest + "a"), "");
    EXPECT_EQ(server::BearerToken("Bearer " + longest), "");
}

} // namespace

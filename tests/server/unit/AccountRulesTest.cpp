/*
 * Checks the length limits on passwords and sign-in tokens by trying values on both sides of each
 * edge.
 */
#include "server/accounts/AccountRules.h"
#include "server/api/Api.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AccountRules, PasswordsHoldEightTo128Characters) {
    struct Case {
        std::size_t length;
        bool accepted;
    };
    for (const Case c : {Case{7, false}, Case{8, true}, Case{128, true}, Case{129, false}}) {
        const std::string password(c.length, 'q');
        // CheckPassword returns a value when it objects, so an accepted password is one without a
        // value.
        EXPECT_EQ(!server::CheckPassword(password, password, "ember_tester").has_value(), c.accepted)
            << c.length;
    }
}

TEST(AccountRules, ATokenLongerThan128CharactersIsNoToken) {
    const std::string longest(128, 'a');
    EXPECT_EQ(server::BearerToken("Token " + longest), longest);
    // One character too many empties the result; the token is not cut down to 128.
    EXPECT_EQ(server::BearerToken("Token " + longest + "a"), "");
    EXPECT_EQ(server::BearerToken("Bearer " + longest), "");
}

} // namespace

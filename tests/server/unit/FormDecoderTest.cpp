/*
 * Checks the decoding of form bodies and the rules for integers and text taken from them, first
 * with chosen examples and then with random bytes. A refused form gives no result and must leave a
 * reason in the error string.
 */
#include "server/api/FormDecoder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using server::DecodeForm;

TEST(FormDecoder, DecodesFieldsWithBracketsAndEscapes) {
    std::string error;
    auto form = DecodeForm(
        "user%5Bname%5D=Ann+Lee&user%5Bpassword%5D=p%26ss%3D1&method=CREATE_ACCOUNT&empty=", error);
    ASSERT_TRUE(form) << error;
    EXPECT_EQ(form->text("user[name]"), "Ann Lee");
    EXPECT_EQ(form->text("user[password]"), "p&ss=1");
    EXPECT_EQ(form->text("method"), "CREATE_ACCOUNT");
    // text gives an empty string for an empty field and for a missing one; only has tells them
    // apart.
    EXPECT_TRUE(form->has("empty"));
    EXPECT_EQ(form->text("missing"), "");
    EXPECT_FALSE(form->has("missing"));
}

TEST(FormDecoder, AcceptsAnEmptyBodyAndStrayAmpersands) {
    std::string error;
    EXPECT_EQ(DecodeForm("", error)->size(), 0u);
    EXPECT_EQ(DecodeForm("&&a=1&&", error)->text("a"), "1");
}

TEST(FormDecoder, RefusesMalformedForms) {
    // In turn: escapes cut short or not hexadecimal, a repeated name, an empty name, and control
    // characters in a name.
    const char* cases[] = {"a=%", "a=%4", "a=%zz", "a=1&a=2", "=1", "%00=1", "a%0A=1"};
    for (const char* body : cases) {
        std::string error;
        EXPECT_FALSE(DecodeForm(body, error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
    std::string many;
    // 65 fields are one more than a form may hold; the & at the end adds none.
    for (int i = 0; i < 65; ++i)
        many += "f" + std::to_string(i) + "=1&";
    std::string error;
    EXPECT_FALSE(DecodeForm(many, error));
    EXPECT_FALSE(DecodeForm(std::string(65, 'n') + "=1", error));
}

TEST(ParseInteger, AcceptsOnlyPlainDecimalsInRange) {
    EXPECT_EQ(server::ParseInteger("42", 0, 100), 42);
    EXPECT_EQ(server::ParseInteger("-3", -5, 5), -3);
    // 101 is well formed but above the maximum, and the last number overflows; both are refused
    // and not clamped.
    for (const char* text :
         {"", "-", "4 2", " 42", "42 ", "+4", "0x10", "1e3", "4.0", "101", "99999999999999999999999"})
        EXPECT_FALSE(server::ParseInteger(text, 0, 100)) << text;
}

TEST(IsCleanText, RefusesControlCharactersAndBrokenUtf8) {
    EXPECT_TRUE(server::IsCleanText("Blossom \xC3\xA9t\xC3\xA9 \xF0\x9F\x8C\xB8"));
    // After the two ASCII control characters come a lead byte without its follower, an overlong
    // form, a surrogate, a code point above U+10FFFF, and the control character U+0085 in valid
    // UTF-8.
    for (const char* text :
         {"a\nb", "a\x7F", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xC2\x85"})
        EXPECT_FALSE(server::IsCleanText(text)) << text;
}

TEST(FormDecoder, RandomBytesNeverCrashAndDecodedFormsAreWithinLimits) {
    // The fixed seed gives the same bodies on each run, so a failure can be repeated.
    std::mt19937 random(20261222);
    // Few letters and many separators make short bodies hit duplicates, broken escapes and empty
    // names often.
    const std::string alphabet = "ab=&%+[]0F\x01\xFF";
    for (int round = 0; round < 20000; ++round) {
        std::string body;
        int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            body += alphabet[random() % alphabet.size()];
        std::string error;
        auto form = DecodeForm(body, error);
        if (form) {
            EXPECT_LE(form->size(), 64u);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace

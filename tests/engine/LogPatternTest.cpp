/*
 * Checks a small regular expression engine through its two calls: Compile, which accepts a pattern
 * or refuses it with an error text, and Search, which tells whether the pattern occurs in a text.
 * The tests cover the accepted syntax, the refused patterns, and patterns whose cost explodes in a
 * backtracking matcher. Wherever a search follows, Compile is asserted first.
 */
#include "engine/LogPattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(LogPattern, MatchesTheSyntaxTheScriptsUse) {
    // A pattern may match anywhere unless ^ or $ ties it to an end: "key A" is found mid-line,
    // while ^a{2,3}$ refuses "aaaa" although "aaa" lies inside it.
    const MatchCase cases[] = {
        {"^demo: key A up$", "demo: key A up", true},
        {"^demo: key A up$", "demo: key A up!", false},
        {"^demo: key A up$", "> demo: key A up", false},
        {"key A", "demo: key A up", true},
        {"^SERVER\\ ERROR:", "SERVER ERROR: HTTP/1.1 500", true},
        {"^Score [1-9][0-9,]*$", "Score 1,250", true},
        {"^Score [1-9][0-9,]*$", "Score 0", false},
        {"<color=#[0-9A-F]{6}>", "<color=#00C3EC>", true},
        {"<color=#[0-9A-F]{6}>", "<color=#00C3E>", false},
        {"^a{2,3}$", "aaa", true},
        {"^a{2,3}$", "aaaa", false},
        {"^a{2,}$", "aaaaaa", true},
        {"^(ab|cd)+e$", "abcdabe", true},
        {"^(?:ab|cd)+e$", "abce", false},
        {"^[^0-9]+$", "no digits", true},
        {"^[^0-9]+$", "digit 1", false},
        {"^\\d+\\s\\w+$", "12 apples", true},
        {"^\\D", "1", false},
        {"a.c", "abc", true},
        {"\\*", "5 * 3", true},
        {"\\.", "no dot", false},
        {"x?y??z", "z", true},
        {"^$", "", true},
        {"colou?r", "color", true},
        {"[a\\-z]", "-", true},
        {"[\\d.]+", "3.5", true},
        {"{", "a{b", true}, // not a count: a literal brace
    };
    for (const auto& c : cases) {
        engine::LogPattern pattern;
        std::string error;
        ASSERT_TRUE(pattern.Compile(c.pattern, error)) << c.pattern << ": " << error;
        EXPECT_EQ(pattern.Search(c.text), c.matches) << c.pattern << " on \"" << c.text << "\"";
    }
}

TEST(LogPattern, RefusesWhatItCannotMatchSafely) {
    const std::string deep = std::string(60, '(') + "a" + std::string(60, ')');
    // Nested counts multiply: the last pattern asks for 999 * 999 * 999, close to a billion,
    // copies of a.
    const char* const refused[] = {
        "(a",     "a)",      "[abc",           "*a",  "a**",   "(\\w)\\1", "(?=a)b",
        "a{3,2}", "a{2000}", "a{99999999999}", "\\q", "[z-a]", "^*",       "((a{999}){999}){999}"};
    for (const char* text : refused) {
        engine::LogPattern pattern;
        std::string error;
        EXPECT_FALSE(pattern.Compile(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    engine::LogPattern pattern;
    std::string error;
    EXPECT_FALSE(pattern.Compile(deep, error)) << "nesting";
    EXPECT_FALSE(pattern.Compile(std::string(engine::LogPattern::kMaxLength + 1, 'a'), error)) << "length";
}

TEST(LogPattern, PatternsThatMakeBacktrackersExplodeStayLinear) {
    // A backtracking matcher takes exponential time (or overflows its stack) on these.
    const std::string line(20000, 'a');
    // Each pattern can divide the run of a's in a great many ways and then needs something the
    // line lacks. No time is measured, so a slow matcher shows up as a test that hangs.
    for (const char* text : {"(a*)*b", "(a|aa)*c", "^(a+)+$x", "(a?){500}a{500}b", "(.*)*(.*)*z"}) {
        engine::LogPattern pattern;
        std::string error;
        ASSERT_TRUE(pattern.Compile(text, error)) << text << ": " << error;
        EXPECT_FALSE(pattern.Search(line)) << text;
    }
    engine::LogPattern pattern;
    std::string error;
    ASSERT_TRUE(pattern.Compile("^(a+)+$", error));
    // The nested repeat must also succeed on the long line, not just fail quickly.
    EXPECT_TRUE(pattern.Search(line));
}

} // namespace

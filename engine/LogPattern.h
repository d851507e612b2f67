#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The regular expressions of the runner's expect-log, matched without backtracking: every
// search takes time in proportion to the line's length times the pattern's size, whatever the
// pattern, and never recurses while matching. The syntax is the common part of the ECMAScript
// one: literals, ".", classes ("[a-z]", "[^0-9]", "\d", "\w", "\s" and their negations), groups
// ("(...)", "(?:...)"), "|", "*", "+", "?", "{n}", "{n,}", "{n,m}" (a following "?" is accepted
// and changes nothing, since only whether a line matches counts), "^" and "$". Matching works on
// bytes. Back-references and look-arounds are refused.
class LogPattern {
public:
    static constexpr std::size_t kMaxLength = 1000;
    static constexpr std::size_t kMaxInstructions = 20000;
    static constexpr int kMaxNesting = 50;
    static constexpr int kMaxCount = 1000;

    // False with `error` set when the pattern is malformed, unsupported or too large.
    bool Compile(std::string_view pattern, std::string& error);
    // Whether some part of `text` matches.
    bool Search(std::string_view text) const;

private:
    enum class Op : std::uint8_t { Byte, Any, Class, Split, Jump, LineStart, LineEnd, Match };
    struct Instruction {
        Op op;
        std::uint8_t byte = 0;
        int a = 0, b = 0; // Class: the class; Split: both targets; Jump: the target
    };
    friend class LogPatternParser;

    std::vector<Instruction> program_;
    std::vector<std::bitset<256>> classes_;
};

} // namespace engine

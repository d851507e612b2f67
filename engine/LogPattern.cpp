/*
 * Compiles a small regular-expression language into a program of instructions and runs it over
 * text without backtracking. Compile checks the length and hands over to the parser, which builds
 * a tree of nodes and then emits instructions from it; class sets are stored in the pattern while
 * parsing. The first error ends the work and leaves the pattern empty, so that Search finds
 * nothing. Search moves all live positions in the program forward together, one byte at a time,
 * and answers whether a match exists, not where.
 */
#include "engine/LogPattern.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// One piece of the parsed pattern. Concat and Alternation keep their children in pattern order,
// and Repeat has exactly one child. A Concat without children matches empty text, as the second
// branch of "a|" does.
struct Node {
    enum class Kind { Empty, Byte, Any, Class, LineStart, LineEnd, Concat, Alternation, Repeat } kind;
    std::uint8_t byte = 0;
    int index = 0;        // Class
    int min = 0, max = 0; // Repeat; max -1 = no limit
    std::vector<std::unique_ptr<Node>> children;
};

using NodePtr = std::unique_ptr<Node>;

// Node gives kind no default value, so it has to be set here before anyone reads it.
NodePtr MakeNode(Node::Kind kind) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    return node;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::bitset<256> NamedClass(char name) {
    std::bitset<256> set;
    // Setting this bit turns an upper-case letter into its lower-case one. 'D' becomes 'd',
    // differs from name, and so yields the complement of the digits. Bytes above 127 are in none
    // of the lower-case classes, so \W takes each byte of a multi-byte character.
    const char lower = static_cast<char>(name | 0x20);
    for (int c = 0; c < 256; ++c) {
        const bool digit = c >= '0' && c <= '9';
        const bool word = digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        set[static_cast<std::size_t>(c)] = lower == 'd' ? digit : lower == 'w' ? word : space;
    }
    return name == lower ? set : ~set;
}

} // namespace

// Recursive descent over the pattern; nesting is bounded, so the recursion is too.
class LogPatternParser {
public:
    LogPatternParser(std::string_view text, LogPattern& out) : text_(text), out_(out) {}

    // alternation consumes each | and stops only at the end, on an error or at a ) that no group
    // opened. A null root means that error_ is set.
    bool Run(std::string& error) {
        NodePtr root = alternation(0);
        if (root && at_ < text_.size()) fail(text_[at_] == ')' ? "unmatched )" : "unexpected character");
        if (error_.empty()) {
            out_.program_.clear();
            emit(*root);
            // Match comes last, so a branch that runs off the end of the emitted code has matched.
            add({LogPattern::Op::Match});
        }
        // Tested again because emit can fail too, when the program grows too large.
        if (!error_.empty()) {
            error = error_;
            out_.program_.clear();
            out_.classes_.clear();
            return false;
        }
        return true;
    }

private:
    using Op = LogPattern::Op;

    void fail(const std::string& message) {
        // The first message wins, since later ones are often mere consequences: a bad range leaves
        // the bracket loop early, and the "missing ]" that follows is ignored.
        if (error_.empty()) error_ = message;
    }
    // Also false after an error, which stops the parsing loops. It must hold, or at_ be checked
    // otherwise, before peek reads a character.
    bool more() const { return at_ < text_.size() && error_.empty(); }
    char peek() const { return text_[at_]; }

    NodePtr alternation(int depth) {
        if (depth > LogPattern::kMaxNesting) {
            fail("groups nested too deeply");
            return nullptr;
        }
        auto alt = MakeNode(Node::Kind::Alternation);
        alt->children.push_back(concatenation(depth));
        while (more() && peek() == '|') {
            ++at_;
            alt->children.push_back(concatenation(depth));
        }
        // A failed branch was pushed as a null child, so the tree must not be used once there is
        // an error.
        if (!error_.empty()) return nullptr;
        return alt->children.size() == 1 ? std::move(alt->children.front()) : std::move(alt);
    }

    NodePtr concatenation(int depth) {
        auto seq = MakeNode(Node::Kind::Concat);
        // The | or ) is left unread for alternation or the group in atom to handle.
        while (more() && peek() != '|' && peek() != ')') {
            NodePtr item = atom(depth);
            if (!item) return nullptr;
            item = quantified(std::move(item));
            if (!item) return nullptr;
            seq->children.push_back(std::move(item));
        }
        return seq;
    }

    // "{n}", "{n,}" or "{n,m}" at the current place; false (and nothing read) when it is none.
    bool counts(int& min, int& max) {
        // Works on its own cursor and moves at_ only on success. In "a{x}" or "a{,5}" the brace is
        // therefore not a count, and atom later reads it as a literal. "{3}" gives 3 and 3, "{2,}"
        // gives 2 and -1.
        std::size_t at = at_ + 1;
        auto number = [&](int& value) {
            const std::size_t start = at;
            long long read = 0;
            // Every digit is read; the value stops growing past the limit.
            while (at < text_.size() && IsDigit(text_[at]))
                read = std::min<long long>(read * 10 + (text_[at++] - '0'), LogPattern::kMaxCount + 1);
            value = static_cast<int>(read);
            return at > start;
        };
        if (!number(min)) return false;
        max = min;
        if (at < text_.size() && text_[at] == ',') {
            ++at;
            if (!number(max)) max = -1;
        }
        if (at >= text_.size() || text_[at] != '}') return false;
        at_ = at + 1;
        return true;
    }

    // Wraps the item once per count, so "a{2}{3}" is three times two, six in all. A *, + or ?
    // straight after a quantifier is refused, apart from the one ? that marks it lazy.
    NodePtr quantified(NodePtr item) {
        while (more()) {
            int min = 0, max = 0;
            const char c = peek();
            if (c == '*' || c == '+' || c == '?') {
                ++at_;
                min = c == '+' ? 1 : 0;
                max = c == '?' ? 1 : -1;
            } else if (c != '{' || !counts(min, max)) {
                break;
            }
            // counts stops growing one past the limit, so a huge number still arrives here as too
            // large. An open end of -1 passes.
            if (min > LogPattern::kMaxCount || max > LogPattern::kMaxCount) {
                fail("repeat count above " + std::to_string(LogPattern::kMaxCount));
                return nullptr;
            }
            if (max != -1 && max < min) {
                fail("repeat counts out of order");
                return nullptr;
            }
            // Only a bare anchor is refused; one inside a group arrives as a Concat and may be
            // repeated.
            if (item->kind == Node::Kind::LineStart || item->kind == Node::Kind::LineEnd) {
                fail("nothing to repeat");
                return nullptr;
            }
            if (more() && peek() == '?') ++at_; // lazy: the same answer to "does it match"
            auto repeat = MakeNode(Node::Kind::Repeat);
            repeat->min = min;
            repeat->max = max;
            repeat->children.push_back(std::move(item));
            item = std::move(repeat);
            if (more() && (peek() == '*' || peek() == '+' || peek() == '?')) {
                fail("nothing to repeat");
                return nullptr;
            }
        }
        return item;
    }

    NodePtr byteNode(char c) {
        auto node = MakeNode(Node::Kind::Byte);
        node->byte = static_cast<std::uint8_t>(c);
        return node;
    }

    NodePtr classNode(const std::bitset<256>& set) {
        auto node = MakeNode(Node::Kind::Class);
        // The node refers to its set by index, so a repeated body that is emitted several times
        // shares one set.
        node->index = static_cast<int>(out_.classes_.size());
        out_.classes_.push_back(set);
        return node;
    }

    // After a backslash: a control letter, a named class (false with `set` filled) or a literal.
    bool escaped(char& literal, std::bitset<256>& set) {
        // Errors return true as well, perhaps with literal untouched, so the result counts only
        // while error_ is empty.
        if (at_ >= text_.size()) {
            fail("\\ at the end");
            return true;
        }
        const char c = text_[at_++];
        switch (c) {
        case 'd':
        case 'D':
        case 'w':
        case 'W':
        case 's':
        case 'S':
            set = NamedClass(c);
            return false;
        case 't':
            literal = '\t';
            return true;
        case 'n':
            literal = '\n';
            return true;
        case 'r':
            literal = '\r';
            return true;
        case 'f':
            literal = '\f';
            return true;
        case 'v':
            literal = '\v';
            return true;
        default:
            break;
        }
        const bool letterOrDigit = IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Punctuation after a backslash stands for itself, as in "\.". Unknown letters and digits,
        // such as \b or \1, are refused and not taken as literals.
        if (letterOrDigit) fail(std::string("unsupported escape \\") + c);
        literal = c;
        return true;
    }

    // Starts just after the [. A ] closes the class even in first place, so "[]" matches nothing
    // and "[^]" matches any byte, newline included.
    NodePtr bracket() {
        std::bitset<256> set;
        bool negated = false;
        if (at_ < text_.size() && peek() == '^') {
            negated = true;
            ++at_;
        }
        bool closed = false;
        while (at_ < text_.size() && error_.empty()) {
            char c = text_[at_++];
            if (c == ']') {
                closed = true;
                break;
            }
            if (c == '\\') {
                std::bitset<256> named;
                if (!escaped(c, named)) {
                    set |= named;
                    continue;
                }
            }
            char last = c;
            // A - makes a range only with something other than ] after it: "[a-]" holds a and the
            // dash itself. After a named class the dash is a literal too.
            if (at_ + 1 < text_.size() && peek() == '-' && text_[at_ + 1] != ']') {
                at_ += 1;
                last = text_[at_++];
                if (last == '\\') {
                    std::bitset<256> named;
                    if (!escaped(last, named)) {
                        fail("a class cannot end a range");
                        break;
                    }
                }
                if (static_cast<std::uint8_t>(last) < static_cast<std::uint8_t>(c)) {
                    fail("range out of order");
                    break;
                }
            }
            // A single character is a range of itself. The counter is an int because an 8-bit one
            // would wrap after 255 and never end the loop.
            for (int b = static_cast<std::uint8_t>(c); b <= static_cast<std::uint8_t>(last); ++b)
                set[static_cast<std::size_t>(b)] = true;
        }
        if (!closed) fail("missing ]");
        if (!error_.empty()) return nullptr;
        return classNode(negated ? ~set : set);
    }

    // Reads one character without a check, so the caller must know that there is one.
    NodePtr atom(int depth) {
        const char c = text_[at_++];
        switch (c) {
        case '.':
            return MakeNode(Node::Kind::Any);
        case '^':
            return MakeNode(Node::Kind::LineStart);
        case '$':
            return MakeNode(Node::Kind::LineEnd);
        case '[':
            return bracket();
        case '(': {
            if (at_ < text_.size() && peek() == '?') {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == ':') {
                    // Plain and (?: groups are treated alike, as no captured text is reported.
                    at_ += 2;
                } else {
                    fail("look-arounds are not supported");
                    return nullptr;
                }
            }
            // Only here does the depth grow, so the limit in alternation counts open groups.
            NodePtr inner = alternation(depth + 1);
            if (!inner) return nullptr;
            if (at_ >= text_.size() || peek() != ')') {
                fail("missing )");
                return nullptr;
            }
            ++at_;
            return inner;
        }
        case '*':
        case '+':
        case '?':
            fail("nothing to repeat");
            return nullptr;
        case '\\': {
            char literal = 0;
            std::bitset<256> set;
            if (!escaped(literal, set)) return classNode(set);
            if (!error_.empty()) return nullptr;
            return byteNode(literal);
        }
        default:
            return byteNode(c);
        }
    }

    int add(LogPattern::Instruction instruction) {
        if (out_.program_.size() >= LogPattern::kMaxInstructions) {
            fail("pattern too large");
            // At the limit nothing is added and the index of the last instruction comes back,
            // which keeps later patching within the program; Run then discards it all.
            return static_cast<int>(out_.program_.size()) - 1;
        }
        out_.program_.push_back(instruction);
        return static_cast<int>(out_.program_.size()) - 1;
    }
    int here() const { return static_cast<int>(out_.program_.size()); }

    void emit(const Node& node) {
        if (!error_.empty()) return;
        // Instructions are patched by index, not through kept references, because add may
        // reallocate the vector.
        auto& program = out_.program_;
        switch (node.kind) {
        case Node::Kind::Empty:
            return;
        case Node::Kind::Byte:
            add({Op::Byte, node.byte});
            return;
        case Node::Kind::Any:
            add({Op::Any});
            return;
        case Node::Kind::Class:
            add({Op::Class, 0, node.index});
            return;
        case Node::Kind::LineStart:
            add({Op::LineStart});
            return;
        case Node::Kind::LineEnd:
            add({Op::LineEnd});
            return;
        case Node::Kind::Concat:
            for (const auto& child : node.children)
                emit(*child);
            return;
        // Each branch but the last gets a Split before it and a Jump after it. "a|b" becomes 0
        // Split to 1 or 3, 1 Byte a, 2 Jump to 4, 3 Byte b, 4 Match. The jumps are patched last,
        // when the common end is known.
        case Node::Kind::Alternation: {
            std::vector<int> jumps;
            for (std::size_t i = 0; i < node.children.size(); ++i) {
                int split = -1;
                if (i + 1 < node.children.size()) split = add({Op::Split});
                emit(*node.children[i]);
                if (!error_.empty()) return;
                if (split >= 0) {
                    jumps.push_back(add({Op::Jump}));
                    program[static_cast<std::size_t>(split)].a = split + 1;
                    program[static_cast<std::size_t>(split)].b = here();
                }
            }
            for (int jump : jumps)
                if (jump >= 0 && static_cast<std::size_t>(jump) < program.size())
                    program[static_cast<std::size_t>(jump)].a = here();
            return;
        }
        case Node::Kind::Repeat: {
            const Node& body = *node.children.front();
            // Counts are unrolled into copies of the body, and nested ones multiply: "(a{9}){9}"
            // needs 81. Testing error_ ends the loop once the program is full.
            for (int i = 0; i < node.min && error_.empty(); ++i)
                emit(body);
            if (node.max == -1) {
                // "a+" becomes 0 Byte a, 1 Split to 2 or 4, 2 Byte a, 3 Jump to 1, 4 Match. The
                // required copy comes first, then the loop.
                const int split = add({Op::Split});
                emit(body);
                add({Op::Jump, 0, split});
                if (!error_.empty()) return;
                program[static_cast<std::size_t>(split)].a = split + 1;
                program[static_cast<std::size_t>(split)].b = here();
                return;
            }
            // Each optional copy has its own Split, and all of them leave for the same end.
            // "a{1,3}" becomes 0 Byte a, 1 Split to 2 or 5, 2 Byte a, 3 Split to 4 or 5, 4 Byte a,
            // 5 Match.
            std::vector<int> splits;
            for (int i = node.min; i < node.max && error_.empty(); ++i) {
                splits.push_back(add({Op::Split}));
                emit(body);
            }
            if (!error_.empty()) return;
            for (int split : splits) {
                program[static_cast<std::size_t>(split)].a = split + 1;
                program[static_cast<std::size_t>(split)].b = here();
            }
            return;
        }
        }
    }

    std::string_view text_;
    LogPattern& out_;
    std::size_t at_ = 0;
    std::string error_;
};

bool LogPattern::Compile(std::string_view pattern, std::string& error) {
    // Cleared before any check, so a failed call leaves nothing of an earlier pattern. The error
    // text is written only on failure.
    program_.clear();
    classes_.clear();
    if (pattern.size() > kMaxLength) {
        error = "pattern longer than " + std::to_string(kMaxLength) + " characters";
        return false;
    }
    return LogPatternParser(pattern, *this).Run(error);
}

bool LogPattern::Search(std::string_view text) const {
    // No program means nothing was compiled. A compiled empty pattern still holds Match and is
    // found in any text.
    if (program_.empty()) return false;
    const std::size_t size = program_.size();
    // Threads by instruction, each at most once per position (the sparse-set lists of a Pike
    // machine), so empty loops end and the work per byte is bounded by the program's size.
    std::vector<int> current, next, stack;
    // Holds the last position at which each instruction was reached. The start value is one that
    // no position takes, and since positions only grow, nothing needs clearing between bytes.
    std::vector<std::size_t> seenAt(size, static_cast<std::size_t>(-1));
    current.reserve(size);
    next.reserve(size);
    bool matched = false;
    // Follows jumps, splits and anchors at once, as they consume no byte, so the list receives
    // only instructions that wait for one.
    auto addThread = [&](std::vector<int>& list, int start, std::size_t position) {
        stack.push_back(start);
        while (!stack.empty()) {
            const int pc = stack.back();
            stack.pop_back();
            const auto at = static_cast<std::size_t>(pc);
            if (seenAt[at] == position) continue;
            seenAt[at] = position;
            const Instruction& in = program_[at];
            switch (in.op) {
            case Op::Jump:
                stack.push_back(in.a);
                break;
            case Op::Split:
                stack.push_back(in.b);
                stack.push_back(in.a);
                break;
            case Op::LineStart:
                // Anchors refer to the whole text, not to lines inside it: ^ holds only at
                // position 0 and $ only after the last byte, even if the text contains newlines.
                if (position == 0) stack.push_back(pc + 1);
                break;
            case Op::LineEnd:
                if (position == text.size()) stack.push_back(pc + 1);
                break;
            case Op::Match:
                matched = true;
                break;
            default:
                list.push_back(pc);
                break;
            }
        }
    };
    // Runs one step past the last byte so that an empty text, too, gets a try at matching. For
    // "b$" in "ab", the b at position 1 leads to position 2, where $ holds and Match is reached.
    for (std::size_t position = 0; position <= text.size(); ++position) {
        addThread(current, 0, position); // a match may start anywhere
        if (matched) return true;
        if (position == text.size()) break;
        const auto byte = static_cast<std::uint8_t>(text[position]);
        next.clear();
        for (int pc : current) {
            const Instruction& in = program_[static_cast<std::size_t>(pc)];
            // Only Any, Byte and Class get into the list, so the last case must be a class, with
            // its index in a.
            const bool takes = in.op == Op::Any    ? byte != '\n'
                               : in.op == Op::Byte ? in.byte == byte
                                                   : classes_[static_cast<std::size_t>(in.a)][byte];
            if (takes) addThread(next, pc + 1, position + 1);
            if (matched) return true;
        }
        current.swap(next);
    }
    return false;
}

} // namespace engine

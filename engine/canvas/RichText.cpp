/*
 * Reads text with style tags into runs of one style each, and can wrap plain text so that it reads
 * back literally. ParseRichText goes from one '<' to the next, keeps a stack of open tags with the
 * style to return to, and passes the stretches between tags to append, which joins neighbours of
 * equal style. A tag that does not parse stays in the text as typed. Nothing is kept between
 * calls.
 */
#include "engine/RichText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

// Gives -1 for anything else; ParseHtmlColor checks every digit that way before it computes with
// them.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Bold, Italic, Size, Color };

struct OpenTag {
    TagKind kind;
    TextRun style; // the style in force before the tag opened
};

// Reads "<...>" at text[pos]; on success fills the tag and its length.
bool readTag(std::string_view text, size_t pos, std::string_view& inside, size_t& length) {
    // The length counts both brackets: "<b>" gives inside "b" and length 3. In "<<b>" the first
    // '<' fails because another follows before the '>', and the second one opens the tag.
    size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return false;
    size_t nextOpen = text.find('<', pos + 1);
    if (nextOpen != std::string_view::npos && nextOpen < close) return false;
    inside = text.substr(pos + 1, close - pos - 1);
    length = close - pos + 1;
    return !inside.empty();
}

bool parseSize(std::string_view value, float& size) {
    if (value.empty()) return false;
    float parsed = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The whole value has to be the number, so "12px" fails. Writing the test as !(parsed > 0)
    // turns away NaN along with zero and negatives. On failure size keeps its value.
    if (error != std::errc() || end != value.data() + value.size() || !(parsed > 0) || parsed > 1000)
        return false;
    size = parsed;
    return true;
}

void append(std::vector<TextRun>& runs, const TextRun& style, std::string_view piece) {
    // Tags that stand side by side leave no empty runs.
    if (piece.empty()) return;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.size == style.size && last.color == style.color && last.bold == style.bold &&
            last.italic == style.italic) {
            last.text.append(piece);
            return;
        }
    }
    TextRun run = style;
    run.text = std::string(piece);
    runs.push_back(std::move(run));
}
} // namespace

// The color is written only on success. "#f80" gives 255, 136 and 0 with alpha 1; "#ff8000" gives
// 255, 128 and 0.
bool ParseHtmlColor(std::string_view s, Color& color) {
    if (s.size() < 2 || s[0] != '#') return false;
    s.remove_prefix(1);
    if (s.size() != 3 && s.size() != 4 && s.size() != 6 && s.size() != 8) return false;
    for (char c : s)
        if (hexDigit(c) < 0) return false;
    float channels[4] = {1, 1, 1, 1};
    bool shortForm = s.size() <= 4;
    size_t count = shortForm ? s.size() : s.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        // Times 17 doubles a hex digit: 8 becomes 136, which is 0x88, and f becomes 255.
        int value = shortForm ? hexDigit(s[i]) * 17 : hexDigit(s[2 * i]) * 16 + hexDigit(s[2 * i + 1]);
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

constexpr std::string_view NoParseOpen = "<noparse>", NoParseClose = "</noparse>";

std::string EscapeRichText(std::string_view text) {
    // Without a '<' there can be no tag, so the text needs no wrapping.
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string out(NoParseOpen);
    size_t pos = 0;
    // A closing tag inside the text is split by a lone '<' (never a tag: another '<' follows
    // before its '>'), so it cannot end the literal stretch.
    for (size_t found; (found = text.find(NoParseClose, pos)) != std::string_view::npos;) {
        out.append(text.substr(pos, found - pos));
        // When read back, the first part closes the literal stretch, the lone '<' stays as text,
        // and a new stretch begins with "/noparse>". Together they show the closing tag that was
        // in the text.
        out += "</noparse><<noparse>/noparse>";
        pos = found + NoParseClose.size();
    }
    out.append(text.substr(pos));
    out += NoParseClose;
    return out;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    TextRun style = base;
    style.text.clear();
    // literalStart is the first character not yet given to a run, and pos is where the search for
    // '<' goes on.
    size_t literalStart = 0, pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        if (text.substr(pos, NoParseOpen.size()) == NoParseOpen) {
            append(runs, style, text.substr(literalStart, pos - literalStart));
            size_t start = pos + NoParseOpen.size();
            size_t end = text.find(NoParseClose, start);
            // A stretch that is never closed runs to the end of the text. The min below then keeps
            // pos inside it, as the length of the closing tag is added all the same.
            if (end == std::string_view::npos) end = text.size();
            append(runs, style, text.substr(start, end - start));
            pos = literalStart = std::min(text.size(), end + NoParseClose.size());
            continue;
        }
        std::string_view inside;
        size_t length = 0;
        if (!readTag(text, pos, inside, length)) {
            // Moves one character on, so the '<' stays part of the waiting text and a tag starting
            // right behind it is still found.
            ++pos;
            continue;
        }
        bool closing = inside[0] == '/';
        std::string_view name = closing ? inside.substr(1) : inside;
        std::string_view value;
        if (size_t eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Changes go to a copy, so a tag that turns out invalid leaves the current style alone.
        TextRun next = style;
        bool valid = true;
        TagKind kind{};
        if (name == "b") {
            kind = TagKind::Bold;
            next.bold = true;
            // The second test rejects "<b=>", whose value is empty although it has a '='.
            valid = value.empty() && inside.find('=') == std::string_view::npos;
        } else if (name == "i") {
            kind = TagKind::Italic;
            next.italic = true;
            valid = value.empty() && inside.find('=') == std::string_view::npos;
        } else if (name == "size") {
            kind = TagKind::Size;
            valid = closing ? inside == "/size" : parseSize(value, next.size);
        } else if (name == "color") {
            kind = TagKind::Color;
            if (!closing && value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            valid = closing ? inside == "/color" : ParseHtmlColor(value, next.color);
        } else {
            valid = false;
        }
        // A closing tag must match the innermost open one. In "<b><i>x</b>" the "</b>" stays as
        // text, because italic was opened last.
        if (valid && closing) valid = !open.empty() && open.back().kind == kind;
        if (!valid) {
            ++pos;
            continue;
        }
        // The text before the tag is stored first, while the old style still holds.
        append(runs, style, text.substr(literalStart, pos - literalStart));
        if (closing) {
            // Returning to the saved style makes nesting work: after an inner size closes, the
            // outer size is back, not the base size.
            style = open.back().style;
            open.pop_back();
        } else {
            open.push_back({kind, style});
            style = next;
        }
        pos += length;
        literalStart = pos;
    }
    // Tags left open hold to the end of the text. An empty text gives no runs at all.
    append(runs, style, text.substr(literalStart));
    return runs;
}

} // namespace engine

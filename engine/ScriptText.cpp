/*
 * Splits script lines into words and writes text in forms that the same readers can recover. The
 * readers share one scan: skip blanks, then take everything up to the next blank. The writers keep
 * text plain when it survives that scan and otherwise use QuoteText, which UnquoteText undoes
 * through the JSON parser. A change to what one side accepts has to be matched on the other.
 */
#include "engine/ScriptText.h"

#include "engine/Json.h"

namespace engine {

std::vector<std::string> ScriptWords(std::string_view line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(kScriptBlanks, at)) != std::string_view::npos) {
        const std::size_t end = line.find_first_of(kScriptBlanks, at);
        out.emplace_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        // After the last word `end` is npos, and a search from npos finds nothing, which ends the
        // loop.
        at = end;
    }
    return out;
}

// Steps over words in place rather than joining them again, so blanks inside and after the rest
// are kept. A line with too few words gives an empty string.
std::string ScriptRestAfter(std::string_view line, int count) {
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        at = line.find_first_not_of(kScriptBlanks, at);
        if (at == std::string_view::npos) return "";
        at = line.find_first_of(kScriptBlanks, at);
        if (at == std::string_view::npos) return "";
    }
    at = line.find_first_not_of(kScriptBlanks, at);
    return at == std::string_view::npos ? "" : std::string(line.substr(at));
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(kScriptBlanks) == std::string_view::npos;
}

std::string QuoteText(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::optional<std::string> UnquoteText(std::string_view quoted) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
    const Json value = Json::Parse(quoted);
    if (!value.IsString()) return std::nullopt;
    return value.AsString();
}

std::optional<std::vector<std::string>> OptionWords(std::string_view line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(kScriptBlanks, at)) != std::string_view::npos) {
        if (line[at] != '"') {
            const std::size_t end = line.find_first_of(kScriptBlanks, at);
            out.emplace_back(
                line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
            at = end;
            continue;
        }
        // A backslash skips two characters, so an escaped quote does not end the word. One at the
        // very end can carry `end` past the size, hence the >= below.
        std::size_t end = at + 1;
        while (end < line.size() && line[end] != '"')
            end += line[end] == '\\' ? 2 : 1;
        if (end >= line.size()) return std::nullopt;
        auto text = UnquoteText(line.substr(at, end + 1 - at));
        if (!text) return std::nullopt;
        out.push_back(std::move(*text));
        at = end + 1;
    }
    return out;
}

std::string OptionValue(std::string_view value) {
    // An empty value would vanish between blanks, and a leading quote would be read as the start
    // of a JSON string.
    const bool plain = !value.empty() && value.front() != '"' && value.front() != '#' &&
                       value.find_first_of(kScriptBlanks) == std::string_view::npos && ReadsBackPlain(value);
    return plain ? std::string(value) : QuoteText(value);
}

bool ReadsBackPlain(std::string_view text) {
    if (text.empty()) return true;
    if (kScriptBlanks.find(text.front()) != std::string_view::npos ||
        kScriptBlanks.find(text.back()) != std::string_view::npos)
        return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string TextCommandLine(std::string_view command, std::string_view key, std::string_view text) {
    const bool plain = ReadsBackPlain(text);
    std::string line(command);
    if (!plain) line += "-json";
    if (!key.empty()) line += " " + std::string(key);
    // Stops before the separator, so an empty text leaves no trailing blank.
    if (plain && text.empty()) return line;
    return line + " " + (plain ? std::string(text) : QuoteText(text));
}

} // namespace engine

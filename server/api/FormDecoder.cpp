/*
 * Decodes form text into named fields and checks numbers and text strictly. DecodeForm splits on
 * '&' and '=' before undoing escapes, so an escaped separator stays part of its name or value. It
 * stops at the first fault with a message and returns no partial form. Names are checked for clean
 * text here, but values are not: code that takes a value as text has to call IsCleanText itself.
 */
#include "server/api/FormDecoder.h"

#include <charconv>

namespace server {

// The pointer leads into the form's own map and is valid only as long as the form and that field
// exist.
const std::string* Form::find(const std::string& name) const {
    auto found = fields_.find(name);
    return found == fields_.end() ? nullptr : &found->second;
}

const std::string& Form::text(const std::string& name) const {
    // A static string gives the absent case something to refer to after the call returns.
    static const std::string empty;
    const std::string* value = find(name);
    return value ? *value : empty;
}

namespace {

// Returns -1 for anything that is not a hex digit, which Unescape turns into a refusal.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clears out first, so DecodeForm can reuse its two strings for each pair. After a false return,
// out holds only the part decoded so far.
bool Unescape(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Two more characters must follow: in "%41" the last index is 2 and the size 3, so it
            // decodes to 'A', while "%4" is refused.
            if (i + 2 >= in.size()) return false;
            int high = HexValue(in[i + 1]);
            int low = HexValue(in[i + 2]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

} // namespace

std::optional<Form> DecodeForm(std::string_view body, std::string& error, const FormLimits& limits) {
    Form form;
    std::string name;
    std::string value;
    std::size_t position = 0;
    // The position may equal the size, which happens for an empty body or after a trailing '&'.
    // The empty pair found there ends the loop without an error.
    while (position <= body.size()) {
        std::size_t end = body.find('&', position);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(position, end - position);
        position = end + 1;
        // Empty pairs are skipped, so "a=1&&b=2" gives two fields.
        if (pair.empty()) {
            if (end == body.size()) break;
            continue;
        }
        // Only the first '=' separates, so "a=b=c" gives the value "b=c". Without any '=', the
        // whole pair is the name and the value is empty.
        std::size_t equals = pair.find('=');
        std::string_view rawName = pair.substr(0, equals);
        std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        if (!Unescape(rawName, name) || !Unescape(rawValue, value)) {
            error = "The form has a malformed percent escape.";
            return std::nullopt;
        }
        // The length applies to the decoded name. The text check must stay ahead of the repeat
        // check, which quotes the name in its error: ErrorResponse serializes strictly and would
        // throw on invalid UTF-8.
        if (name.empty() || name.size() > limits.maxNameLength || !IsCleanText(name)) {
            error = "The form has a field with an invalid name.";
            return std::nullopt;
        }
        if (form.has(name)) {
            error = "The form repeats the field " + name + ".";
            return std::nullopt;
        }
        // Tested before the insert, so exactly maxFields fields are accepted and the next one is
        // refused.
        if (form.size() >= limits.maxFields) {
            error = "The form has too many fields.";
            return std::nullopt;
        }
        form.set(name, value);
        if (end == body.size()) break;
    }
    return form;
}

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    // Twenty characters are just enough for the smallest 64-bit value, "-9223372036854775808".
    // Leading zeros count towards this limit too.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits is reported by from_chars as a failure, so it is refused and
    // does not wrap around.
    if (failure != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// Empty text counts as clean, so callers that need content must check for it separately. Tabs and
// line breaks are control characters and are refused.
bool IsCleanText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        // The lead byte gives the length and the top bits, and each following byte adds six more.
        // For C3 A9 that is 3 shifted left by six, plus 0x29, giving 0xE9.
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
            codePoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            codePoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before the loop could read past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // overlong forms, surrogates and values past the last code point are not text
        if ((length == 2 && codePoint < 0x80) || (length == 3 && codePoint < 0x800) ||
            (length == 4 && codePoint < 0x10000) || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
            codePoint > 0x10FFFF || (codePoint >= 0x80 && codePoint < 0xA0))
            return false;
        i += length;
    }
    return true;
}

} // namespace server

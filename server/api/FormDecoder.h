#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct FormLimits {
    std::size_t maxFields = 64;
    std::size_t maxNameLength = 64;
};

// A decoded application/x-www-form-urlencoded body.
class Form {
public:
    bool has(const std::string& name) const { return fields_.count(name) != 0; }
    const std::string* find(const std::string& name) const;
    // The field's text, or "" when absent.
    const std::string& text(const std::string& name) const;
    std::size_t size() const { return fields_.size(); }
    void set(std::string name, std::string value) { fields_[std::move(name)] = std::move(value); }

private:
    std::map<std::string, std::string> fields_;
};

// Decodes a form; returns nothing with `error` set when the text is malformed (a bad percent
// escape, a repeated field, too many or too long names).
std::optional<Form> DecodeForm(std::string_view body, std::string& error, const FormLimits& limits = {});

// Strict decimal integers: an optional '-', digits only, within the range.
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max);

// True when the text is well-formed UTF-8 without control characters.
bool IsCleanText(std::string_view text);

} // namespace server

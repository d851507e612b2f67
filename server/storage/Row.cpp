/*
 * Turns one result row, held as optional text per column, into typed values, with NULL read as
 * empty text.
 */
#include "server/storage/Database.h"

#include <charconv>

namespace server {

const std::string& Row::text(std::size_t i) const {
    static const std::string empty;
    const auto& column = columns_.at(i);
    return column ? *column : empty;
}

std::int64_t Row::int64(std::size_t i) const {
    const auto& value = text(i);
    std::int64_t out = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
    // Empty text and "12.5" both fail the full match, so they go through real() and give 0 and 12.
    if (error != std::errc() || end != value.data() + value.size()) {
        // a real column read as integer (for example SUM over reals)
        return static_cast<std::int64_t>(real(i));
    }
    return out;
}

double Row::real(std::size_t i) const {
    const auto& value = text(i);
    if (value.empty()) return 0.0;
    return std::stod(value);
}

} // namespace server

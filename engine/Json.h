#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// A JSON value: parsed from text or built in code. Reading never throws and never fails: a missing
// member or index reads as an empty (null) value, which reads as "" and 0. Copies are cheap (the
// tree is shared) and behave as values: changing one copy never changes another.
class Json {
public:
    struct Member;
    class Iterator;

    Json();
    Json(std::nullptr_t) : Json() {}
    Json(bool value);
    Json(double value);
    Json(std::int64_t value);
    Json(std::uint64_t value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) Json(T value)
        : Json(static_cast<std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>>(value)) {}
    Json(float value) : Json(static_cast<double>(value)) {}
    Json(std::string_view text);
    Json(const std::string& text) : Json(std::string_view(text)) {}
    Json(const char* text) : Json(std::string_view(text)) {}

    // Accepts strict JSON and member names written without quotes ({current_skin:0}). Malformed
    // text gives an error value (IsError, ErrorText) that otherwise reads as null.
    static Json Parse(std::string_view text);
    static Json Object();
    static Json Array();

    bool IsError() const { return !error_.empty(); }
    const std::string& ErrorText() const { return error_; }

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;

    Json operator[](std::string_view name) const;
    Json operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    Json operator[](const std::string& name) const { return (*this)[std::string_view(name)]; }
    // Any integer type; a negative index reads as missing.
    template <std::integral Index> Json operator[](Index index) const {
        if constexpr (std::is_signed_v<Index>)
            if (index < 0) return Json();
        return At(static_cast<std::size_t>(index));
    }
    Json At(std::size_t index) const;
    bool Has(std::string_view name) const;
    // Members of an object or elements of an array; 0 for anything else.
    std::size_t Size() const;

    // Text as it is; numbers and booleans as their JSON text; objects and arrays as compact JSON;
    // null and missing values as "".
    std::string AsString() const;
    // Numbers as they are; text that holds a number ("12", " 2.5 ") as that number; true as 1;
    // anything else 0. The integer forms truncate toward zero and saturate at their limits.
    double AsNumber() const;
    float AsFloat() const { return static_cast<float>(AsNumber()); }
    int AsInt() const;
    std::int64_t AsLong() const;
    bool AsBool() const;

    // Builders. Set on a value that is not an object makes it an empty object first (Push: an
    // array); both return *this so that calls chain.
    Json& Set(std::string_view name, const Json& value);
    Json& Push(const Json& value);

    // Compact JSON text; an error value and a missing value write as null.
    std::string Dump() const;

    // Iterates the members of an object in their order (for an array: its elements, with empty
    // names).
    Iterator begin() const;
    Iterator end() const;

private:
    friend class Iterator;
    explicit Json(std::shared_ptr<void> node) : node_(std::move(node)) {}

    // Empty for null; otherwise one node of a parsed or built tree, which may be shared with other
    // values (the aliasing form of shared_ptr keeps the whole tree alive). Writes copy a shared
    // tree first.
    std::shared_ptr<void> node_;
    std::string error_;
};

struct Json::Member {
    std::string_view name;
    Json value;
};

class Json::Iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Member;
    using difference_type = std::ptrdiff_t;

    Iterator(const Json* owner, std::size_t index) : owner_(owner), index_(index) {}
    Member operator*() const;
    Iterator& operator++() {
        ++index_;
        return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

private:
    const Json* owner_;
    std::size_t index_;
};

} // namespace engine

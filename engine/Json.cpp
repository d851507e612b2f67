/*
 * Wraps an nlohmann tree as a value type whose reads give null, zero, false or empty text when a
 * value is missing. Parse puts quotes around bare member names, then lets the library build the
 * tree. Lookups return values that point at a node inside that same tree and share its ownership.
 * The integer conversions clamp to the range of their result. Changes go through one copy-on-write
 * step, which detaches a shared tree before it is edited.
 */
#include "engine/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Keeps members in the order they were written, as the game reads and writes them.
using Tree = nlohmann::ordered_json;

// Deeper nesting than any record of ours is refused, so that nothing downstream (copies, writing)
// recurses without bound on hostile text.
constexpr int kMaxDepth = 256;

// Every non-empty node_ points at a Tree, which makes this cast valid. The shared_ptr<void> still
// destroys it as a Tree, because make_shared recorded the type.
Tree* tree(const std::shared_ptr<void>& node) {
    return static_cast<Tree*>(node.get());
}

bool isBareNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Puts quotes around member names written without them ({current_skin:0} -> {"current_skin":0}):
// a bare word outside a string that is followed by a colon can only be a member name. Leaves
// `out` empty when the text needs no change. Returns false when the nesting is too deep.
bool quoteBareNames(std::string_view text, std::string& out) {
    int depth = 0;
    // Everything before this index is already in out. For {a:1} the name starts at 1, so out
    // receives {"a" and copied becomes 2; the tail :1} follows at the end.
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {
            // Strings are skipped whole, so brackets and colons inside them count for nothing. A
            // backslash skips the next character too, which keeps an escaped quote from ending the
            // string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) return false;
            ++i;
        } else if (c == '}' || c == ']') {
            --depth;
            ++i;
        } else if (isBareNameChar(c)) {
            std::size_t start = i;
            while (i < text.size() && isBareNameChar(text[i]))
                ++i;
            std::size_t next = i;
            while (next < text.size() && isSpace(text[next]))
                ++next;
            // Numbers, true, false and null are scanned as bare words as well, but stay as they
            // are unless a colon follows.
            if (next < text.size() && text[next] == ':') {
                out.append(text.substr(copied, start - copied)).append(1, '"');
                out.append(text.substr(start, i - start)).append(1, '"');
                copied = i;
            }
        } else {
            ++i;
        }
    }
    // With no name quoted, copied is still 0 and out stays empty, which tells Parse to use the
    // text it was given.
    if (copied > 0) out.append(text.substr(copied));
    return true;
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "parse error at ...".
std::string readableError(const char* what) {
    std::string_view text(what);
    if (auto end = text.find("] "); text.starts_with("[json.exception") && end != std::string_view::npos)
        text.remove_prefix(end + 2);
    return std::string(text);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Converts toward zero, clamped to the integer's range. NaN must be tested first, since it fails
// both comparisons and casting it is undefined.
template <typename Integer> Integer saturate(double value) {
    constexpr auto low = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr auto high = static_cast<double>(std::numeric_limits<Integer>::max());
    if (std::isnan(value)) return 0;
    if (value <= low) return std::numeric_limits<Integer>::min();
    // For 64 bits the maximum rounds up to 2^63 as a double, one more than the type holds, so
    // equality has to clamp too.
    if (value >= high) return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}

// Text that is exactly one number (spaces around it allowed) reads as that number.
bool numberFromText(std::string_view text, std::int64_t& integer, double& real, bool& isInteger) {
    text = trimmed(text);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto asInteger = std::from_chars(text.data(), end, integer);
    // The whole text must be used up: "2.5" stops at the dot with integer already set to 2, so
    // callers must go by isInteger. An integer too large for 64 bits also falls through and is
    // read as a real.
    if (asInteger.ec == std::errc() && asInteger.ptr == end) {
        isInteger = true;
        return true;
    }
    auto asReal = std::from_chars(text.data(), end, real);
    if (asReal.ec == std::errc() && asReal.ptr == end) {
        isInteger = false;
        return true;
    }
    return false;
}

std::string dump(const Tree& value) {
    // Indent -1 writes everything on one line. The replace handler substitutes invalid UTF-8,
    // where the default handler would throw.
    return value.dump(-1, ' ', false, Tree::error_handler_t::replace);
}

} // namespace

Json::Json() = default;
Json::Json(bool value) : node_(std::make_shared<Tree>(value)) {}
Json::Json(double value) : node_(std::make_shared<Tree>(value)) {}
Json::Json(std::int64_t value) : node_(std::make_shared<Tree>(value)) {}
Json::Json(std::uint64_t value) : node_(std::make_shared<Tree>(value)) {}
Json::Json(std::string_view text) : node_(std::make_shared<Tree>(std::string(text))) {}

Json Json::Object() {
    return Json(std::make_shared<Tree>(Tree::object()));
}
Json Json::Array() {
    return Json(std::make_shared<Tree>(Tree::array()));
}

Json Json::Parse(std::string_view text) {
    std::string quoted;
    if (!quoteBareNames(text, quoted)) {
        Json error;
        error.error_ = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return error;
    }
    std::string_view input = quoted.empty() ? text : std::string_view(quoted);
    try {
        auto parsed = std::make_shared<Tree>(Tree::parse(input.begin(), input.end()));
        // A literal null becomes a value without a node, the same as a default one, but with no
        // error text.
        if (parsed->is_null()) return Json();
        return Json(std::move(parsed));
    } catch (const std::exception& e) {
        Json error;
        error.error_ = readableError(e.what());
        return error;
    }
}

bool Json::IsNull() const {
    return !node_ || tree(node_)->is_null();
}
bool Json::IsObject() const {
    return node_ && tree(node_)->is_object();
}
bool Json::IsArray() const {
    return node_ && tree(node_)->is_array();
}
bool Json::IsString() const {
    return node_ && tree(node_)->is_string();
}
bool Json::IsNumber() const {
    return node_ && tree(node_)->is_number();
}
bool Json::IsBool() const {
    return node_ && tree(node_)->is_boolean();
}

// The result shares ownership of the whole tree, so it stays valid after this value is gone. A
// lookup on an error value gives a plain null without the error text.
Json Json::operator[](std::string_view name) const {
    if (!IsObject()) return Json();
    for (auto& [key, value] : tree(node_)->get_ref<Tree::object_t&>())
        if (key == name) return Json(std::shared_ptr<void>(node_, &value));
    return Json();
}

Json Json::At(std::size_t index) const {
    if (!IsArray()) return Json();
    auto& array = tree(node_)->get_ref<Tree::array_t&>();
    if (index >= array.size()) return Json();
    return Json(std::shared_ptr<void>(node_, &array[index]));
}

// A member whose value is null still counts as present, which operator[] followed by IsNull cannot
// tell apart from a missing one.
bool Json::Has(std::string_view name) const {
    if (!IsObject()) return false;
    for (auto& member : tree(node_)->get_ref<Tree::object_t&>())
        if (member.first == name) return true;
    return false;
}

std::size_t Json::Size() const {
    if (IsObject() || IsArray()) return tree(node_)->size();
    return 0;
}

std::string Json::AsString() const {
    if (IsNull()) return "";
    const Tree& value = *tree(node_);
    if (value.is_string()) return value.get_ref<const std::string&>();
    return dump(value);
}

double Json::AsNumber() const {
    if (IsNull()) return 0;
    const Tree& value = *tree(node_);
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_string()) return 0;
    std::int64_t integer = 0;
    double real = 0;
    bool isInteger = false;
    if (!numberFromText(value.get_ref<const std::string&>(), integer, real, isInteger)) return 0;
    return isInteger ? static_cast<double>(integer) : real;
}

// Integers avoid AsNumber, because a double cannot hold every integer above 2^53.
std::int64_t Json::AsLong() const {
    if (IsNull()) return 0;
    const Tree& value = *tree(node_);
    // The library's integer test is also true for unsigned numbers, and its parser stores
    // non-negative integers as unsigned, so a parsed 5 takes the next branch.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        constexpr auto high = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        // 18446744073709551615 reads as 9223372036854775807 instead of wrapping to -1.
        return number > high ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(number);
    }
    if (value.is_string()) {
        std::int64_t integer = 0;
        double real = 0;
        bool isInteger = false;
        if (!numberFromText(value.get_ref<const std::string&>(), integer, real, isInteger)) return 0;
        return isInteger ? integer : saturate<std::int64_t>(real);
    }
    return saturate<std::int64_t>(AsNumber());
}

// Narrows by clamping: with a 32-bit int, 3000000000 reads as 2147483647.
int Json::AsInt() const {
    std::int64_t value = AsLong();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

bool Json::AsBool() const {
    if (IsNull()) return false;
    const Tree& value = *tree(node_);
    if (value.is_boolean()) return value.get<bool>();
    // Only lower-case "true" counts as a word; other text is true when it holds a non-zero number,
    // so "1" is true and "yes" is false.
    if (value.is_string() && trimmed(value.get_ref<const std::string&>()) == "true") return true;
    return AsNumber() != 0;
}

// Copy on write: a tree shared with any other value (a copy, or a member read from it) is copied
// before it changes.
static Tree& writable(std::shared_ptr<void>& node) {
    // After b = a the count is 2, so changing b copies first and a keeps the old tree. A member
    // read from a living object is shared in the same way, so changing it leaves the object alone;
    // only that member's subtree is copied.
    if (!node)
        node = std::make_shared<Tree>();
    else if (node.use_count() > 1)
        node = std::make_shared<Tree>(*tree(node));
    return *tree(node);
}

Json& Json::Set(std::string_view name, const Json& value) {
    // The copy is taken before anything changes, because value may be this very object, as in
    // x.Set("a", x).
    Tree copy = value.node_ ? *tree(value.node_) : Tree();
    error_.clear();
    Tree& target = writable(node_);
    // Whatever was here before, such as a number or an array, is dropped.
    if (!target.is_object()) target = Tree::object();
    for (auto& [key, member] : target.get_ref<Tree::object_t&>()) {
        if (key == name) {
            // A replaced member keeps its place in the order; a new name goes to the end.
            member = std::move(copy);
            return *this;
        }
    }
    target.get_ref<Tree::object_t&>().emplace(std::string(name), std::move(copy));
    return *this;
}

Json& Json::Push(const Json& value) {
    // Copied first for the same reason as in Set: a.Push(a) must add the old contents.
    Tree copy = value.node_ ? *tree(value.node_) : Tree();
    error_.clear();
    Tree& target = writable(node_);
    if (!target.is_array()) target = Tree::array();
    target.push_back(std::move(copy));
    return *this;
}

std::string Json::Dump() const {
    return node_ ? dump(*tree(node_)) : "null";
}

// The iterator keeps a pointer to this value, which must outlive it and stay unchanged during the
// loop, as end is fixed from Size when it is called. Scalars and null have size 0, so their loops
// never dereference.
Json::Iterator Json::begin() const {
    return Iterator(this, 0);
}
Json::Iterator Json::end() const {
    return Iterator(this, Size());
}

Json::Member Json::Iterator::operator*() const {
    Tree& owner = *tree(owner_->node_);
    if (owner.is_array())
        return {std::string_view(), Json(std::shared_ptr<void>(owner_->node_, &owner[index_]))};
    // The ordered object is stored as a vector of pairs, so reaching a member by index takes
    // constant time. The name is a view into the tree, which the returned value keeps alive.
    auto& member = *(owner.get_ref<Tree::object_t&>().begin() + static_cast<std::ptrdiff_t>(index_));
    return {member.first, Json(std::shared_ptr<void>(owner_->node_, &member.second))};
}

} // namespace engine

#pragma once
#include <cstdint>
// Internal to the engine: changes to the store that its file has not taken yet.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using StoreValue = std::variant<std::int64_t, double, std::string>;
using StoreValues = std::map<std::string, StoreValue, std::less<>>;

// The latest change of each key since the file last took one, written in one transaction once it
// can: the file then holds what the running game holds.
class StoreChanges {
public:
    void Set(std::string_view key, const StoreValue& value);
    void Delete(std::string_view key);
    void DeleteAll();
    void Clear();

    bool empty() const { return !clearFirst_ && keys_.empty(); }
    // Changed keys, and one for a delete-all.
    std::size_t size() const { return keys_.size() + (clearFirst_ ? 1 : 0); }
    // Every key was deleted before the changes that follow.
    bool clearFirst() const { return clearFirst_; }
    // An empty value is a delete.
    const std::map<std::string, std::optional<StoreValue>, std::less<>>& keys() const { return keys_; }

    // `values` as they are after these changes.
    void ApplyTo(StoreValues& values) const;

private:
    bool clearFirst_ = false;
    std::map<std::string, std::optional<StoreValue>, std::less<>> keys_;
};

} // namespace engine

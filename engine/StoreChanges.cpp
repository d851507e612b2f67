/*
 * Folds sets and deletes into one pending entry per key, plus a flag for a delete-all, so replay
 * needs no order among keys.
 */
#include "engine/StoreChanges.h"

namespace engine {

void StoreChanges::Set(std::string_view key, const StoreValue& value) {
    if (auto found = keys_.find(key); found != keys_.end())
        found->second = value;
    else
        keys_.emplace(std::string(key), value);
}

void StoreChanges::Delete(std::string_view key) {
    // The entry stays, emptied, since the file may still hold the key.
    if (auto found = keys_.find(key); found != keys_.end())
        found->second.reset();
    else
        keys_.emplace(std::string(key), std::nullopt);
}

void StoreChanges::DeleteAll() {
    keys_.clear();
    clearFirst_ = true;
}

void StoreChanges::Clear() {
    keys_.clear();
    clearFirst_ = false;
}

void StoreChanges::ApplyTo(StoreValues& values) const {
    // Must come first: DeleteAll then Set b=2 leaves just b.
    if (clearFirst_) values.clear();
    for (const auto& [key, value] : keys_) {
        if (value)
            values.insert_or_assign(key, *value);
        else if (auto found = values.find(key); found != values.end())
            values.erase(found);
    }
}

} // namespace engine

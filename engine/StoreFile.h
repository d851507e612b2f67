#pragma once
// Internal to the engine: the SQLite file behind Store.
#include "engine/StoreCheckpointer.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using StoreValue = std::variant<int, double, std::string>;
using StoreValues = std::map<std::string, StoreValue, std::less<>>;

class StoreFile {
public:
    struct Failure {
        std::string reason;
        // The file itself is bad (not a database, corrupt, unreadable), as opposed to busy.
        bool damaged = false;
    };

    // Opens or creates the file, checks it and reads every value into `values`. On failure returns
    // null and says why.
    static std::unique_ptr<StoreFile> Open(const std::string& path, StoreValues& values, Failure& failure);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Each write is its own transaction: committed to the write-ahead log when it returns.
    bool Put(std::string_view key, const StoreValue& value);
    bool Remove(std::string_view key);
    bool RemoveAll();
    void Checkpoint();
    std::string LastError() const;
    bool LastErrorIsDamage() const;

private:
    StoreFile() = default;
    bool step(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::unique_ptr<StoreCheckpointer> checkpointer_;
};

} // namespace engine

#include "engine/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Checkpoints run on the checkpointer's thread and in Checkpoint() (pause, quit). SQLite's own
// checkpoint on commit, which would stall the frame, is kept only as a backstop should the worker
// fail: it starts once the log holds this many pages (about 80 MB).
constexpr int kAutoCheckpointPages = 20000;
// Another process holding the file (a second game) must not freeze the frame for long.
constexpr int kBusyTimeoutMs = 200;

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of the first row of `sql`, or empty on failure.
std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        if (auto text = sqlite3_column_text(statement, 0)) result = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
    return result;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would store as NULL.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

bool readValues(sqlite3* db, StoreValues& values) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM store", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 number = sqlite3_column_int64(statement, 1);
            // Written by us as 32-bit; anything wider came from elsewhere and is clamped.
            if (number > INT32_MAX) number = INT32_MAX;
            if (number < INT32_MIN) number = INT32_MIN;
            values[key] = static_cast<int>(number);
            break;
        }
        case SQLITE_FLOAT:
            values[key] = sqlite3_column_double(statement, 1);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            auto text = static_cast<const char*>(sqlite3_column_blob(statement, 1));
            values[key] =
                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
            break;
        }
        default:
            break;
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

} // namespace

std::unique_ptr<StoreFile> StoreFile::Open(const std::string& path, StoreValues& values, Failure& failure) {
    std::unique_ptr<StoreFile> file(new StoreFile);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    auto fail = [&](std::string reason, bool damaged) {
        failure = {std::move(reason), damaged};
        values.clear();
        return nullptr;
    };
    // The store holds the session token: only its owner may read it. SQLite gives the log files
    // the main file's mode.
    if (int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    if (sqlite3_open_v2(path.c_str(), &file->db_, flags, nullptr) != SQLITE_OK)
        return fail(file->LastError(), file->LastErrorIsDamage());
    sqlite3* db = file->db_;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // WAL with synchronous NORMAL: a commit is a write into the log without fsync, which the
    // operating system keeps when the process dies (not across a power loss).
    std::string mode = queryText(db, "PRAGMA journal_mode=WAL");
    if (mode.empty()) return fail(file->LastError(), file->LastErrorIsDamage());
    if (mode != "wal") return fail("cannot use a write-ahead log (journal mode " + mode + ")", false);
    std::string check = queryText(db, "PRAGMA quick_check");
    if (check.empty()) return fail(file->LastError(), file->LastErrorIsDamage());
    if (check != "ok") {
        // "*** in database main ***\nPage 3: ..." -> "damaged: Page 3: ..."
        constexpr std::string_view heading = "*** in database main ***\n";
        if (std::string_view(check).starts_with(heading)) check.erase(0, heading.size());
        return fail("damaged: " + check, true);
    }
    std::string pragmas =
        "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=" + std::to_string(kAutoCheckpointPages) +
        "; PRAGMA journal_size_limit=8388608;";
    if (!exec(db, pragmas.c_str()) ||
        !exec(db, "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") ||
        !readValues(db, values) ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO store(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &file->put_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM store WHERE key = ?1", -1, &file->remove_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM store", -1, &file->removeAll_, nullptr) != SQLITE_OK)
        return fail(file->LastError(), file->LastErrorIsDamage());
    file->checkpointer_ = std::make_unique<StoreCheckpointer>(path);
    return file;
}

StoreFile::~StoreFile() {
    checkpointer_.reset();
    sqlite3_finalize(put_);
    sqlite3_finalize(remove_);
    sqlite3_finalize(removeAll_);
    sqlite3_close(db_);
}

bool StoreFile::step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) return false;
    checkpointer_->NoteWrite();
    return true;
}

bool StoreFile::Put(std::string_view key, const StoreValue& value) {
    bindText(put_, 1, key);
    if (auto number = std::get_if<int>(&value))
        sqlite3_bind_int(put_, 2, *number);
    else if (auto real = std::get_if<double>(&value))
        sqlite3_bind_double(put_, 2, *real);
    else
        bindText(put_, 2, std::get<std::string>(value));
    return step(put_);
}

bool StoreFile::Remove(std::string_view key) {
    bindText(remove_, 1, key);
    return step(remove_);
}

bool StoreFile::RemoveAll() {
    return step(removeAll_);
}

// Also truncates the log file, so that a paused or closed game leaves no large log behind.
void StoreFile::Checkpoint() {
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
        StoreCheckpointer::StartLogOver(db_);
}

std::string StoreFile::LastError() const {
    return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

bool StoreFile::LastErrorIsDamage() const {
    if (!db_) return false;
    switch (sqlite3_errcode(db_)) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
    }
}

} // namespace engine

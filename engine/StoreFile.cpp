#include "engine/StoreFile.h"

#include <cctype>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Opening reads the file and may meet another process's brief write; later writes never wait.
constexpr int kOpenLockWaitMs = 50;
// The worker is meant to fold the log; should it have no connection, the main one folds it once
// the log is this long, rather than letting it grow without end.
constexpr int kBackstopFrames = 16384;

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

StoreFault faultOf(int code) {
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StoreFault::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreFault::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StoreFault::Damaged;
    default:
        return StoreFault::Refused;
    }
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

struct Check {
    StoreFault fault = StoreFault::None;
    std::string reason;
    bool missing = false; // no "store" yet: a new file
};

// The "store" of a file is the two-column table we make; a table of another shape or a view by
// that name (SQLite's names ignore case) is something else's, and reading it would fail each start.
Check checkSchema(sqlite3* db) {
    Check check;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'store' COLLATE NOCASE", -1,
                           &statement, nullptr) != SQLITE_OK)
        return {faultOf(sqlite3_errcode(db)), sqlite3_errmsg(db)};
    int rc, tables = 0, others = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        (type && std::string_view(type) == "table" ? tables : others)++;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return {faultOf(sqlite3_errcode(db)), sqlite3_errmsg(db)};
    if (others > 0) return {StoreFault::Damaged, "its \"store\" is not a table of values"};
    if (tables == 0) {
        check.missing = true;
        return check;
    }
    const std::string columns = queryText(
        db,
        "SELECT group_concat(lower(name) || ':' || pk, ',') FROM (SELECT * FROM pragma_table_info('store') "
        "ORDER BY cid)");
    if (columns.empty()) return {faultOf(sqlite3_errcode(db)), sqlite3_errmsg(db)};
    if (columns != "key:1,value:0") return {StoreFault::Damaged, "its \"store\" table is of another shape"};
    return check;
}

// Reads the rows of `sql` (key, value) into `values` until the end or the first failure; a key
// already there is kept unless `replace`.
bool readRows(sqlite3* db, const char* sql, StoreValues& values, bool replace = true) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        if (!replace && values.contains(key)) continue;
        switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_INTEGER: {
            values[key] = static_cast<std::int64_t>(sqlite3_column_int64(statement, 1));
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

bool readAll(sqlite3* db, StoreValues& values) {
    return readRows(db, "SELECT key, value FROM store", values);
}

// "file:" URI of a path, for SQLite's read-only parameters.
std::string fileUri(const std::string& path, const char* parameters) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + parameters;
}

// Reads the values through a read-only connection opened on `uri`.
bool readThrough(const std::string& uri, StoreValues& values, StoreFile::Failure& failure) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kOpenLockWaitMs);
        Check check = checkSchema(db);
        if (check.fault != StoreFault::None)
            failure = {check.reason, check.fault};
        else if (!check.missing && !readAll(db, values))
            failure = {sqlite3_errmsg(db), faultOf(sqlite3_errcode(db))};
        else
            ok = true;
    } else {
        failure = {db ? sqlite3_errmsg(db) : "out of memory",
                   db ? faultOf(sqlite3_errcode(db)) : StoreFault::Refused};
    }
    sqlite3_close(db);
    if (!ok) values.clear();
    return ok;
}

} // namespace

std::unique_ptr<StoreFile> StoreFile::Open(const std::string& path, StoreValues& values, Failure& failure) {
    std::unique_ptr<StoreFile> file(new StoreFile);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    auto fail = [&](std::string reason, StoreFault fault) {
        failure = {std::move(reason), fault};
        values.clear();
        return nullptr;
    };
    auto failFromDb = [&] {
        sqlite3* db = file->db_;
        return fail(db ? sqlite3_errmsg(db) : "out of memory",
                    db ? faultOf(sqlite3_errcode(db)) : StoreFault::Refused);
    };
    // The store holds the session token: only its owner may read it. SQLite gives the log files
    // the main file's mode.
    if (int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    if (sqlite3_open_v2(path.c_str(), &file->db_, flags, nullptr) != SQLITE_OK) return failFromDb();
    sqlite3* db = file->db_;
    sqlite3_busy_timeout(db, kOpenLockWaitMs);
    std::string quick = queryText(db, "PRAGMA quick_check");
    if (quick.empty()) return failFromDb();
    if (quick != "ok") {
        // "*** in database main ***\nPage 3: ..." -> "damaged: Page 3: ..."
        constexpr std::string_view heading = "*** in database main ***\n";
        if (std::string_view(quick).starts_with(heading)) quick.erase(0, heading.size());
        return fail("damaged: " + quick, StoreFault::Damaged);
    }
    // Both checks come before the file is changed in any way, so that a file moved aside is as
    // it was found.
    Check check = checkSchema(db);
    if (check.fault != StoreFault::None) return fail(check.reason, check.fault);
    // WAL with synchronous NORMAL: a commit is a write into the log without fsync, which the
    // operating system keeps when the process dies (not across a power loss).
    std::string mode = queryText(db, "PRAGMA journal_mode=WAL");
    if (mode.empty()) return failFromDb();
    if (mode != "wal")
        return fail("cannot use a write-ahead log (journal mode " + mode + ")", StoreFault::Refused);
    if (!exec(db, "PRAGMA synchronous=NORMAL") ||
        (check.missing &&
         !exec(db, "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) ||
        !readAll(db, values) ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO store(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &file->put_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM store WHERE key = ?1", -1, &file->remove_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM store", -1, &file->removeAll_, nullptr) != SQLITE_OK)
        return failFromDb();
    sqlite3_busy_timeout(db, 0);
    file->checkpointer_ = std::make_unique<StoreCheckpointer>(path, file->writeLock_);
    // Replaces SQLite's own checkpoint on commit, which would stall the frame.
    sqlite3_wal_hook(db, &StoreFile::onCommit, file.get());
    return file;
}

bool StoreFile::ReadValues(const std::string& path, StoreValues& values, Failure& failure) {
    values.clear();
    if (readThrough(fileUri(path, "mode=ro"), values, failure)) return true;
    if (failure.fault == StoreFault::Damaged) return false;
    // A log with writes in it must be read with the file; without one (the file was closed
    // cleanly) the file alone holds every value, and can be read without the shared-memory index
    // that a full disk may not have room for.
    struct stat log {};
    if (::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0) return false;
    Failure second;
    if (readThrough(fileUri(path, "immutable=1"), values, second)) return true;
    if (second.fault == StoreFault::Damaged) failure = second;
    return false;
}

std::size_t StoreFile::Salvage(const std::string& path, StoreValues& values) {
    values.clear();
    // Read from a copy, so that the damaged file and its log stay exactly as they were found (a
    // reader of a file in WAL mode makes its shared-memory index beside it).
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path copy = fs::path(path).parent_path() / (".salvage-" + std::to_string(::getpid()) + ".db");
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return 0;
    if (fs::exists(path + "-wal", ec))
        fs::copy_file(path + "-wal", copy.string() + "-wal", fs::copy_options::overwrite_existing, ec);
    for (const char* parameters : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(fileUri(copy.string(), parameters).c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            // Damage stops a scan where it lies: read from both ends, so that only the rows on the
            // damaged pages are lost.
            readRows(db, "SELECT key, value FROM store ORDER BY key", values, false);
            readRows(db, "SELECT key, value FROM store ORDER BY key DESC", values, false);
        }
        sqlite3_close(db);
        if (!values.empty()) break;
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(copy.string() + suffix, ec);
    return values.size();
}

StoreFile::~StoreFile() {
    checkpointer_.reset();
    sqlite3_finalize(put_);
    sqlite3_finalize(remove_);
    sqlite3_finalize(removeAll_);
    sqlite3_close(db_);
}

int StoreFile::onCommit(void* self, sqlite3* db, const char* /*name*/, int frames) {
    auto& file = *static_cast<StoreFile*>(self);
    file.checkpointer_->NoteLogFrames(frames);
    if (frames >= kBackstopFrames && !file.checkpointer_->Connected())
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

bool StoreFile::failed() {
    lastError_ = sqlite3_errmsg(db_);
    lastFault_ = faultOf(sqlite3_errcode(db_));
    if (lastFault_ == StoreFault::None) lastFault_ = StoreFault::Refused;
    return false;
}

bool StoreFile::step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        failed();
        sqlite3_reset(statement);
        return false;
    }
    sqlite3_reset(statement);
    return true;
}

bool StoreFile::put(std::string_view key, const StoreValue& value) {
    bindText(put_, 1, key);
    if (auto number = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(put_, 2, *number);
    else if (auto real = std::get_if<double>(&value))
        sqlite3_bind_double(put_, 2, *real);
    else
        bindText(put_, 2, std::get<std::string>(value));
    return step(put_);
}

bool StoreFile::remove(std::string_view key) {
    bindText(remove_, 1, key);
    return step(remove_);
}

bool StoreFile::Put(std::string_view key, const StoreValue& value) {
    std::lock_guard lock(writeLock_);
    return put(key, value);
}

bool StoreFile::Remove(std::string_view key) {
    std::lock_guard lock(writeLock_);
    return remove(key);
}

bool StoreFile::RemoveAll() {
    std::lock_guard lock(writeLock_);
    return step(removeAll_);
}

bool StoreFile::Apply(const StoreChanges& changes) {
    std::lock_guard lock(writeLock_);
    if (!exec(db_, "BEGIN IMMEDIATE")) return failed();
    bool ok = !changes.clearFirst() || step(removeAll_);
    for (auto it = changes.keys().begin(); ok && it != changes.keys().end(); ++it)
        ok = it->second ? put(it->first, *it->second) : remove(it->first);
    if (ok && exec(db_, "COMMIT")) return true;
    if (ok) failed();
    // Keeps the first error: the rollback's own outcome says nothing new.
    exec(db_, "ROLLBACK");
    return false;
}

void StoreFile::SetLockWait(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

// Also empties the log file, so that a paused or closed game leaves no large log behind.
void StoreFile::Checkpoint(bool startOver) {
    std::lock_guard lock(writeLock_);
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK &&
        startOver)
        StoreCheckpointer::StartLogOver(db_);
}

bool StoreFile::WriteBackup(const std::string& backupPath) {
    std::lock_guard lock(writeLock_);
    // A whole copy beside the file, made first under another name: a copy cut short never takes
    // the place of the last good one. Only the owner may read it (it holds the session token).
    const std::string fresh = backupPath + ".new";
    ::unlink(fresh.c_str());
    int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &statement, nullptr) == SQLITE_OK;
    if (ok) {
        bindText(statement, 1, fresh);
        ok = sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    if (ok) ok = ::rename(fresh.c_str(), backupPath.c_str()) == 0;
    if (!ok) ::unlink(fresh.c_str());
    return ok;
}

} // namespace engine

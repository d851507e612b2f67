#include "engine/Store.h"

#include "engine/Log.h"
#include "engine/StoreFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Two seconds of frames between tries at a file that could not be opened or written.
constexpr int kFramesBetweenRetries = 120;
// At Close the changes the file has not taken may wait this long for another process.
constexpr int kCloseLockWaitMs = 2000;

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    return {info.st_dev, info.st_ino, true};
}

struct StoreState {
    // Null while the store lives in memory only.
    std::unique_ptr<StoreFile> file;
    // Every value, read once at Open and kept in step with the file by every write.
    StoreValues values;
    // The file in use; empty in memory.
    std::string path;
    // The file of this session, also while it cannot be opened; empty for a store in memory only.
    std::string wanted;
    // What the file has not taken yet: written before any later write goes to the file.
    StoreChanges unwritten;
    int framesUntilRetry = kFramesBetweenRetries;
    // The file that was opened (device and inode): another at the path, or none, means the file
    // was deleted or replaced under the running game.
    FileIdentity opened;
    int framesUntilWatch = kFramesBetweenRetries;
    // Said once a session: writes are being kept, and then that they reached the file.
    bool saidKept = false;
    bool sayWritten = false;
    // What the game's listener is to hear at the next Service: saving stopped (false) or resumed.
    std::vector<bool> notices;
};

StoreState& state() {
    static StoreState store;
    return store;
}

// Outlives Close and Open: it belongs to the game, not to one file.
std::function<void(bool)>& savingListener() {
    static std::function<void(bool)> listener;
    return listener;
}

std::string firstLine(std::string text) {
    if (auto end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

// "store.db" -> "store.db.unreadable-20261222T221500Z", with a counter if that name is taken.
fs::path asideName(const fs::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    fs::path aside = path.string() + ".unreadable-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path.string() + ".unreadable-" + stamp + "-" + std::to_string(n);
    return aside;
}

// Moves the file and its log aside so that they are kept for a look later.
bool moveAside(const fs::path& path, fs::path& aside) {
    aside = asideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = path.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, aside.string() + suffix, ec);
    }
    return true;
}

std::string backupPath(const std::string& path) {
    return path + ".backup";
}

// Opens the file into `values`; a damaged one is moved aside first. Failing, says why.
std::unique_ptr<StoreFile> openFile(const std::string& path, StoreValues& values,
                                    StoreFile::Failure& failure) {
    std::error_code ec;
    // SQLite takes a file of no bytes for a new database: it was a store that lost everything,
    // and its last backup holds what it had.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec) {
        StoreValues backup;
        StoreFile::Failure backupFailure;
        if (!StoreFile::ReadValues(backupPath(path), backup, backupFailure)) backup.clear();
        auto file = StoreFile::Open(path, values, failure);
        StoreChanges rows;
        for (const auto& [key, value] : backup)
            rows.Set(key, value);
        if (file && !backup.empty() && file->Apply(rows)) {
            rows.ApplyTo(values);
            Log("store file " + path + " is empty (0 bytes); its " + std::to_string(backup.size()) +
                " values were taken from its last backup");
        } else {
            Log("store file " + path + " is empty (0 bytes); starting with an empty store");
        }
        return file;
    }
    auto file = StoreFile::Open(path, values, failure);
    // Only a bad file is moved aside: one that is busy, or on a full disk, is left alone.
    if (!file && failure.fault == StoreFault::Damaged && fs::is_regular_file(path, ec)) {
        fs::path aside;
        if (moveAside(path, aside)) {
            // Every row that still reads goes into the new store: above all the identity and the
            // games not yet sent.
            const std::string damage = firstLine(failure.reason);
            // The last backup first, then every row of the damaged file that reads, which is newer.
            StoreValues salvaged;
            StoreFile::Failure backupFailure;
            if (!StoreFile::ReadValues(backupPath(path), salvaged, backupFailure)) salvaged.clear();
            const std::size_t fromBackup = salvaged.size();
            StoreValues rowsThatRead;
            const std::size_t fromFile = StoreFile::Salvage(aside.string(), rowsThatRead);
            for (auto& [key, value] : rowsThatRead)
                salvaged.insert_or_assign(key, std::move(value));
            const std::size_t count = salvaged.size();
            file = StoreFile::Open(path, values, failure);
            StoreChanges rows;
            for (const auto& [key, value] : salvaged)
                rows.Set(key, value);
            if (file && count > 0 && file->Apply(rows)) {
                rows.ApplyTo(values);
                Log("store file unreadable (" + damage + "), moved to " + aside.string() + "; " +
                    std::to_string(count) + " values that still read were kept in a new store (" +
                    std::to_string(fromFile) + " from the file, " + std::to_string(fromBackup) +
                    " in its last backup)");
            } else {
                Log("store file unreadable (" + damage + "), moved to " + aside.string() +
                    "; starting with an empty store");
            }
        }
    }
    return file;
}

// Writes what the file has not taken yet; says once that it reached the file.
bool writeUnwritten() {
    auto& store = state();
    if (!store.file || store.unwritten.empty()) return true;
    const std::size_t count = store.unwritten.size();
    if (!store.file->Apply(store.unwritten)) return false;
    store.unwritten.Clear();
    if (store.sayWritten) {
        Log("store file " + store.path + " takes writes again; " + std::to_string(count) +
            " kept changes written");
        store.sayWritten = false;
        store.notices.push_back(true);
    }
    return true;
}

// A write the file refused is kept; the first refusal of a session says so.
void keep(StoreFault fault, const std::string& reason) {
    auto& store = state();
    store.framesUntilRetry = kFramesBetweenRetries;
    if (store.saidKept) return;
    store.saidKept = store.sayWritten = true;
    store.notices.push_back(false);
    if (fault == StoreFault::Busy)
        Log("store file " + store.path + " is held by another process (" + firstLine(reason) +
            "); keeping changes in memory and writing them once it is free");
    else
        Log("store file " + store.path + " refused a write (" + firstLine(reason) +
            "); keeping changes in memory and writing them once it can");
}

// Tries to open the file of this session again; on success the session's changes go over what
// the file holds, in memory and in the file.
bool reopen() {
    auto& store = state();
    StoreValues fileValues;
    StoreFile::Failure failure;
    // the folder may have been missing, or in the way, until now
    std::error_code ec;
    if (const fs::path file(store.wanted); file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    store.file = openFile(store.wanted, fileValues, failure);
    if (!store.file) return false;
    store.path = store.wanted;
    store.opened = identityOf(store.wanted);
    store.unwritten.ApplyTo(fileValues);
    store.values = std::move(fileValues);
    const std::size_t count = store.unwritten.size();
    if (!store.file->Apply(store.unwritten)) {
        keep(store.file->LastFault(), store.file->LastError());
        return true;
    }
    store.unwritten.Clear();
    Log("store file " + store.path + " opened; " + std::to_string(count) +
        " changes of this session written to it");
    store.sayWritten = false;
    store.notices.push_back(true);
    return true;
}

template <typename Write, typename Remember> void change(Write write, Remember remember) {
    auto& store = state();
    if (store.wanted.empty()) return;
    // Later changes wait behind earlier ones, so the file never holds a newer value under an older one.
    if (store.file && store.unwritten.empty()) {
        if (write(*store.file)) return;
        remember(store.unwritten);
        keep(store.file->LastFault(), store.file->LastError());
        return;
    }
    remember(store.unwritten);
}

void writeThrough(std::string_view key, const StoreValue& value) {
    state().values.insert_or_assign(std::string(key), value);
    change([&](StoreFile& file) { return file.Put(key, value); },
           [&](StoreChanges& unwritten) { unwritten.Set(key, value); });
}

const StoreValue* find(std::string_view key) {
    auto& values = state().values;
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

// The double closest to the float's shortest decimal form, so that 0.1f is kept and shown as 0.1.
double shortestDouble(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double result = value;
    std::from_chars(text, end, result);
    return result;
}

} // namespace

bool Store::Open(const std::string& path) {
    Close();
    auto& store = state();
    std::error_code ec;
    fs::path file(path);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    StoreFile::Failure failure;
    store.wanted = path;
    store.file = openFile(path, store.values, failure);
    if (store.file) {
        store.path = path;
        store.opened = identityOf(path);
        return true;
    }
    // Not damage: the file is kept as it is, and read if it can be, so that this session starts
    // from its values and writes only its own changes back.
    StoreFile::Failure readFailure;
    std::string start = "starting empty";
    if (StoreFile::ReadValues(path, store.values, readFailure))
        start = "starting from its " + std::to_string(store.values.size()) + " values";
    store.notices.push_back(false);
    Log("store file " + path + " cannot be opened (" + firstLine(failure.reason) +
        "); keeping the store in memory, " + start +
        ", and writing this session's changes to it once it opens");
    store.framesUntilRetry = kFramesBetweenRetries;
    return false;
}

std::string Store::DefaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    // Relative values are to be ignored.
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home) return "";
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "elemora" / "store.db").string();
}

bool Store::OpenDefault() {
    std::string path = DefaultPath();
    if (path.empty()) {
        Close();
        Log("no home folder for the store; keeping the store in memory for this run");
        return false;
    }
    return Open(path);
}

void Store::OpenMemory() {
    Close();
}

void Store::Close() {
    auto& store = state();
    if (!store.wanted.empty() && (!store.file || !store.unwritten.empty())) {
        if (!store.file) reopen();
        if (store.file) {
            store.file->SetLockWait(kCloseLockWaitMs);
            writeUnwritten();
        }
        if (!store.unwritten.empty()) {
            const std::string reason = store.file ? store.file->LastError() : "it cannot be opened";
            // Which values could not be saved, so that the player or a helper knows what is gone.
            std::string keys;
            for (const auto& [key, value] : store.unwritten.keys())
                keys += (keys.empty() ? "" : ", ") + key;
            if (store.unwritten.clearFirst())
                keys = "every value removed" + (keys.empty() ? "" : ", " + keys);
            Log("store file " + store.wanted + " took no writes to the end (" + firstLine(reason) + "); " +
                std::to_string(store.unwritten.size()) + " changes of this session are lost: " + keys);
        }
    }
    if (store.file) {
        store.file->Checkpoint(false);
        store.file->WriteBackup(backupPath(store.path));
    }
    store = {};
}

void Store::SetSavingListener(std::function<void(bool saving)> listener) {
    savingListener() = std::move(listener);
}

void Store::Checkpoint() {
    auto& store = state();
    if (!store.file) return;
    store.file->Checkpoint(true);
    store.file->WriteBackup(backupPath(store.path));
}

namespace {

// The file this session writes was deleted (or its folder), or another file was put in its place:
// every value this session holds goes into a new file at the path, so nothing is lost at the
// next start. A file put in its place is kept aside, not overwritten.
void writeBackIfGone() {
    auto& store = state();
    if (!store.file || store.path.empty() || !store.opened.known) return;
    const FileIdentity now = identityOf(store.path);
    if (now == store.opened) return;
    store.file.reset();
    std::error_code ec;
    fs::path aside;
    const bool replaced = now.known;
    if (replaced) moveAside(store.path, aside);
    for (const char* suffix : {"-wal", "-shm"})
        fs::remove(store.path + suffix, ec);
    const fs::path file(store.path);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // everything in memory is this session's: it all goes to the new file
    store.unwritten.DeleteAll();
    for (const auto& [key, value] : store.values)
        store.unwritten.Set(key, value);
    const std::size_t count = store.values.size();
    StoreValues ignored;
    StoreFile::Failure failure;
    store.file = StoreFile::Open(store.path, ignored, failure);
    std::string what =
        replaced ? "was replaced (the other file moved to " + aside.string() + ")" : "was deleted";
    if (store.file && store.file->Apply(store.unwritten)) {
        store.unwritten.Clear();
        store.opened = identityOf(store.path);
        Log("store file " + store.path + " " + what + " while the game ran; its " + std::to_string(count) +
            " values were written back from memory");
        return;
    }
    const std::string reason = store.file ? store.file->LastError() : failure.reason;
    store.file.reset();
    store.framesUntilRetry = kFramesBetweenRetries;
    store.saidKept = store.sayWritten = true;
    store.notices.push_back(false);
    Log("store file " + store.path + " " + what + " while the game ran and cannot be written again (" +
        firstLine(reason) + "); keeping its " + std::to_string(count) +
        " values in memory and writing them once it can");
}

} // namespace

void Store::Service() {
    auto& store = state();
    if (!store.notices.empty() && savingListener()) {
        const std::vector<bool> notices = std::move(store.notices);
        store.notices.clear();
        for (const bool saving : notices)
            savingListener()(saving);
    }
    if (store.wanted.empty()) return;
    if (--store.framesUntilWatch <= 0) {
        store.framesUntilWatch = kFramesBetweenRetries;
        writeBackIfGone();
    }
    if (store.file && store.unwritten.empty()) return;
    if (--store.framesUntilRetry <= 0) Retry();
}

void Store::Retry() {
    auto& store = state();
    store.framesUntilRetry = kFramesBetweenRetries;
    if (store.wanted.empty()) return;
    if (!store.file && !reopen()) return;
    writeUnwritten();
}

std::size_t Store::UnwrittenChanges() {
    return state().unwritten.size();
}

const std::string& Store::Path() {
    return state().path;
}

int Store::GetInt(std::string_view key, int defaultValue) {
    auto value = find(key);
    auto number = value ? std::get_if<std::int64_t>(value) : nullptr;
    if (!number) return defaultValue;
    // a value beyond an int (an amount) reads as the nearest one; GetLong reads it whole
    return static_cast<int>(std::clamp<std::int64_t>(*number, INT32_MIN, INT32_MAX));
}

std::int64_t Store::GetLong(std::string_view key, std::int64_t defaultValue) {
    auto value = find(key);
    auto number = value ? std::get_if<std::int64_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) {
    auto value = find(key);
    if (!value) return defaultValue;
    if (auto real = std::get_if<double>(value)) return static_cast<float>(*real);
    if (auto number = std::get_if<std::int64_t>(value)) return static_cast<float>(*number);
    return defaultValue;
}

std::string Store::GetString(std::string_view key, const std::string& defaultValue) {
    auto value = find(key);
    auto text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : defaultValue;
}

void Store::SetInt(std::string_view key, int value) {
    writeThrough(key, static_cast<std::int64_t>(value));
}

void Store::SetLong(std::string_view key, std::int64_t value) {
    writeThrough(key, value);
}

void Store::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log("store refused a value that is not a number for key \"" + std::string(key) + "\"");
        return;
    }
    writeThrough(key, shortestDouble(value));
}

void Store::SetString(std::string_view key, std::string_view value) {
    writeThrough(key, std::string(value));
}

bool Store::HasKey(std::string_view key) {
    return find(key) != nullptr;
}

void Store::DeleteKey(std::string_view key) {
    auto& store = state();
    // Without the file, a key may be in it though the session never read it: the delete is kept.
    auto found = store.values.find(key);
    const bool held = found != store.values.end();
    if (held) store.values.erase(found);
    if (!held && store.file) return;
    change([&](StoreFile& file) { return file.Remove(key); },
           [&](StoreChanges& unwritten) { unwritten.Delete(key); });
}

void Store::DeleteAll() {
    auto& store = state();
    store.values.clear();
    change([](StoreFile& file) { return file.RemoveAll(); },
           [](StoreChanges& unwritten) { unwritten.DeleteAll(); });
}

std::string Store::DumpJson() {
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    // The map is sorted by key already.
    for (auto& [key, value] : state().values)
        std::visit([&, &name = key](auto& v) { all[name] = v; }, value);
    return all.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine

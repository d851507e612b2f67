#include "engine/Store.h"

#include "engine/Log.h"
#include "engine/StoreFile.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct StoreState {
    // Null while the store lives in memory only.
    std::unique_ptr<StoreFile> file;
    // Every value, read once at Open and kept in step with the file by every write.
    StoreValues values;
    std::string path;
};

StoreState& state() {
    static StoreState store;
    return store;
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

void writeThrough(std::string_view key, const StoreValue& value) {
    auto& store = state();
    auto found = store.values.find(key);
    if (found != store.values.end())
        found->second = value;
    else
        store.values.emplace(std::string(key), value);
    // The running game keeps the value even when the file refuses it; the log says it is not saved.
    if (store.file && !store.file->Put(key, value))
        Log("store write failed for key \"" + std::string(key) + "\": " + store.file->LastError());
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
    store.file = StoreFile::Open(path, store.values, failure);
    // Only a bad file is moved aside: one that is merely busy (another game holds it) is left alone.
    if (!store.file && failure.damaged && fs::is_regular_file(file, ec)) {
        fs::path aside;
        if (moveAside(file, aside)) {
            Log("store file unreadable (" + firstLine(failure.reason) + "), moved to " + aside.string() +
                "; starting with an empty store");
            store.file = StoreFile::Open(path, store.values, failure);
        }
    }
    if (!store.file) {
        Log("store file " + path + " cannot be opened (" + firstLine(failure.reason) +
            "); keeping the store in memory for this run");
        return false;
    }
    store.path = path;
    return true;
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
    if (store.file) store.file->Checkpoint();
    store.file.reset();
    store.values.clear();
    store.path.clear();
}

void Store::Checkpoint() {
    if (auto& file = state().file) file->Checkpoint();
}

const std::string& Store::Path() {
    return state().path;
}

int Store::GetInt(std::string_view key, int defaultValue) {
    auto value = find(key);
    auto number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) {
    auto value = find(key);
    if (!value) return defaultValue;
    if (auto real = std::get_if<double>(value)) return static_cast<float>(*real);
    if (auto number = std::get_if<int>(value)) return static_cast<float>(*number);
    return defaultValue;
}

std::string Store::GetString(std::string_view key, const std::string& defaultValue) {
    auto value = find(key);
    auto text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : defaultValue;
}

void Store::SetInt(std::string_view key, int value) {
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
    auto found = store.values.find(key);
    if (found == store.values.end()) return;
    store.values.erase(found);
    if (store.file && !store.file->Remove(key))
        Log("store delete failed for key \"" + std::string(key) + "\": " + store.file->LastError());
}

void Store::DeleteAll() {
    auto& store = state();
    store.values.clear();
    if (store.file && !store.file->RemoveAll()) Log("store delete-all failed: " + store.file->LastError());
}

std::string Store::DumpJson() {
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    // The map is sorted by key already.
    for (auto& [key, value] : state().values)
        std::visit([&, &name = key](auto& v) { all[name] = v; }, value);
    return all.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The local key-value store: integer, float and string values by key, kept in one SQLite file in
// WAL mode. While the file takes writes, a value set is in the file when the call returns, so a
// killed process loses nothing. Reads come from a copy held in memory and cost no file access.
//
// Until Open succeeds (and after Close) every operation works on an empty store in memory, so
// tests and tools never crash for want of a file.
class Store {
public:
    // Opens (creating folders and file as needed) the store at `path`. A file that SQLite reports
    // corrupt or not a database, or whose "store" is not ours, is moved aside, kept, and replaced
    // by an empty store; the log says where it went. A file that cannot be opened now (a full
    // disk, no file descriptor left, no access) is left as it is: the store then lives in memory,
    // starting from the file's values when it can at least be read, and writes everything this
    // session changed into the file once it opens. Returns false while the store is in memory.
    static bool Open(const std::string& path);
    // $XDG_DATA_HOME/elemora/store.db, else ~/.local/share/elemora/store.db.
    static bool OpenDefault();
    static std::string DefaultPath();
    // An empty store that lives in memory only (tests).
    static void OpenMemory();
    // Writes what the file has not taken yet (waiting a moment for another process if it must),
    // folds the write-ahead log into the file and closes it.
    static void Close();
    // Folds the write-ahead log into the file; the main loop calls it on pause, where a stall of
    // a few milliseconds does not show. While the game runs a worker does this.
    static void Checkpoint();
    // The main loop calls this once a frame: every two seconds it tries again a file that could
    // not be opened or that refused writes (Retry), and looks whether the file is still the one
    // it opened: one deleted (or its folder) or replaced is written anew from memory.
    static void Service();
    // Tries now to open the file and to write the changes it has not taken yet.
    static void Retry();
    // Changes made in this session that the file has not taken yet (0 when all are in it).
    static std::size_t UnwrittenChanges();
    // The file in use; empty for a store in memory.
    static const std::string& Path();

    // A key holding a value of another type reads as the default (a float reads an integer).
    // An integer beyond an int's range reads as the nearest int; GetLong reads all 64 bits.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");

    // A write never waits for the file: one that another process holds, or that cannot take the
    // write (a full disk), keeps the change in memory, says so once, and writes it when it can
    // (at the latest at Close).
    static void SetInt(std::string_view key, int value);
    static void SetLong(std::string_view key, std::int64_t value);
    // A value that is not finite is refused (logged; the key keeps its value).
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Told in Service (on the main loop) when the file stops taking writes or cannot be opened,
    // false, and when what was kept is in it again, true: the game tells the player that progress
    // is not being saved. One listener; an empty function removes it.
    static void SetSavingListener(std::function<void(bool saving)> listener);

    // One JSON object of every key and its value, keys sorted: numbers as numbers, text as text.
    static std::string DumpJson();
};

} // namespace engine

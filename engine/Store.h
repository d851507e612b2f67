#pragma once
#include <string>
#include <string_view>

namespace engine {

// The local key-value store: integer, float and string values by key, kept in one SQLite file in
// WAL mode. A value set is in the file when the call returns, so a killed process loses nothing.
// Reads come from a copy held in memory and cost no file access.
//
// Until Open succeeds (and after Close) every operation works on an empty store in memory, so
// tests and tools never crash for want of a file.
class Store {
public:
    // Opens (creating folders and file as needed) the store at `path`. A file that is corrupt or
    // unreadable is moved aside, kept, and replaced by an empty store; the log says where it went.
    // Returns false only when no file store could be opened at all; the store then lives in memory.
    static bool Open(const std::string& path);
    // $XDG_DATA_HOME/elemora/store.db, else ~/.local/share/elemora/store.db.
    static bool OpenDefault();
    static std::string DefaultPath();
    // An empty store that lives in memory only (tests).
    static void OpenMemory();
    // Folds the write-ahead log into the file and closes it.
    static void Close();
    // Folds the write-ahead log into the file; the main loop calls it on pause and quit, where a
    // stall of a few milliseconds does not show.
    static void Checkpoint();
    // The file in use; empty for a store in memory.
    static const std::string& Path();

    // A key holding a value of another type reads as the default (a float reads an integer).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");

    static void SetInt(std::string_view key, int value);
    // A value that is not finite is refused (logged; the key keeps its value).
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // One JSON object of every key and its value, keys sorted: numbers as numbers, text as text.
    static std::string DumpJson();
};

} // namespace engine

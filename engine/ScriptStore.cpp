/*
 * Runs one script line against the game's store: the first word picks the branch, arguments are
 * checked before the store is touched, and a successful write is rebuilt as a line that replays
 * it.
 */
#include "engine/ScriptStore.h"

#include "engine/ScriptText.h"
#include "engine/Store.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace engine {
bool RunStoreCommand(const std::string& line, const std::vector<std::string>& w, std::string& error,
                     std::string& done) {
    const std::string& command = w[0];
    if (command == "store") {
        std::string out = "STORE " + Store::DumpJson() + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    if (command == "set-int") {
        std::int64_t value = 0;
        if (w.size() < 3) {
            error = "set-int needs KEY N";
            return true;
        }
        // Both checks are needed: "12x" parses as 12 without an error, but `end` then stops at the
        // x.
        auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), value);
        if (ec != std::errc() || end != w[2].data() + w[2].size()) {
            error = "\"" + w[2] + "\" is not a whole number";
            return true;
        }
        Store::SetLong(w[1], value);
        done = "set-int " + w[1] + " " + std::to_string(value);
        return true;
    }
    if (command == "set-string" || command == "set-string-json") {
        if (w.size() < 2) {
            error = command + " needs KEY TEXT";
            return true;
        }
        // Taken from the raw line, since splitting into words loses runs of blanks; `set-string
        // KEY` alone stores an empty text.
        std::optional<std::string> text = ScriptRestAfter(line, 2);
        if (command == "set-string-json" && !(text = UnquoteText(*text))) {
            error = "set-string-json needs KEY and a JSON string";
            return true;
        }
        Store::SetString(w[1], *text);
        // Both forms pass the plain name, as TextCommandLine adds -json when the text needs it.
        done = TextCommandLine("set-string", w[1], *text);
        return true;
    }
    if (command == "delete") {
        if (w.size() < 2) {
            error = "delete needs KEY";
            return true;
        }
        Store::DeleteKey(w[1]);
        done = "delete " + w[1];
        return true;
    }
    // Not a store command: `error` and `done` stay as they came in.
    return false;
}

} // namespace engine

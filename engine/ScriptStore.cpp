#include "engine/ScriptStore.h"

#include "engine/Store.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {
std::string textAfterTwoWords(const std::string& line) {
    size_t pos = 0;
    for (int i = 0; i < 2; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}
} // namespace

bool RunStoreCommand(const std::string& line, const std::vector<std::string>& w, std::string& error) {
    const std::string& command = w[0];
    if (command == "store") {
        std::string out = "STORE " + Store::DumpJson() + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    if (command == "set-int") {
        int value = 0;
        if (w.size() < 3) {
            error = "set-int needs KEY N";
            return true;
        }
        auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), value);
        if (ec != std::errc() || end != w[2].data() + w[2].size()) {
            error = "\"" + w[2] + "\" is not a whole number";
            return true;
        }
        Store::SetInt(w[1], value);
        return true;
    }
    if (command == "set-string") {
        if (w.size() < 2) {
            error = "set-string needs KEY TEXT";
            return true;
        }
        Store::SetString(w[1], textAfterTwoWords(line));
        return true;
    }
    if (command == "delete") {
        if (w.size() < 2) {
            error = "delete needs KEY";
            return true;
        }
        Store::DeleteKey(w[1]);
        return true;
    }
    return false;
}

} // namespace engine

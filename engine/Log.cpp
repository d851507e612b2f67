/*
 * Writes each line to standard output, then hands it to the registered listeners in the order of
 * their ids.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
std::map<int, LogListener>& listeners() {
    static std::map<int, LogListener> all;
    return all;
}
// Only counts up, so a removed listener's id does not come back to name another.
int nextListenerId = 1;
} // namespace

void Log(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (listeners().empty()) return;
    std::string text(line);
    for (auto& [id, listener] : listeners())
        listener(text);
}

int AddLogListener(LogListener listener) {
    int id = nextListenerId++;
    listeners().emplace(id, std::move(listener));
    return id;
}

void RemoveLogListener(int id) {
    listeners().erase(id);
}

} // namespace engine

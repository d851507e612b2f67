#pragma once
#include <string>
#include <vector>

namespace engine {

// The runner's store commands: store, set-int, set-string (and set-string-json), delete. True when
// `words` is one of them: then `error` says what went wrong, if anything, and `done` is the line
// that repeats a write as a recording writes it (empty for one that writes nothing).
bool RunStoreCommand(const std::string& line, const std::vector<std::string>& words, std::string& error,
                     std::string& done);

} // namespace engine

#pragma once
#include <string>
#include <vector>

namespace engine {

// The runner's store commands: store, set-int, set-string, delete. True when `words` is one of
// them (then `error` says what went wrong, if anything).
bool RunStoreCommand(const std::string& line, const std::vector<std::string>& words, std::string& error);

} // namespace engine

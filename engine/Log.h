#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The game's log: every line goes to standard output as it is written (the headless runner
// and golden scenarios read it there) and to any listener, such as the runner's expect-log.
void Log(std::string_view line);

using LogListener = std::function<void(const std::string&)>;
// Returns an id for RemoveLogListener.
int AddLogListener(LogListener listener);
void RemoveLogListener(int id);

} // namespace engine

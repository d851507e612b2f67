#pragma once
#include <string_view>

namespace rules {

// Where the rules' warnings go: the game sends them to its log; without a sink (the server, a
// replay check) they are dropped.
using LogSink = void (*)(std::string_view line);
void SetLogSink(LogSink sink);
void Log(std::string_view line);

} // namespace rules

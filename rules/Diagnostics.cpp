/*
 * Hands log lines to one process-wide sink, loaded once per call so a concurrent change cannot
 * null it between test and use.
 */
#include "rules/Diagnostics.h"

#include <atomic>

namespace rules {

namespace {
std::atomic<LogSink> sink{nullptr};
}

void SetLogSink(LogSink newSink) {
    sink.store(newSink);
}

void Log(std::string_view line) {
    if (LogSink current = sink.load()) current(line);
}

} // namespace rules

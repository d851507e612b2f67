#pragma once

#include <cstdint>

namespace server {

// A session ends after 90 days without use; each use moves the end (at most one write a day).
// An account keeps its 20 most recently used sessions: signing in on a 21st device ends the oldest.
struct SessionRules {
    static constexpr std::int64_t lifetimeSeconds = 90LL * 24 * 3600;
    static constexpr std::int64_t touchSeconds = 24 * 3600;
    static constexpr std::int64_t perAccount = 20;
};

} // namespace server

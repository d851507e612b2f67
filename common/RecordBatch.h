#pragma once

#include <cstddef>

namespace common {

// The most game records one submission may carry: the server refuses a larger batch whole, so the
// game sends its queue in batches of at most this many.
inline constexpr std::size_t kMaxRecordsPerBatch = 500;

} // namespace common

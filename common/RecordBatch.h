#pragma once

#include <cstddef>

namespace common {

// The most game records one submission may carry: the server refuses a larger batch whole, so the
// game sends its queue in batches of at most this many.
inline constexpr std::size_t kMaxRecordsPerBatch = 500;
// The most record text one submission carries: records with replays (a few kilobytes each) leave
// in batches that stay well inside the server's 1 MiB request body once form-encoded.
inline constexpr std::size_t kMaxBatchTextBytes = 512 * 1024;

} // namespace common

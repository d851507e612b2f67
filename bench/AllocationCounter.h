#pragma once

namespace bench {
// Calls of the global operator new since the program started (every benchmark can diff it).
long AllocationCount();
} // namespace bench

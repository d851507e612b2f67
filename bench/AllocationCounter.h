#pragma once
#include <cstddef>

namespace bench {

// Heap blocks this process has asked the C allocator for so far. Every operator new ends in
// malloc, so this counts C++ allocations whichever benchmark replaces operator new.
std::size_t AllocationCount();

} // namespace bench

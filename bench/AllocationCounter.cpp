#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

// glibc's own entry points: the replacements below count and forward to them, so every block
// still comes from, and goes back to, the one glibc heap (free stays glibc's).
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

namespace {
std::atomic<std::size_t> blocks{0};
}

extern "C" void* malloc(std::size_t size) {
    blocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
    blocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, std::size_t size) {
    blocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

std::size_t bench::AllocationCount() {
    return blocks.load(std::memory_order_relaxed);
}

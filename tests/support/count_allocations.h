#pragma once
// Counts every operator new of the test program that includes this header (exactly one
// source file of a program may): `allocations` goes up by one per allocation, and
// `threadAllocations` by one per allocation of the thread reading it. A test of work done on
// its own thread counts the latter: threads an earlier test of the same process left running
// (a launch's bus connection) allocate as they please.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> allocations{0};
inline thread_local std::atomic<long> threadAllocations{0};

// The replacements stay out of line: inlined into a caller, gcc pairs malloc() and
// free() with the operators and warns of a mismatch (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    threadAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    threadAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// Counts the bytes held through operator new while a measure runs, so that a test can bound what
// a piece of work allocates. It replaces the global operator new and delete: include it in one
// source file of a test program only.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace test_support::new_peak {

inline std::atomic<bool> measuring{false};
inline std::atomic<std::int64_t> held{0};
inline std::atomic<std::int64_t> peak{0};

inline void count(std::int64_t bytes) {
    if (!measuring.load(std::memory_order_relaxed)) return;
    const auto now = held.fetch_add(bytes) + bytes;
    auto seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

}  // namespace test_support::new_peak

namespace test_support {

// The peak of the bytes `work` held above what it began with.
template <class F>
std::int64_t peak_of(F&& work) {
    using namespace new_peak;
    held = 0;
    peak = 0;
    measuring = true;
    work();
    measuring = false;
    return peak.load();
}

}  // namespace test_support

void* operator new(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    test_support::new_peak::count(static_cast<std::int64_t>(malloc_usable_size(p)));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    test_support::new_peak::count(-static_cast<std::int64_t>(malloc_usable_size(p)));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

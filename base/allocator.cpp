#include "base/allocator.hpp"

#include <malloc.h>
#include <sched.h>

#include <algorithm>

namespace base {

void keep_freed_memory() {
    // The largest threshold the C library accepts (32 MB on 64-bit): blocks up to it come from the
    // heap and are reused; the heap's top is given back only beyond 1 GB.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
}

void share_arenas_among_processors() {
    // No more threads than processors allocate at one moment: an arena each of those keeps a
    // render's threads from waiting on each other's locks, while the dozens of idle threads share
    // them instead of keeping an arena of freed memory each.
    cpu_set_t processors;
    CPU_ZERO(&processors);
    const int count = sched_getaffinity(0, sizeof processors, &processors) == 0 ? CPU_COUNT(&processors) : 2;
    mallopt(M_ARENA_MAX, std::max(count, 2));
}

void give_back_freed_memory() { malloc_trim(0); }

}  // namespace base

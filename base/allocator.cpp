#include "base/allocator.hpp"

#include <malloc.h>

namespace base {

void keep_freed_memory() {
    // The largest threshold the C library accepts (32 MB on 64-bit): blocks up to it come from the
    // heap and are reused; the heap's top is given back only beyond 1 GB.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
}

void share_few_arenas() {
    // What one thread freed is there for the others, instead of each of dozens of threads keeping
    // an arena of its own (about 25 MiB of a start's memory).
    mallopt(M_ARENA_MAX, 2);
}

void give_back_freed_memory() { malloc_trim(0); }

}  // namespace base

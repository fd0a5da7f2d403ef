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

}  // namespace base

#include "base/allocator.hpp"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace base {

void keep_freed_memory() {
    // The largest threshold the C library accepts (32 MB on 64-bit): blocks up to it come from the
    // heap and are reused; the heap's top is given back only beyond 1 GB.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
}

void prefer_huge_pages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace base

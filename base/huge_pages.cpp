#include "base/huge_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace base {

void advise_huge_pages(const void* data, std::size_t bytes) {
    constexpr std::uintptr_t huge = 2u << 20;
    if (!data || bytes < 2 * huge) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + huge - 1) / huge * huge;
    const std::uintptr_t end = (start + bytes) / huge * huge;
    // Only advice: where the kernel can't follow it, the buffer keeps its small pages.
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace base

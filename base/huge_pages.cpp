/*
 * Allocates large buffers aligned to 2 MiB and advises the kernel on the pages of existing ones.
 * Small requests go to malloc or calloc, larger ones to posix_memalign, so free releases a block
 * from either allocator.
 */
#include "base/huge_pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace base {
namespace {

constexpr std::size_t huge = std::size_t(2) << 20;

}  // namespace

void advise_huge_pages(const void* data, std::size_t bytes) {
    if (!data || bytes < 2 * huge) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Rounds inwards to whole huge pages: 4 MiB starting at 1 MiB gives the range from 2 to 4 MiB.
    const std::uintptr_t begin = (start + huge - 1) / huge * huge;
    const std::uintptr_t end = (start + bytes) / huge * huge;
    // Only advice: where the kernel can't follow it, the buffer keeps its small pages.
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void release_pages(void* data, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (!data) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Inwards here too, because MADV_DONTNEED discards contents: a page shared with neighbouring
    // data must stay out.
    const std::uintptr_t begin = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void* allocate_on_huge_pages(std::size_t bytes) {
    if (bytes < huge / 2) return std::malloc(bytes == 0 ? 1 : bytes);
    // Keeps the rounding below from wrapping to a small size.
    if (bytes > SIZE_MAX - huge) return nullptr;
    const std::size_t rounded = (bytes + huge - 1) / huge * huge;
    void* block = nullptr;
    if (posix_memalign(&block, huge, rounded) != 0) return nullptr;
    (void)madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void* allocate_zeroed_on_huge_pages(std::size_t bytes) {
    if (bytes < huge / 2) return std::calloc(bytes == 0 ? 1 : bytes, 1);
    void* block = allocate_on_huge_pages(bytes);
    // posix_memalign doesn't clear memory. Only the requested bytes are zeroed, not the rounded-up
    // rest.
    if (block) std::memset(block, 0, bytes);
    return block;
}

}  // namespace base

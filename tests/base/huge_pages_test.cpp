/*
 * Checks the alignment, zeroing and failure of two allocators meant for large blocks. The caller
 * owns each block and gives it back with std::free.
 */
#include "base/huge_pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace huge_pages_test {

constexpr std::size_t MB = std::size_t(1) << 20;

TEST(HugePages, BlocksFrom1MbStartOnA2MbBoundary) {
    // MB - 1 is the largest size here without a promised alignment. Even 0 bytes must give a block
    // that isn't null.
    for (const std::size_t bytes : {std::size_t(0), std::size_t(100), MB - 1, MB, 3 * MB + 5, 9 * MB}) {
        SCOPED_TRACE(bytes);
        void* block = base::allocate_on_huge_pages(bytes);
        ASSERT_NE(block, nullptr);
        if (bytes >= MB) { EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (2 * MB), 0u); }
        std::memset(block, 0x5A, bytes);
        std::free(block);
    }
}

TEST(HugePages, ZeroedBlocksAreZeroEvenWhereAFreedBlockLay) {
    for (const std::size_t bytes : {std::size_t(64), MB / 4, 5 * MB + 3}) {
        SCOPED_TRACE(bytes);
        // Dirty memory of the same size, freed: the allocator may hand it back.
        void* dirty = base::allocate_on_huge_pages(bytes);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xFF, bytes);
        std::free(dirty);
        auto* block = static_cast<unsigned char*>(base::allocate_zeroed_on_huge_pages(bytes));
        ASSERT_NE(block, nullptr);
        // Each byte is looked at, since memory reused from the dirty block would still hold 0xFF.
        EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char b) { return b == 0; }));
        std::free(block);
    }
}

TEST(HugePages, AnImpossibleSizeIsRefused) {
    // Rounding this size up to a multiple of 2 MiB would wrap round to 0, so the request must fail
    // instead of yielding a tiny block.
    EXPECT_EQ(base::allocate_on_huge_pages(SIZE_MAX - 1), nullptr);
    EXPECT_EQ(base::allocate_zeroed_on_huge_pages(SIZE_MAX / 2), nullptr);
}

}  // namespace huge_pages_test

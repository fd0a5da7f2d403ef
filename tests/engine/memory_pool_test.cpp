// The device memory pool giving back what it keeps for reuse: empty blocks to the driver, and on
// a CPU device the pages of free ranges to the system, with the live ranges left as they were.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "engine/gpu/memory_pool.hpp"
#include "engine/gpu/state.hpp"
#include "engine/gpu_fixture.hpp"

namespace irisel::testing {
namespace memory_pool_test {

using gpu::detail::MemoryPool;
using gpu::detail::PoolAllocation;

class MemoryPoolTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // Where device memory is host memory, as on the software device.
        ASSERT_EQ(shared_gpu().handles.adapter.info().device_type, gpu::DeviceType::cpu);
        const auto& state = *device().state();
        pool.emplace(state.device, state.memory_properties, true);
        const auto type = state.memory_type(~0u, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, 0);
        ASSERT_TRUE(type);
        host_type = *type;
    }
    void TearDown() override {
        pool.reset();
        GpuTest::TearDown();
    }
    PoolAllocation allocate(std::uint64_t bytes) {
        VkResult error = VK_SUCCESS;
        auto made = pool->allocate(VkMemoryRequirements{bytes, 256, ~0u}, host_type, true, error);
        EXPECT_TRUE(made && made->host) << error;
        return made ? *made : PoolAllocation{};
    }
    // Resident pages among the whole pages inside the range.
    static std::size_t resident_pages(const std::byte* data, std::uint64_t bytes) {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
        const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
        std::vector<unsigned char> flags((end - begin) / page);
        EXPECT_EQ(mincore(reinterpret_cast<void*>(begin), end - begin, flags.data()), 0);
        std::size_t count = 0;
        for (unsigned char f : flags) count += f & 1;
        return count;
    }

    std::optional<MemoryPool> pool;
    std::uint32_t host_type = 0;
};

TEST_F(MemoryPoolTest, AnEmptyBlockKeptForReuseGoesBackAtOnce) {
    const PoolAllocation range = allocate(8ull << 20);
    std::memset(range.host, 1, range.size);
    pool->free(range);
    // Kept for the next resource until it has been idle long enough.
    EXPECT_EQ(pool->allocated_bytes(), MemoryPool::kBlockSize);
    pool->release_unused();
    EXPECT_EQ(pool->allocated_bytes(), 0u);
    // The next resource gets a block again.
    const PoolAllocation again = allocate(1ull << 20);
    EXPECT_EQ(pool->allocated_bytes(), MemoryPool::kBlockSize);
    pool->free(again);
}

TEST_F(MemoryPoolTest, FreeRangesOfABlockInUseGiveBackTheirPagesLiveOnesKeepTheirBytes) {
    const PoolAllocation kept = allocate(1ull << 20);
    const PoolAllocation freed = allocate(16ull << 20);
    ASSERT_EQ(kept.block, freed.block);
    std::memset(kept.host, 0x5a, kept.size);
    std::memset(freed.host, 0x33, freed.size);
    const std::byte* freed_host = freed.host;
    pool->free(freed);
    ASSERT_GT(resident_pages(freed_host, freed.size), 0u);

    pool->release_unused();
    EXPECT_EQ(pool->allocated_bytes(), MemoryPool::kBlockSize);
    EXPECT_EQ(resident_pages(freed_host, freed.size), 0u);
    std::size_t changed = 0;
    for (std::uint64_t i = 0; i < kept.size; ++i) changed += kept.host[i] != std::byte{0x5a};
    EXPECT_EQ(changed, 0u);
    // The range serves the next resource as before.
    const PoolAllocation next = allocate(16ull << 20);
    EXPECT_EQ(next.block, kept.block);
    std::memset(next.host, 0x11, next.size);
    pool->free(next);
    pool->free(kept);
}

// Through the device: a buffer too large for a shared block has a block of its own, which stays
// after the buffer is gone until the device is asked to give back what it keeps.
TEST_F(MemoryPoolTest, TheDeviceGivesBackABlockItKeptAfterItsBuffer) {
    const std::uint64_t before = device().allocated_memory();
    const std::uint64_t bytes = MemoryPool::kBlockSize + (64ull << 20);
    {
        auto buffer = device().create_buffer({"large_buffer", bytes, gpu::BufferUsage::storage | gpu::BufferUsage::copy_dst});
        device().poll(true);
        EXPECT_GE(device().allocated_memory(), before + bytes);
    }
    device().poll(true);
    EXPECT_GE(device().allocated_memory(), before + bytes);
    device().release_unused_memory();
    EXPECT_LE(device().allocated_memory(), before);
}

}  // namespace memory_pool_test
}  // namespace irisel::testing

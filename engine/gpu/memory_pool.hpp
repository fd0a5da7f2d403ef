#pragma once
// Device memory for buffers and textures, sub-allocated from a few large blocks that stay with the
// device. Where device memory is host memory (a CPU device) every fresh allocation is paid again
// in page faults on first touch, so released ranges go back to their block for the next resource
// instead of to the driver, and the blocks are backed by huge pages.
#include <vulkan/vulkan.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace irisel::gpu::detail {

struct PoolAllocation {
    VkDeviceMemory memory = VK_NULL_HANDLE;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::byte* host = nullptr;  // the block's persistent mapping at `offset`, when host-visible
    void* block = nullptr;
    explicit operator bool() const { return memory != VK_NULL_HANDLE; }
};

class MemoryPool {
public:
    // Blocks are this big unless one resource needs more.
    static constexpr std::uint64_t kBlockSize = 256ull << 20;
    // Empty blocks kept for reuse, and how long an empty block is kept at most.
    static constexpr std::uint64_t kIdleBudget = 512ull << 20;
    static constexpr std::chrono::seconds kIdleTime{30};

    MemoryPool(VkDevice device, const VkPhysicalDeviceMemoryProperties& properties, bool host_memory);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Linear resources (buffers) and images never share a block, so no granularity rule applies.
    std::optional<PoolAllocation> allocate(const VkMemoryRequirements& requirements, std::uint32_t type, bool linear,
                                           VkResult& error);
    void free(const PoolAllocation& allocation);
    // Empty blocks beyond the budget or idle too long go back to the driver.
    void trim();
    // For when the device's user has nothing to do for a while: the empty blocks go back to the
    // driver now, and where device memory is host memory the pages of the other blocks' free
    // ranges go back to the system too. The next resources pay the first touch again.
    void release_unused();
    void clear();
    // Bytes of device memory the pool holds, in use or not.
    std::uint64_t allocated_bytes() const;

private:
    struct Block {
        VkDeviceMemory memory = VK_NULL_HANDLE;
        std::uint64_t size = 0;
        std::uint32_t type = 0;
        bool linear = false;
        std::byte* host = nullptr;
        std::map<std::uint64_t, std::uint64_t> free;  // offset → size, coalesced
        std::uint64_t used = 0;
        std::chrono::steady_clock::time_point empty_since;
    };
    std::optional<std::uint64_t> take(Block& block, std::uint64_t size, std::uint64_t alignment);
    Block* make_block(std::uint64_t size, std::uint32_t type, bool linear, VkResult& error);
    void destroy(Block& block);
    void trim_locked();

    VkDevice device_;
    VkPhysicalDeviceMemoryProperties properties_;
    bool host_memory_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace irisel::gpu::detail

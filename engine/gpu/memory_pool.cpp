/*
 * Hands out ranges of large Vulkan allocations and takes them back, keeping a map of free ranges
 * per block. allocate() picks a block and take() cuts the range; free() merges it back and trims
 * once a block becomes empty. The helpers take, make_block, destroy and trim_locked expect mutex_
 * to be held already. destroy() leaves a null memory handle behind, by which its callers then
 * erase the block from the list.
 */
#include "engine/gpu/memory_pool.hpp"

#include "base/huge_pages.hpp"

#include <algorithm>

namespace irisel::gpu::detail {
namespace {

constexpr std::uint64_t kHugePage = 2ull << 20;
// Every range starts at least this aligned: enough for binding offsets and non-coherent flushes.
constexpr std::uint64_t kMinAlignment = 256;

// Works for any non-zero alignment, not just powers of two: 300 at 256 gives 512, and 512 stays
// 512.
std::uint64_t align_up(std::uint64_t v, std::uint64_t a) { return (v + a - 1) / a * a; }

}  // namespace

MemoryPool::MemoryPool(VkDevice device, const VkPhysicalDeviceMemoryProperties& properties, bool host_memory)
    : device_(device), properties_(properties), host_memory_(host_memory) {}

// Frees device memory, so the VkDevice must still exist when the pool goes.
MemoryPool::~MemoryPool() { clear(); }

// First fit by offset. With a free range of 1024 at 256, a request of 256 aligned to 512 starts at
// 512 and leaves two ranges: 256 at 256, and 512 at 768. Returns nothing if no single range is
// long enough.
std::optional<std::uint64_t> MemoryPool::take(Block& block, std::uint64_t size, std::uint64_t alignment) {
    for (auto it = block.free.begin(); it != block.free.end(); ++it) {
        const std::uint64_t start = align_up(it->first, alignment);
        const std::uint64_t end = it->first + it->second;
        if (start + size > end) continue;
        // Copied out because the erase below invalidates the iterator.
        const std::uint64_t range_start = it->first;
        block.free.erase(it);
        if (start > range_start) block.free.emplace(range_start, start - range_start);
        if (end > start + size) block.free.emplace(start + size, end - (start + size));
        // Counts the range alone; padding skipped for alignment went back into the map as free
        // space.
        block.used += size;
        return start;
    }
    return std::nullopt;
}

MemoryPool::Block* MemoryPool::make_block(std::uint64_t size, std::uint32_t type, bool linear, VkResult& error) {
    auto block = std::make_unique<Block>();
    block->size = size;
    block->type = type;
    block->linear = linear;
    VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocate.allocationSize = size;
    allocate.memoryTypeIndex = type;
    error = vkAllocateMemory(device_, &allocate, nullptr, &block->memory);
    if (error != VK_SUCCESS) return nullptr;
    if (properties_.memoryTypes[type].propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) {
        void* pointer = nullptr;
        // Mapped once for the block's whole life, since Vulkan doesn't allow mapping the same
        // memory twice at a time. A failed mapping doesn't fail the block; its allocations then
        // carry a null host pointer.
        if (vkMapMemory(device_, block->memory, 0, VK_WHOLE_SIZE, 0, &pointer) == VK_SUCCESS) {
            block->host = static_cast<std::byte*>(pointer);
            if (host_memory_) base::advise_huge_pages(block->host, size);
        }
    }
    block->free.emplace(0, size);
    blocks_.push_back(std::move(block));
    // The pointer survives growth of the vector, which moves the unique_ptrs and not the blocks.
    // Allocations rely on this, as they keep it until they are freed.
    return blocks_.back().get();
}

std::optional<PoolAllocation> MemoryPool::allocate(const VkMemoryRequirements& requirements, std::uint32_t type,
                                                   bool linear, VkResult& error) {
    error = VK_SUCCESS;
    const std::uint64_t alignment = std::max<std::uint64_t>(requirements.alignment, kMinAlignment);
    // Sizes become multiples of 256: 1000 turns into 1024, and 0 into 256, so that no range is
    // empty.
    const std::uint64_t size = align_up(std::max<std::uint64_t>(requirements.size, 1), kMinAlignment);
    std::scoped_lock lock(mutex_);
    Block* chosen = nullptr;
    std::uint64_t offset = 0;
    std::vector<Block*> candidates;
    for (auto& b : blocks_)
        if (b->type == type && b->linear == linear && b->size - b->used >= size) candidates.push_back(b.get());
    // Blocks in use first, then the smallest empty one that fits.
    const auto key = [](const Block* b) { return std::pair{b->used == 0, b->used == 0 ? b->size : 0}; };
    // Filling blocks already in use lets the empty ones stay empty, and so be trimmed. The
    // candidates were chosen by total free bytes, which may be scattered, so take() can still
    // refuse one.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Block* a, const Block* b) { return key(a) < key(b); });
    for (Block* b : candidates) {
        if (auto at = take(*b, size, alignment)) {
            chosen = b;
            offset = *at;
            break;
        }
    }
    if (!chosen) {
        // A small request gets a 256 MiB block; one of 301 MiB gets its own of 302 MiB, rounded up
        // to whole huge pages.
        chosen = make_block(std::max(kBlockSize, align_up(size, kHugePage)), type, linear, error);
        if (!chosen) {
            // Out of memory: give the empty blocks back and try once more at the exact size.
            for (auto& b : blocks_)
                if (b->used == 0) destroy(*b);
            std::erase_if(blocks_, [](const auto& b) { return b->memory == VK_NULL_HANDLE; });
            chosen = make_block(align_up(size, kHugePage), type, linear, error);
            if (!chosen) return std::nullopt;
        }
        // Cannot come back empty: a new block is one free range from offset 0, which suits any
        // alignment, and is at least as big as the request.
        offset = *take(*chosen, size, alignment);
    }
    return PoolAllocation{chosen->memory, offset, size, chosen->host ? chosen->host + offset : nullptr, chosen};
}

void MemoryPool::free(const PoolAllocation& allocation) {
    if (!allocation) return;
    std::scoped_lock lock(mutex_);
    auto* block = static_cast<Block*>(allocation.block);
    // An offset already in the map is left alone, so `used` isn't lowered again for it.
    auto [it, inserted] = block->free.emplace(allocation.offset, allocation.size);
    if (!inserted) return;
    // Merge with the free neighbours on both sides.
    if (auto next = std::next(it); next != block->free.end() && it->first + it->second == next->first) {
        it->second += next->second;
        block->free.erase(next);
    }
    // Done after the right side, so that one freed range can join both: with 0..256 and 512..768
    // free, returning 256..512 gives 256..768 and then 0..768.
    if (it != block->free.begin()) {
        auto previous = std::prev(it);
        if (previous->first + previous->second == it->first) {
            previous->second += it->second;
            block->free.erase(it);
        }
    }
    block->used -= allocation.size;
    if (block->used == 0) {
        // Stamped before trimming, which sorts and judges by this time. The trim may destroy this
        // very block if it exceeds the budget, so it must not be touched afterwards.
        block->empty_since = std::chrono::steady_clock::now();
        trim_locked();
    }
}

void MemoryPool::destroy(Block& block) {
    if (block.host) vkUnmapMemory(device_, block.memory);
    if (block.memory) vkFreeMemory(device_, block.memory, nullptr);
    block.memory = VK_NULL_HANDLE;
    block.host = nullptr;
}

void MemoryPool::trim_locked() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<Block*> empty;
    for (auto& b : blocks_)
        if (b->used == 0) empty.push_back(b.get());
    // The most recently emptied stay; the oldest go first once over the budget.
    std::sort(empty.begin(), empty.end(), [](const Block* a, const Block* b) { return a->empty_since > b->empty_since; });
    std::uint64_t kept = 0;
    for (Block* b : empty) {
        // With three empty 256 MiB blocks, the two emptied last fill the 512 MiB budget and the
        // third goes. A block idle for over 30 seconds goes even when there is room.
        if (kept + b->size <= kIdleBudget && now - b->empty_since <= kIdleTime) kept += b->size;
        else destroy(*b);
    }
    std::erase_if(blocks_, [](const auto& b) { return b->memory == VK_NULL_HANDLE; });
}

// Idle time is judged only when this or free() runs; the pool has no timer of its own.
void MemoryPool::trim() {
    std::scoped_lock lock(mutex_);
    trim_locked();
}

void MemoryPool::release_unused() {
    std::scoped_lock lock(mutex_);
    for (auto& b : blocks_) {
        if (b->used == 0) {
            destroy(*b);
            continue;
        }
        // Without host memory or a mapping there are no host pages to give back.
        if (!host_memory_ || !b->host) continue;
        for (const auto& [offset, size] : b->free) base::release_pages(b->host + offset, size);
    }
    std::erase_if(blocks_, [](const auto& b) { return b->memory == VK_NULL_HANDLE; });
}

// Destroys blocks still in use too, so outstanding allocations must not be used or freed
// afterwards.
void MemoryPool::clear() {
    std::scoped_lock lock(mutex_);
    for (auto& b : blocks_) destroy(*b);
    blocks_.clear();
}

std::uint64_t MemoryPool::allocated_bytes() const {
    std::scoped_lock lock(mutex_);
    std::uint64_t total = 0;
    for (const auto& b : blocks_) total += b->size;
    return total;
}

}  // namespace irisel::gpu::detail

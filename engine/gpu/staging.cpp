/*
 * Hands out slices of persistently mapped upload buffers and reuses the buffers once the GPU has
 * finished with them. A block moves from active to retired when its submission gets a serial, then
 * to the free list, or is destroyed, when that serial completes. Allocation tries active blocks,
 * then the tail of retired ones, then idle ones, and creates a block last. The belt takes no lock
 * itself, so callers must serialise their calls.
 */
#include <algorithm>

#include "engine/gpu/state.hpp"

namespace irisel::gpu::detail {
namespace {

constexpr std::uint64_t kBlockSize = 4ull << 20;
constexpr std::uint64_t kAlignment = 256;

}  // namespace

StagingBelt::~StagingBelt() { clear(); }

std::optional<StagingBlock> StagingBelt::make_block(std::uint64_t size) {
    StagingBlock block;
    block.size = size;
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    info.size = size;
    info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (vkCreateBuffer(device_.device, &info, nullptr, &block.buffer) != VK_SUCCESS) return std::nullopt;
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device_.device, block.buffer, &requirements);
    // Coherent memory makes host writes visible to the device without explicit flushes.
    auto type = device_.memory_type(requirements.memoryTypeBits,
                                    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, 0);
    VkResult result = VK_SUCCESS;
    std::optional<PoolAllocation> memory;
    if (type) memory = device_.pool->allocate(requirements, *type, true, result);
    // Stored before the checks below, so that destroy_block also frees the memory when mapping or
    // binding failed.
    if (memory) block.memory = *memory;
    if (!memory || !memory->host ||
        vkBindBufferMemory(device_.device, block.buffer, memory->memory, memory->offset) != VK_SUCCESS) {
        destroy_block(block);
        return std::nullopt;
    }
    block.host = memory->host;
    return block;
}

// Copes with a half-built block, and resetting it makes a second call harmless. The buffer goes
// before the memory it is bound to.
void StagingBelt::destroy_block(StagingBlock& block) {
    if (block.buffer) vkDestroyBuffer(device_.device, block.buffer, nullptr);
    if (block.memory) device_.pool->free(block.memory);
    block = {};
}

std::optional<StagingSlice> StagingBelt::allocate(std::uint64_t size) {
    // A request for zero bytes still gets a slice that lies inside its block.
    size = std::max<std::uint64_t>(size, 4);
    for (auto& b : active_) {
        // Rounds up to the next multiple of kAlignment: with 1000 bytes used, the slice starts at
        // 1024.
        std::uint64_t offset = (b.used + kAlignment - 1) / kAlignment * kAlignment;
        if (offset + size <= b.size) {
            b.used = offset + size;
            return StagingSlice{b.buffer, offset, b.host + offset};
        }
    }
    // The room after what a submitted block's work still reads: the GPU never reads past `used`,
    // so writes that each go with a submission of their own (a RAW's blocks) fill one block after
    // another instead of touching the first pages of a fresh block each. The block goes with the
    // next submission again, and is recycled once that one is done.
    for (auto it = retired_.begin(); it != retired_.end(); ++it) {
        std::uint64_t offset = (it->used + kAlignment - 1) / kAlignment * kAlignment;
        if (offset + size > it->size) continue;
        StagingBlock block = *it;
        // Leaving the retired list keeps recycle from resetting the block at its old serial while
        // new data waits in it.
        retired_.erase(it);
        block.used = offset + size;
        active_.push_back(block);
        return StagingSlice{block.buffer, offset, block.host + offset};
    }
    // The smallest idle block that fits, else a new one.
    auto best = free_.end();
    // Best fit: with idle blocks of 4, 8 and 16 MiB, a 5 MiB request takes the 8 MiB one and
    // leaves the largest for bigger writes.
    for (auto it = free_.begin(); it != free_.end(); ++it)
        if (it->size >= size && (best == free_.end() || it->size < best->size)) best = it;
    StagingBlock block;
    if (best != free_.end()) {
        block = *best;
        free_bytes_ -= block.size;
        free_.erase(best);
    } else {
        // Sizes above kBlockSize round up to 64 KiB: 5,000,000 bytes give a block of 5,046,272.
        auto made = make_block(std::max(kBlockSize, (size + 0xFFFF) & ~std::uint64_t{0xFFFF}));
        if (!made) return std::nullopt;
        block = *made;
    }
    block.used = size;
    active_.push_back(block);
    return StagingSlice{block.buffer, 0, block.host};
}

// Serials must not decrease from call to call, because recycle stops at the first retired block
// that is not done. `used` is kept, so allocate can append after it.
void StagingBelt::retire(std::uint64_t serial) {
    for (auto& b : active_) {
        b.retire_serial = serial;
        retired_.push_back(b);
    }
    active_.clear();
}

void StagingBelt::recycle(std::uint64_t completed) {
    while (!retired_.empty() && retired_.front().retire_serial <= completed) {
        StagingBlock block = retired_.front();
        retired_.pop_front();
        block.used = 0;
        block.idle_since = std::chrono::steady_clock::now();
        // free_bytes_ is the sum of the sizes in free_. A block that would push it over the budget
        // is destroyed at once, so one larger than the whole budget is never kept.
        if (free_bytes_ + block.size <= kIdleHostMemoryBudget) {
            free_bytes_ += block.size;
            free_.push_back(block);
        } else {
            destroy_block(block);
        }
    }
    // Idle blocks go back to the system after a while.
    auto now = std::chrono::steady_clock::now();
    for (auto it = free_.begin(); it != free_.end();) {
        if (now - it->idle_since > kIdleHostMemoryTime) {
            free_bytes_ -= it->size;
            destroy_block(*it);
            it = free_.erase(it);
        } else {
            ++it;
        }
    }
}

void StagingBelt::release_idle() {
    for (auto& b : free_) destroy_block(b);
    free_.clear();
    free_bytes_ = 0;
}

// Destroys active and retired blocks too, without waiting, so the GPU must be done with them
// before this or the destructor runs.
void StagingBelt::clear() {
    for (auto& b : active_) destroy_block(b);
    for (auto& b : retired_) destroy_block(b);
    for (auto& b : free_) destroy_block(b);
    active_.clear();
    retired_.clear();
    free_.clear();
    free_bytes_ = 0;
}

}  // namespace irisel::gpu::detail

#pragma once
// Turns recorded commands into Vulkan commands at submission time, inserting the barriers,
// layout changes and lazy zero-clears that the resources' tracked state calls for. Recording at
// submission means the tracked state follows queue order exactly, across command buffers and
// queue writes. Images stay in the GENERAL layout after their first use: one layout serves
// sampling, storage and copies, so only memory dependencies are left to track.
#include <vector>

#include "engine/gpu/state.hpp"

namespace irisel::gpu::detail {

class Recorder {
public:
    Recorder(DeviceState& device, VkCommandBuffer cmd, std::uint64_t serial) : dev_(device), cmd_(cmd), serial_(serial) {}
    void record(const Command& command);
    // Makes GPU writes to mappable buffers visible to the host once the work is done.
    void finish();

private:
    struct Use {
        BufferState* buffer = nullptr;
        TextureState* texture = nullptr;
        VkPipelineStageFlags2 stage = 0;
        VkAccessFlags2 access = 0;
        bool write = false;
        bool full = false;  // the write covers every byte, so no clear is needed first
    };

    void add(std::vector<Use>& uses, Use use);
    void zero_gaps_on_host(BufferState& buffer, const BufferImageCopy& region, const TextureState& texture);
    void prepare(std::vector<Use>& uses);
    void hazard(SyncState& sync, const Use& use, VkImage image, VkBuffer buffer);
    void emit_barriers();
    void record_render_pass(const CmdRenderPass& pass);

    DeviceState& dev_;
    VkCommandBuffer cmd_;
    std::uint64_t serial_;
    std::vector<VkBufferMemoryBarrier2> buffer_barriers_;
    std::vector<VkImageMemoryBarrier2> image_barriers_;
    std::vector<BufferState*> written_mappable_;
};

}  // namespace irisel::gpu::detail

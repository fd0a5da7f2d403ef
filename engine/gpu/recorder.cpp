/*
 * Translates the engine's commands into Vulkan commands and works out the barriers between them.
 * For most commands, record lists the resources with add, then prepare zeroes what was never
 * written and has hazard compare each use with the resource's SyncState, and the barriers go out
 * before the command itself. That state lives in the buffers and textures and carries over from
 * one submission to the next, so commands must be recorded in the order they will run. finish
 * comes last and makes written map_read buffers visible to the host. Images stay in the GENERAL
 * layout after their first transition.
 */
#include "engine/gpu/recorder.hpp"

#include <algorithm>
#include <cstring>

#include "engine/gpu/formats.hpp"

namespace irisel::gpu::detail {
namespace {

// The access bits that count as writes. hazard masks a use with them, because read bits in a
// barrier's source access would make nothing available.
constexpr VkAccessFlags2 kWriteBits = VK_ACCESS_2_SHADER_STORAGE_WRITE_BIT | VK_ACCESS_2_TRANSFER_WRITE_BIT |
                                      VK_ACCESS_2_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_2_HOST_WRITE_BIT;

// For compute the visibility bits are ignored, as there is a single stage. Otherwise they choose
// among vertex and fragment, and both may be set.
VkPipelineStageFlags2 shader_stages(std::uint32_t visibility, bool compute) {
    if (compute) return VK_PIPELINE_STAGE_2_COMPUTE_SHADER_BIT;
    VkPipelineStageFlags2 stages = 0;
    if (visibility & ShaderStage::vertex) stages |= VK_PIPELINE_STAGE_2_VERTEX_SHADER_BIT;
    if (visibility & ShaderStage::fragment) stages |= VK_PIPELINE_STAGE_2_FRAGMENT_SHADER_BIT;
    return stages;
}

// True when the region starts at the origin and has the texture's full size. The answer becomes
// Use::full, which lets prepare skip the zero clear.
bool covers(const TextureState& t, const BufferImageCopy& r) {
    return r.origin.x == 0 && r.origin.y == 0 && r.origin.z == 0 && r.extent == t.desc.size;
}

// Converts a region to Vulkan's terms. In the engine's region, z and depth_or_array_layers mean
// depth for a 3D texture and layers otherwise; Vulkan keeps the two apart, so one of the pairs is
// set to 0 and 1.
VkBufferImageCopy vk_region(const BufferImageCopy& r, const TextureState& t) {
    VkBufferImageCopy region{};
    region.bufferOffset = r.buffer_offset;
    std::uint32_t texel = texel_size(t.desc.format);
    // Vulkan counts the row length in texels: 1024 bytes per row at 4 bytes per texel is 256. Zero
    // means tightly packed, used when there is no second row for the pitch to apply to.
    region.bufferRowLength = r.extent.height > 1 || r.extent.depth_or_array_layers > 1 ? r.bytes_per_row / texel : 0;
    region.bufferImageHeight = r.extent.depth_or_array_layers > 1 ? r.rows_per_image : 0;
    bool is_3d = t.desc.dimension == TextureDimension::d3;
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, r.mip_level, is_3d ? 0 : r.origin.z,
                               is_3d ? 1 : r.extent.depth_or_array_layers};
    region.imageOffset = {static_cast<std::int32_t>(r.origin.x), static_cast<std::int32_t>(r.origin.y),
                          static_cast<std::int32_t>(is_3d ? r.origin.z : 0)};
    region.imageExtent = {r.extent.width, r.extent.height, is_3d ? r.extent.depth_or_array_layers : 1};
    return region;
}

// Whether a texture-to-buffer copy writes every byte of the buffer.
bool fills_buffer(const BufferState& b, const BufferImageCopy& r, const TextureState& t) {
    std::uint64_t row = std::uint64_t{r.extent.width} * texel_size(t.desc.format);
    bool contiguous = (r.extent.height == 1 || r.bytes_per_row == row) &&
                      (r.extent.depth_or_array_layers == 1 || r.rows_per_image == r.extent.height);
    std::uint64_t bytes = row * r.extent.height * r.extent.depth_or_array_layers;
    return r.buffer_offset == 0 && contiguous && bytes >= b.size;
}

}  // namespace

// A read-back buffer that the GPU never touched gets its zeros from the host, and only where
// the copy leaves gaps (row padding): clearing it whole on the GPU first would write it twice.
void Recorder::zero_gaps_on_host(BufferState& b, const BufferImageCopy& r, const TextureState& t) {
    // The host may write here only if the memory is mapped and coherent and no submission has used
    // the buffer, since the GPU could otherwise be working on it. In the other cases the function
    // leaves the buffer alone and prepare clears it on the GPU.
    if (b.sync.initialized || !b.host || !b.host_coherent || b.sync.last_use_serial != 0) return;
    std::uint64_t row = std::uint64_t{r.extent.width} * texel_size(t.desc.format);
    // Counts rows from the first to the last one copied, including spare rows between layers. With
    // height 4, 6 rows per image and 2 layers: 6 * 1 + 4 = 10.
    std::uint64_t rows = std::uint64_t{r.rows_per_image} * (r.extent.depth_or_array_layers - 1) + r.extent.height;
    std::uint64_t end = r.buffer_offset + r.bytes_per_row * (rows - 1) + row;
    // A copy that runs past the buffer, or rows that overlap, would make the sizes below wrap, so
    // these are left to the clear in prepare.
    if (end > b.size || (rows > 1 && r.bytes_per_row < row)) return;
    std::memset(b.host, 0, r.buffer_offset);
    // Zeroes the padding after each row but the last; what follows the last row is handled by the
    // next memset, up to vk_size.
    for (std::uint64_t i = 0; i + 1 < rows; ++i)
        std::memset(b.host + r.buffer_offset + i * r.bytes_per_row + row, 0, r.bytes_per_row - row);
    std::memset(b.host + end, 0, b.vk_size - end);
    // Rows of the image's other layers that the copy skips get zeros as well.
    for (std::uint32_t z = 0; z + 1 < r.extent.depth_or_array_layers; ++z)
        for (std::uint64_t y = r.extent.height; y < r.rows_per_image; ++y)
            std::memset(b.host + r.buffer_offset + (z * std::uint64_t{r.rows_per_image} + y) * r.bytes_per_row, 0, row);
    // Tells prepare that the buffer needs no clear. This is why the function has to run before
    // prepare for the same copy.
    b.sync.initialized = true;
}

// Merges uses of one resource within a command, since no barrier can go between them. A buffer
// read through one group and written through another becomes one use with both accesses.
void Recorder::add(std::vector<Use>& uses, Use use) {
    for (auto& u : uses) {
        if ((use.buffer && u.buffer == use.buffer) || (use.texture && u.texture == use.texture)) {
            u.stage |= use.stage;
            u.access |= use.access;
            // A merged use counts as full only if both parts are full writes. Copying within one
            // buffer merges a read with a write, so a buffer never written before still gets its
            // zeros for the read.
            u.full = u.full && use.full && u.write && use.write;
            u.write = u.write || use.write;
            return;
        }
    }
    uses.push_back(use);
}

// Compares a use with what the resource went through before, queues a barrier if one is needed and
// updates the state. A write waits for the last write and for the reads since; a read waits for
// the last write alone, and reads don't wait for each other.
void Recorder::hazard(SyncState& s, const Use& use, VkImage image, VkBuffer buffer) {
    VkPipelineStageFlags2 src_stage = 0;
    VkAccessFlags2 src_access = 0;
    bool needed = false;
    if (use.write) {
        if (s.write_stage) {
            src_stage |= s.write_stage;
            src_access |= s.write_access;
            needed = true;
        }
        if (s.read_stages) {
            src_stage |= s.read_stages;  // an execution dependency is enough after reads
            needed = true;
        }
        // The write becomes the new starting point. Earlier reads can be forgotten, because
        // whatever waits for this write comes after them too.
        s.write_stage = use.stage;
        s.write_access = use.access & kWriteBits;
        s.read_stages = 0;
        s.read_access = 0;
    } else {
        // Skips the barrier if an earlier one already made the write visible to this stage and
        // access. After a transfer write, the first compute read gets a barrier and a second one
        // with the same access gets none.
        if (s.write_stage && ((s.read_stages & use.stage) != use.stage || (s.read_access & use.access) != use.access)) {
            src_stage = s.write_stage;
            src_access = s.write_access;
            needed = true;
        }
        s.read_stages |= use.stage;
        s.read_access |= use.access;
    }
    // Set before the early return below: a use without a barrier still keeps the resource busy
    // until this serial completes.
    s.last_use_serial = serial_;
    // An image's first use needs a layout change even when there is nothing to wait for.
    bool transition = image && !s.layout_ready;
    if (!needed && !transition) return;
    if (image) {
        VkImageMemoryBarrier2 b{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER_2};
        b.srcStageMask = src_stage ? src_stage : VK_PIPELINE_STAGE_2_NONE;
        b.srcAccessMask = src_access;
        b.dstStageMask = use.stage;
        b.dstAccessMask = use.access;
        // Coming from UNDEFINED lets the driver discard the contents, so this is done just once,
        // before the image holds anything worth keeping.
        b.oldLayout = transition ? VK_IMAGE_LAYOUT_UNDEFINED : VK_IMAGE_LAYOUT_GENERAL;
        b.newLayout = VK_IMAGE_LAYOUT_GENERAL;
        b.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        b.image = image;
        // State is kept for the resource as a whole, so the barrier covers all mip levels and
        // layers, even if the use touches one.
        b.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS};
        image_barriers_.push_back(b);
        s.layout_ready = true;
    } else {
        VkBufferMemoryBarrier2 b{VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER_2};
        b.srcStageMask = src_stage;
        b.srcAccessMask = src_access;
        b.dstStageMask = use.stage;
        b.dstAccessMask = use.access;
        b.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        b.buffer = buffer;
        b.offset = 0;
        b.size = VK_WHOLE_SIZE;
        buffer_barriers_.push_back(b);
    }
}

// Writes the queued barriers as a single command and empties the lists, so the next command starts
// without them. Nothing is recorded when both lists are empty.
void Recorder::emit_barriers() {
    if (buffer_barriers_.empty() && image_barriers_.empty()) return;
    VkDependencyInfo info{VK_STRUCTURE_TYPE_DEPENDENCY_INFO};
    info.bufferMemoryBarrierCount = static_cast<std::uint32_t>(buffer_barriers_.size());
    info.pBufferMemoryBarriers = buffer_barriers_.data();
    info.imageMemoryBarrierCount = static_cast<std::uint32_t>(image_barriers_.size());
    info.pImageMemoryBarriers = image_barriers_.data();
    vkCmdPipelineBarrier2(cmd_, &info);
    buffer_barriers_.clear();
    image_barriers_.clear();
}

// Must run before the Vulkan command that makes these uses. For a buffer never written and now
// read by a dispatch it records the fill, then a barrier from the transfer write to the compute
// read.
void Recorder::prepare(std::vector<Use>& uses) {
    // Resources never written get their zeros first, unless this use overwrites them whole.
    std::vector<Use> clears;
    for (auto& u : uses) {
        SyncState& s = u.buffer ? u.buffer->sync : u.texture->sync;
        if (s.initialized) continue;
        // Set at once for both outcomes: either the clear below or the full write itself gives the
        // resource defined contents.
        s.initialized = true;
        if (u.write && u.full) continue;
        Use clear{u.buffer, u.texture, VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT, true, true};
        // The clear is treated as a use of its own. It waits for earlier work and moves a new
        // image out of UNDEFINED, and the second loop then sees it as the last write.
        hazard(s, clear, u.texture ? u.texture->image : VK_NULL_HANDLE, u.buffer ? u.buffer->buffer : VK_NULL_HANDLE);
        clears.push_back(clear);
    }
    if (!clears.empty()) {
        // The barriers for the clears have to be out before the clears themselves; those for the
        // real uses follow after them.
        emit_barriers();
        for (auto& c : clears) {
            if (c.buffer) {
                vkCmdFillBuffer(cmd_, c.buffer->buffer, 0, VK_WHOLE_SIZE, 0);
                // The fill is a GPU write the host may read later, even if the command that caused
                // it just reads the buffer.
                if (c.buffer->usage & BufferUsage::map_read) written_mappable_.push_back(c.buffer);
            } else {
                VkClearColorValue zero{};
                VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, VK_REMAINING_MIP_LEVELS, 0,
                                              VK_REMAINING_ARRAY_LAYERS};
                vkCmdClearColorImage(cmd_, c.texture->image, VK_IMAGE_LAYOUT_GENERAL, &zero, 1, &range);
            }
        }
    }
    for (auto& u : uses) {
        if (u.buffer) {
            hazard(u.buffer->sync, u, VK_NULL_HANDLE, u.buffer->buffer);
            // Remembered for finish. The same buffer may be added many times; duplicates are
            // removed there.
            if (u.write && (u.buffer->usage & BufferUsage::map_read)) written_mappable_.push_back(u.buffer);
        } else {
            hazard(u.texture->sync, u, u.texture->image, VK_NULL_HANDLE);
        }
    }
    emit_barriers();
}

// Records one command, with its barriers in front. Command kinds differ mainly in the uses they
// list and in whether they overwrite a resource whole.
void Recorder::record(const Command& command) {
    // A dispatch's pipeline may still be in the making, on a thread that names it when done.
    if (const auto* dispatch = std::get_if<CmdDispatch>(&command)) dispatch->pipeline->handle();
    // Taken after the handle() call above, so that call isn't made while the names are held. The
    // hold then lasts until the command has been recorded.
    const auto names = dev_.instance->hold_names();
    std::vector<Use> uses;
    // Copies, fills and clears all count as the transfer stage, as the validation layer sees them.
    constexpr auto transfer = VK_PIPELINE_STAGE_2_TRANSFER_BIT;
    constexpr auto read = VK_ACCESS_2_TRANSFER_READ_BIT;
    constexpr auto write = VK_ACCESS_2_TRANSFER_WRITE_BIT;
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, CmdDispatch>) {
                for (const auto& g : c.groups)
                    for (const auto& r : g.group->resources)
                        add(uses, {r.buffer.get(), r.texture.get(), shader_stages(r.visibility, true), r.access, r.write,
                                   false});
                // A pipeline that could not be made was reported: its dispatch is left out.
                const VkPipeline pipeline = c.pipeline->handle();
                // Leaves before prepare, so the resources' states aren't changed by work that
                // isn't recorded.
                if (!pipeline) return;
                prepare(uses);
                vkCmdBindPipeline(cmd_, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline);
                for (std::size_t i = 0; i < c.groups.size(); ++i) {
                    const auto& g = c.groups[i];
                    vkCmdBindDescriptorSets(cmd_, VK_PIPELINE_BIND_POINT_COMPUTE, c.pipeline->layout->layout,
                                            static_cast<std::uint32_t>(i), 1, &g.group->set,
                                            static_cast<std::uint32_t>(g.offsets.size()), g.offsets.data());
                }
                // The base variant is kept for dispatches that need it: Vulkan allows a nonzero
                // base only with pipelines created for it.
                if (c.base_x != 0 || c.base_y != 0 || c.base_z != 0)
                    vkCmdDispatchBase(cmd_, c.base_x, c.base_y, c.base_z, c.x, c.y, c.z);
                else
                    vkCmdDispatch(cmd_, c.x, c.y, c.z);
            } else if constexpr (std::is_same_v<T, CmdCopyBufferToBuffer>) {
                add(uses, {c.src.get(), nullptr, transfer, read, false, false});
                add(uses, {c.dst.get(), nullptr, transfer, write, true, c.dst_offset == 0 && c.size >= c.dst->size});
                prepare(uses);
                VkBufferCopy region{c.src_offset, c.dst_offset, c.size};
                vkCmdCopyBuffer(cmd_, c.src->buffer, c.dst->buffer, 1, &region);
            } else if constexpr (std::is_same_v<T, CmdCopyBufferToTexture>) {
                add(uses, {c.src.get(), nullptr, transfer, read, false, false});
                add(uses, {nullptr, c.dst.get(), transfer, write, true, covers(*c.dst, c.region)});
                prepare(uses);
                auto region = vk_region(c.region, *c.dst);
                vkCmdCopyBufferToImage(cmd_, c.src->buffer, c.dst->image, VK_IMAGE_LAYOUT_GENERAL, 1, &region);
            } else if constexpr (std::is_same_v<T, CmdCopyTextureToBuffer>) {
                // Must come before prepare, which would otherwise clear the whole buffer on the
                // GPU.
                zero_gaps_on_host(*c.dst, c.region, *c.src);
                add(uses, {nullptr, c.src.get(), transfer, read, false, false});
                add(uses, {c.dst.get(), nullptr, transfer, write, true, fills_buffer(*c.dst, c.region, *c.src)});
                prepare(uses);
                auto region = vk_region(c.region, *c.src);
                vkCmdCopyImageToBuffer(cmd_, c.src->image, VK_IMAGE_LAYOUT_GENERAL, c.dst->buffer, 1, &region);
            } else if constexpr (std::is_same_v<T, CmdCopyTextureToTexture>) {
                add(uses, {nullptr, c.src.get(), transfer, read, false, false});
                // Built just so that covers can judge the destination; the buffer fields stay 0
                // and aren't used.
                BufferImageCopy whole{0, 0, 0, c.dst_mip, c.dst_origin, c.extent};
                add(uses, {nullptr, c.dst.get(), transfer, write, true, covers(*c.dst, whole)});
                prepare(uses);
                bool src_3d = c.src->desc.dimension == TextureDimension::d3;
                bool dst_3d = c.dst->desc.dimension == TextureDimension::d3;
                std::uint32_t layers = c.extent.depth_or_array_layers;
                VkImageCopy region{};
                region.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, c.src_mip, src_3d ? 0 : c.src_origin.z,
                                         src_3d ? 1 : layers};
                region.srcOffset = {static_cast<std::int32_t>(c.src_origin.x), static_cast<std::int32_t>(c.src_origin.y),
                                    static_cast<std::int32_t>(src_3d ? c.src_origin.z : 0)};
                region.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, c.dst_mip, dst_3d ? 0 : c.dst_origin.z,
                                         dst_3d ? 1 : layers};
                region.dstOffset = {static_cast<std::int32_t>(c.dst_origin.x), static_cast<std::int32_t>(c.dst_origin.y),
                                    static_cast<std::int32_t>(dst_3d ? c.dst_origin.z : 0)};
                region.extent = {c.extent.width, c.extent.height, src_3d ? layers : 1};
                vkCmdCopyImage(cmd_, c.src->image, VK_IMAGE_LAYOUT_GENERAL, c.dst->image, VK_IMAGE_LAYOUT_GENERAL, 1,
                               &region);
            } else if constexpr (std::is_same_v<T, CmdClearBuffer>) {
                add(uses, {c.buffer.get(), nullptr, VK_PIPELINE_STAGE_2_TRANSFER_BIT, write, true,
                           c.offset == 0 && c.size >= c.buffer->size});
                prepare(uses);
                // A fill that reaches the end uses VK_WHOLE_SIZE, because Vulkan wants an explicit
                // size to be a multiple of 4.
                vkCmdFillBuffer(cmd_, c.buffer->buffer, c.offset, c.offset + c.size >= c.buffer->size ? VK_WHOLE_SIZE : c.size, 0);
            } else if constexpr (std::is_same_v<T, CmdClearTexture>) {
                if (c.texture->destroyed || !c.texture->image) return;
                // The clear touches mip level 0 alone, so it counts as a full overwrite only when
                // the texture has no further levels and every layer is included.
                add(uses, {nullptr, c.texture.get(), VK_PIPELINE_STAGE_2_TRANSFER_BIT, write, true,
                           c.base_layer == 0 && c.layer_count >= c.texture->layer_count() &&
                               c.texture->desc.mip_level_count <= 1});
                prepare(uses);
                VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, c.base_layer, c.layer_count};
                vkCmdClearColorImage(cmd_, c.texture->image, VK_IMAGE_LAYOUT_GENERAL, &c.color, 1, &range);
            } else if constexpr (std::is_same_v<T, CmdStagedBufferWrite>) {
                // A write is queued before it is submitted, and its buffer may be destroyed in
                // between. It is then dropped without an error, and before prepare so that no
                // state changes.
                if (c.dst->destroyed || !c.dst->buffer) return;
                add(uses, {c.dst.get(), nullptr, transfer, write, true, c.dst_offset == 0 && c.size >= c.dst->size});
                prepare(uses);
                VkBufferCopy region{c.staging_offset, c.dst_offset, c.size};
                vkCmdCopyBuffer(cmd_, c.staging, c.dst->buffer, 1, &region);
            } else if constexpr (std::is_same_v<T, CmdStagedTextureWrite>) {
                if (c.dst->destroyed || !c.dst->image) return;
                add(uses, {nullptr, c.dst.get(), transfer, write, true, covers(*c.dst, c.region)});
                prepare(uses);
                auto region = vk_region(c.region, *c.dst);
                vkCmdCopyBufferToImage(cmd_, c.staging, c.dst->image, VK_IMAGE_LAYOUT_GENERAL, 1, &region);
            } else if constexpr (std::is_same_v<T, CmdRenderPass>) {
                record_render_pass(c);
            } else if constexpr (std::is_same_v<T, CmdWriteTimestamp>) {
                // Query commands on one query run in submission order: no barrier between them.
                vkCmdResetQueryPool(cmd_, c.set->pool, c.index, 1);
                // A query must be reset before it is written again, hence the reset just before.
                vkCmdWriteTimestamp2(cmd_, VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT, c.set->pool, c.index);
                // Kept at recording time, which matches execution because commands are recorded in
                // queue order. The resolve below relies on it to avoid waiting for a query that
                // would never become available.
                c.set->written[c.index] = true;
            } else if constexpr (std::is_same_v<T, CmdResolveQuerySet>) {
                if (c.dst->destroyed || !c.dst->buffer) return;
                add(uses, {c.dst.get(), nullptr, transfer, write, true, c.offset == 0 && c.count * 8ull >= c.dst->size});
                prepare(uses);
                // Written queries are copied (waiting for them is safe: their writes come earlier
                // in queue order); a query not written since it was last resolved reads as 0,
                // never as the previous cycle's value.
                for (std::uint32_t i = 0; i < c.count;) {
                    // Groups neighbouring queries with the same state. For written, written,
                    // unwritten, written at offset 0 it copies two results to byte 0, fills 8
                    // bytes at 16 and copies one result to 24. The ranges don't overlap, so they
                    // need no barriers between them.
                    const bool written = c.set->written[c.first + i];
                    std::uint32_t n = 1;
                    while (i + n < c.count && c.set->written[c.first + i + n] == written) ++n;
                    const VkDeviceSize at = c.offset + std::uint64_t{i} * 8;
                    if (written)
                        vkCmdCopyQueryPoolResults(cmd_, c.set->pool, c.first + i, n, c.dst->buffer, at, 8,
                                                  VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT);
                    else
                        vkCmdFillBuffer(cmd_, c.dst->buffer, at, std::uint64_t{n} * 8, 0);
                    i += n;
                }
                for (std::uint32_t i = 0; i < c.count; ++i) c.set->written[c.first + i] = false;
            } else if constexpr (std::is_same_v<T, CmdPushLabel>) {
                // The label functions may be null; labels are then left out and the rest is
                // recorded as usual.
                if (dev_.instance->begin_label) {
                    VkDebugUtilsLabelEXT label{VK_STRUCTURE_TYPE_DEBUG_UTILS_LABEL_EXT};
                    label.pLabelName = c.label.c_str();
                    dev_.instance->begin_label(cmd_, &label);
                }
            } else if constexpr (std::is_same_v<T, CmdPopLabel>) {
                if (dev_.instance->end_label) dev_.instance->end_label(cmd_);
            }
        },
        command);
}

// Gathers the uses of all draws before rendering begins, because the barriers and clears from
// prepare can't be recorded inside the pass. Draws that share a resource therefore share one
// barrier in front of the pass.
void Recorder::record_render_pass(const CmdRenderPass& c) {
    std::vector<Use> uses;
    TextureState& target = *c.view->texture;
    for (const auto& d : c.draws) {
        for (const auto& g : d.groups)
            for (const auto& r : g.group->resources)
                add(uses, {r.buffer.get(), r.texture.get(), shader_stages(r.visibility, false), r.access, r.write, false});
        for (const auto& v : d.vertex_buffers)
            add(uses, {v.buffer.get(), nullptr, VK_PIPELINE_STAGE_2_VERTEX_ATTRIBUTE_INPUT_BIT,
                       VK_ACCESS_2_VERTEX_ATTRIBUTE_READ_BIT, false, false});
    }
    // Clearing every layer replaces the old contents, so no zero clear is needed first. A pass
    // that loads, or that covers some of the layers, does need it.
    const bool whole = c.load == LoadOp::clear && c.view->base_layer == 0 && c.view->layer_count == target.layer_count();
    // Loading and blending read the target, so the read access is listed next to the write. hazard
    // stores just the write part for later barriers.
    add(uses, {nullptr, &target, VK_PIPELINE_STAGE_2_COLOR_ATTACHMENT_OUTPUT_BIT,
               VK_ACCESS_2_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_2_COLOR_ATTACHMENT_READ_BIT, true, whole});
    prepare(uses);

    VkRenderingAttachmentInfo attachment{VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO};
    attachment.imageView = c.view->view;
    attachment.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
    attachment.loadOp = c.load == LoadOp::clear ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.clearValue.color.float32[0] = static_cast<float>(c.clear_value.r);
    attachment.clearValue.color.float32[1] = static_cast<float>(c.clear_value.g);
    attachment.clearValue.color.float32[2] = static_cast<float>(c.clear_value.b);
    attachment.clearValue.color.float32[3] = static_cast<float>(c.clear_value.a);
    VkRenderingInfo info{VK_STRUCTURE_TYPE_RENDERING_INFO};
    info.renderArea = {{0, 0}, {target.desc.size.width, target.desc.size.height}};
    info.layerCount = c.view->layer_count;
    info.colorAttachmentCount = 1;
    info.pColorAttachments = &attachment;
    vkCmdBeginRendering(cmd_, &info);
    for (const auto& d : c.draws) {
        // Each draw binds its own pipeline, groups, buffers, viewport and scissor, so it depends
        // on nothing left over from the draw before.
        vkCmdBindPipeline(cmd_, VK_PIPELINE_BIND_POINT_GRAPHICS, d.pipeline->pipeline);
        for (std::size_t i = 0; i < d.groups.size(); ++i) {
            const auto& g = d.groups[i];
            vkCmdBindDescriptorSets(cmd_, VK_PIPELINE_BIND_POINT_GRAPHICS, d.pipeline->layout->layout,
                                    static_cast<std::uint32_t>(i), 1, &g.group->set,
                                    static_cast<std::uint32_t>(g.offsets.size()), g.offsets.data());
        }
        // The position in the list is the binding slot, for vertex buffers here as for the groups
        // above.
        for (std::size_t i = 0; i < d.vertex_buffers.size(); ++i) {
            VkDeviceSize offset = d.vertex_buffers[i].offset;
            vkCmdBindVertexBuffers(cmd_, static_cast<std::uint32_t>(i), 1, &d.vertex_buffers[i].buffer->buffer, &offset);
        }
        vkCmdSetViewport(cmd_, 0, 1, &d.viewport);
        vkCmdSetScissor(cmd_, 0, 1, &d.scissor);
        vkCmdDraw(cmd_, d.vertex_count, d.instance_count, d.first_vertex, d.first_instance);
    }
    vkCmdEndRendering(cmd_);
}

// Adds barriers from the last GPU write to host reads for the map_read buffers written in this
// recording. A semaphore signal alone doesn't make those writes visible to the host. Must be
// called once recording is done and before the command buffer is ended.
void Recorder::finish() {
    // Sorting brings equal pointers together so that unique can drop them: a buffer written by
    // three commands gets one barrier.
    std::sort(written_mappable_.begin(), written_mappable_.end());
    written_mappable_.erase(std::unique(written_mappable_.begin(), written_mappable_.end()), written_mappable_.end());
    for (auto* b : written_mappable_) {
        auto& s = b->sync;
        // Skips a buffer with no write left to wait for; the barrier would have no source stage.
        if (!s.write_stage) continue;
        VkBufferMemoryBarrier2 barrier{VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER_2};
        barrier.srcStageMask = s.write_stage;
        barrier.srcAccessMask = s.write_access;
        barrier.dstStageMask = VK_PIPELINE_STAGE_2_HOST_BIT;
        barrier.dstAccessMask = VK_ACCESS_2_HOST_READ_BIT;
        barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.buffer = b->buffer;
        barrier.size = VK_WHOLE_SIZE;
        buffer_barriers_.push_back(barrier);
        // The host reads only after the queue's signal; later GPU work follows that in queue order.
        s.write_stage = 0;
        s.write_access = 0;
        s.read_stages = 0;
        s.read_access = 0;
    }
    emit_barriers();
}

}  // namespace irisel::gpu::detail

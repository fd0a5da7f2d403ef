/*
 * Creates a device's buffers, textures, texture views and samplers, maps buffers for the host and
 * frees it all again. Each create call fills a shared state object, checks the descriptor, makes
 * the Vulkan object, binds pool memory where one is needed and returns a handle around the state.
 * A failed call reports to the device and still returns a handle, whose state has valid set to
 * false. Mapping goes from map_async through mapped_range to unmap, with the progress kept in
 * map_state under the device mutex. The destroy calls free early if the GPU is done with the
 * resource; otherwise the state's destructor does it.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/gpu/formats.hpp"
#include "engine/gpu/label.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/state.hpp"
#include "engine/gpu/vk_util.hpp"

namespace irisel::gpu {
namespace {

VkBufferUsageFlags vk_buffer_usage(std::uint32_t usage) {
    // Transfer both ways always: queue writes, lazy clears and copies use it.
    VkBufferUsageFlags flags = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    if (usage & BufferUsage::uniform) flags |= VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
    if (usage & BufferUsage::storage) flags |= VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
    if (usage & BufferUsage::vertex) flags |= VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
    if (usage & BufferUsage::index) flags |= VK_BUFFER_USAGE_INDEX_BUFFER_BIT;
    return flags;
}

// A copy destination needs no test of its own, because the transfer-destination bit is set for
// each image. Rendering maps to a color attachment, which matches the color aspect that
// create_view uses.
VkImageUsageFlags vk_image_usage(std::uint32_t usage) {
    VkImageUsageFlags flags = VK_IMAGE_USAGE_TRANSFER_DST_BIT;  // lazy clears
    if (usage & TextureUsage::copy_src) flags |= VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    if (usage & TextureUsage::texture_binding) flags |= VK_IMAGE_USAGE_SAMPLED_BIT;
    if (usage & TextureUsage::storage_binding) flags |= VK_IMAGE_USAGE_STORAGE_BIT;
    if (usage & TextureUsage::render_attachment) flags |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    return flags;
}

// Every mode other than the two repeating ones ends up as clamp to edge.
VkSamplerAddressMode vk_address(AddressMode mode) {
    switch (mode) {
        case AddressMode::repeat: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
        case AddressMode::mirror_repeat: return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
        default: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    }
}

VkImageViewType vk_view_type(ViewDimension dimension) {
    switch (dimension) {
        case ViewDimension::d1: return VK_IMAGE_VIEW_TYPE_1D;
        case ViewDimension::d2: return VK_IMAGE_VIEW_TYPE_2D;
        case ViewDimension::d2_array: return VK_IMAGE_VIEW_TYPE_2D_ARRAY;
        case ViewDimension::d3: return VK_IMAGE_VIEW_TYPE_3D;
    }
    // Reached only by a value outside the four enumerators. The switch has no default, so a
    // compiler can warn when a new dimension is added but not handled.
    return VK_IMAGE_VIEW_TYPE_2D;
}


}  // namespace

namespace detail {

// Runs from Buffer::destroy and again from the destructor. Clearing the handles at the end makes
// the second run do nothing, so a field added here must be reset as well. The buffer goes before
// its memory returns to the pool, so the range isn't handed out while a live buffer is still bound
// to it.
void BufferState::release() {
    if (!device || !device->device) return;
    if (buffer) vkDestroyBuffer(device->device, buffer, nullptr);
    if (allocation) device->pool->free(allocation);
    allocation = {};
    buffer = VK_NULL_HANDLE;
    memory = VK_NULL_HANDLE;
    host = nullptr;
}
BufferState::~BufferState() { release(); }

// Works like BufferState::release: it may run twice, and the image goes before its memory. Label,
// descriptor and format stay, so a handle to a destroyed texture can still be asked for them.
void TextureState::release() {
    if (!device || !device->device) return;
    if (image) vkDestroyImage(device->device, image, nullptr);
    if (allocation) device->pool->free(allocation);
    allocation = {};
    image = VK_NULL_HANDLE;
    memory = VK_NULL_HANDLE;
}
TextureState::~TextureState() { release(); }

// The body runs before the members are destroyed, so the view is gone before this state drops its
// reference to the texture. A view that failed validation has a null handle and is skipped.
TextureViewState::~TextureViewState() {
    if (view) vkDestroyImageView(device->device, view, nullptr);
}
SamplerState::~SamplerState() {
    if (sampler) vkDestroySampler(device->device, sampler, nullptr);
}

}  // namespace detail

// Any failure after vkCreateBuffer leaves the handle in the state, and the state's destructor
// destroys it when the last reference goes. The error paths therefore need no cleanup of their
// own, as long as each handle is stored in the state at once.
Buffer Device::create_buffer(const BufferDescriptor& d) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::BufferState>();
    state->device = dev;
    state->label = d.label;
    state->size = d.size;
    state->usage = d.usage;
    // Marks the state invalid, reports a validation error and gives back the handle, so that a
    // caller can return the result directly. Label, size and usage are already set and stay
    // readable on the invalid buffer.
    auto invalid = [&](std::string why) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_buffer {}: {}", quoted_label(d.label), why));
        return Buffer(state);
    };
    if (d.usage == 0) return invalid("no usage given");
    // The mask keeps the bits outside the allowed pair. map_read with copy_dst leaves 0 and
    // passes; map_read with copy_src or with map_write leaves a bit and is refused.
    if ((d.usage & BufferUsage::map_read) && (d.usage & ~(BufferUsage::map_read | BufferUsage::copy_dst)))
        return invalid("map_read combines only with copy_dst");
    if ((d.usage & BufferUsage::map_write) && (d.usage & ~(BufferUsage::map_write | BufferUsage::copy_src)))
        return invalid("map_write combines only with copy_src");
    if (d.mapped_at_creation && d.size % 4 != 0) return invalid("mapped at creation needs a size in multiples of 4");
    // Reported as out of memory and not as a validation error, so it can't go through the lambda
    // above.
    if (d.size > limits().max_buffer_size) {
        state->valid = false;
        dev->report(ErrorType::out_of_memory,
                    fmt::format("create_buffer {}: {} bytes exceed the device's buffer size", quoted_label(d.label), d.size));
        return Buffer(state);
    }

    // Vulkan forbids empty buffers, so the real size is at least 4 and rounded up to a multiple of
    // 4: 0 gives 4, 5 gives 8, 8 stays 8. state->size keeps the requested size, which the range
    // checks of map_async and mapped_range use.
    state->vk_size = std::max<std::uint64_t>(4, (d.size + 3) & ~std::uint64_t{3});
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    info.size = state->vk_size;
    info.usage = vk_buffer_usage(d.usage);
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    VkResult result = vkCreateBuffer(dev->device, &info, nullptr, &state->buffer);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_buffer {}", quoted_label(d.label)));
        return Buffer(state);
    }
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(dev->device, state->buffer, &requirements);
    bool mappable = d.usage & (BufferUsage::map_read | BufferUsage::map_write);
    // Mappable buffers ask for host-visible memory, with cached memory among the wishes for
    // reading because host reads from uncached memory are slow. Other buffers ask for device-local
    // memory.
    auto type = mappable ? dev->memory_type(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT,
                                            (d.usage & BufferUsage::map_read)
                                                ? VK_MEMORY_PROPERTY_HOST_CACHED_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT
                                                : VK_MEMORY_PROPERTY_HOST_COHERENT_BIT)
                         : dev->memory_type(requirements.memoryTypeBits, 0, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (!type) {
        state->valid = false;
        dev->report(ErrorType::internal, fmt::format("create_buffer {}: no suitable memory type", quoted_label(d.label)));
        return Buffer(state);
    }
    // Coherence is read from the type that was chosen and not assumed from the request. unmap
    // relies on this flag to decide whether host writes need a flush.
    auto flags = dev->memory_properties.memoryTypes[*type].propertyFlags;
    state->host_coherent = flags & VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    auto allocation = dev->pool->allocate(requirements, *type, true, result);
    if (!allocation) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_buffer {} of {} bytes", quoted_label(d.label), d.size));
        return Buffer(state);
    }
    state->allocation = *allocation;
    state->memory = allocation->memory;
    state->host = allocation->host;
    // The allocation is a range within state->memory, so its offset has to go with the memory
    // handle wherever that is used, here and in the flush in unmap.
    vkBindBufferMemory(dev->device, state->buffer, state->memory, state->allocation.offset);
    dev->name_object(VK_OBJECT_TYPE_BUFFER, reinterpret_cast<std::uint64_t>(state->buffer), d.label);

    // With a host pointer the caller writes straight into the buffer's memory. It is zeroed over
    // vk_size, padding included, and marked initialized, so that no later lazy clear wipes what
    // the caller wrote. Without one, creation_bytes stands in for the memory until unmap queues
    // its upload.
    if (d.mapped_at_creation) {
        state->map_state = detail::MapState::mapped;
        state->map_mode = MapMode::write;
        state->map_offset = 0;
        state->map_size = d.size;
        if (state->host) {
            std::memset(state->host, 0, state->vk_size);
            state->sync.initialized = true;
        } else {
            state->creation_bytes.assign(d.size, std::byte{0});
        }
    }
    return Buffer(std::move(state));
}

std::uint64_t Buffer::size() const { return state_->size; }
std::uint32_t Buffer::usage() const { return state_->usage; }
const std::string& Buffer::label() const { return state_->label; }

// The callback is not called from here, not even on failure: each call adds one entry to
// pending_maps, with its status already set to error if the request was refused. A refused request
// leaves the buffer's map state as it was.
void Buffer::map_async(MapMode mode, std::uint64_t offset, std::uint64_t size,
                       std::function<void(MapStatus)> callback) const {
    auto& s = *state_;
    auto& dev = *s.device;
    std::scoped_lock lock(dev.mutex);
    detail::PendingMap pending{state_, 0, std::move(callback), MapStatus::success};
    std::string problem;
    std::uint32_t needed = mode == MapMode::read ? BufferUsage::map_read : BufferUsage::map_write;
    // The first problem found wins. The offset is compared with the buffer size before the
    // subtraction, so the unsigned difference can't wrap. In a buffer of 16 bytes, 8+8 passes,
    // while 8+12 fails because 12 is more than the 8 bytes left.
    if (!s.valid) problem = "the buffer is invalid";
    else if (s.destroyed) problem = "the buffer is destroyed";
    else if (!(s.usage & needed)) problem = "the buffer lacks the map usage";
    else if (s.map_state != detail::MapState::unmapped) problem = "the buffer is already mapped or being mapped";
    else if (offset % 8 != 0 || size % 4 != 0 || offset > s.size || size > s.size - offset)
        problem = fmt::format("range {}+{} is misaligned or outside its {} bytes", offset, size, s.size);
    if (!problem.empty()) {
        dev.report(ErrorType::validation, fmt::format("map_async on buffer {}: {}", quoted_label(s.label), problem));
        pending.status = MapStatus::error;
    } else if (dev.lost) {
        pending.status = MapStatus::error;
    } else {
        // Queued writes must go out before submitted_serial is read below. The serial then covers
        // them too, and the mapping doesn't complete ahead of a write that was queued earlier.
        dev.flush_pending_writes_locked();
        s.map_state = detail::MapState::pending;
        s.map_mode = mode;
        s.map_offset = offset;
        s.map_size = size;
        // Waits for the newest work submitted on the device, not just for the last work that used
        // this buffer.
        pending.serial = dev.submitted_serial;
    }
    dev.pending_maps.push_back(std::move(pending));
}

// Offsets count from the start of the buffer, not of the mapping. A bad request gets an empty span
// and no error report, so callers have to check for it. The pointer must not be used after unmap
// or destroy.
std::span<std::byte> Buffer::mapped_range(std::uint64_t offset, std::uint64_t size) const {
    auto& s = *state_;
    if (s.map_state != detail::MapState::mapped) return {};
    // The range must lie inside the buffer and inside the mapping. The checks against the buffer
    // size come first and keep offset + size from wrapping. With 16+32 mapped, 16+32 ends at 48
    // and passes, while 24+32 ends at 56 and is refused.
    if (offset < s.map_offset || offset > s.size || size > s.size - offset || offset + size > s.map_offset + s.map_size)
        return {};
    // While creation_bytes holds data it is the mapping, because unmap uploads from it. It covers
    // the buffer from byte 0, so the offset applies unchanged.
    if (!s.creation_bytes.empty()) return std::span<std::byte>(s.creation_bytes).subspan(offset, size);
    if (!s.host) return {};
    return {s.host + offset, static_cast<std::size_t>(size)};
}

// Ends a mapping in one of three ways: a pending one is aborted, bytes held since creation are
// queued for upload, and memory written directly is flushed if it needs it. Unmapping an unmapped
// buffer does nothing.
void Buffer::unmap() const {
    auto& s = *state_;
    auto& dev = *s.device;
    std::scoped_lock lock(dev.mutex);
    if (s.map_state == detail::MapState::unmapped) return;
    if (s.map_state == detail::MapState::pending) {
        // The pending callback learns that the mapping was given up.
        for (auto& m : dev.pending_maps)
            if (m.buffer == state_) m.status = MapStatus::aborted;
        // The entry stays in pending_maps with its new status, so its callback is still owed.
        s.map_state = detail::MapState::unmapped;
        return;
    }
    s.map_state = detail::MapState::unmapped;
    // The bytes move to a staging slice, and a write command joins the pending writes, which go
    // ahead of the command buffers submitted next. The command holds state_, so the buffer
    // outlives its handles until the write is done with.
    if (!s.creation_bytes.empty()) {
        auto slice = dev.staging->allocate(s.creation_bytes.size());
        if (slice) {
            std::memcpy(slice->host, s.creation_bytes.data(), s.creation_bytes.size());
            dev.pending_writes->commands.push_back(
                detail::CmdStagedBufferWrite{slice->buffer, slice->offset, state_, 0, s.creation_bytes.size()});
        }
        // Emptying the vector is needed beyond saving memory: a non-empty one would make
        // mapped_range and unmap treat a later mapping as the one from creation.
        s.creation_bytes.clear();
        s.creation_bytes.shrink_to_fit();
        return;
    }
    // Host writes to non-coherent memory reach the device only after a flush. Read mappings wrote
    // nothing, and coherent memory needs none.
    if (s.host && !s.host_coherent && s.map_mode == MapMode::write) {
        VkMappedMemoryRange range{VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE};
        range.memory = s.memory;
        range.offset = s.allocation.offset;
        range.size = VK_WHOLE_SIZE;
        vkFlushMappedMemoryRanges(dev.device, 1, &range);
    }
}

// The order matters: unmap comes first so a waiting callback learns of the abort. unmap locks
// dev.mutex again, so the mutex has to let one thread lock it twice.
void Buffer::destroy() const {
    auto& s = *state_;
    auto& dev = *s.device;
    std::scoped_lock lock(dev.mutex);
    if (s.map_state != detail::MapState::unmapped) unmap();
    // Sliced work submitted before, which may use it, is recorded first.
    dev.send_backlog_locked();
    s.destroyed = true;
    // Has to come just before the comparison, which reads completed_serial. With a last use at 7,
    // the memory goes now if 7 is complete, but stays with the state if only 6 is.
    dev.retire_completed();
    // Freed now when no submitted work uses it, else when that work's references go.
    if (s.sync.last_use_serial <= dev.completed_serial) s.release();
}

// The checks run from cheap to costly: descriptor first, then device limits, then format features,
// and only then is an image made. As with buffers, an image left by a later failure is destroyed
// by the state's destructor.
Texture Device::create_texture(const TextureDescriptor& d) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::TextureState>();
    state->device = dev;
    state->label = d.label;
    state->desc = d;
    state->format = vk_format(d.format);
    auto invalid = [&](std::string why) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_texture {}: {}", quoted_label(d.label), why));
        return Texture(state);
    };
    auto limits = this->limits();
    const auto& size = d.size;
    if (size.width == 0 || size.height == 0 || size.depth_or_array_layers == 0)
        return invalid(fmt::format("empty size {}x{}x{}", size.width, size.height, size.depth_or_array_layers));
    if (d.usage == 0) return invalid("no usage given");
    if (state->format == VK_FORMAT_UNDEFINED) return invalid("undefined format");
    if (d.mip_level_count != 1 || d.sample_count != 1) return invalid("only one mip level and one sample are supported");
    // Width and height share one limit picked by dimension. The third size is checked as a depth
    // for 3D textures and against the array layer limit for others, so a 2D texture of 512x512x6
    // compares 6 with max_texture_array_layers.
    std::uint32_t max = d.dimension == TextureDimension::d3   ? limits.max_texture_dimension_3d
                        : d.dimension == TextureDimension::d1 ? limits.max_texture_dimension_1d
                                                              : limits.max_texture_dimension_2d;
    if (size.width > max || size.height > max ||
        (d.dimension == TextureDimension::d3 ? size.depth_or_array_layers > max
                                             : size.depth_or_array_layers > limits.max_texture_array_layers))
        return invalid(fmt::format("size {}x{}x{} beyond the device's limits", size.width, size.height,
                                   size.depth_or_array_layers));
    if (d.dimension == TextureDimension::d1 && (size.height != 1 || size.depth_or_array_layers != 1))
        return invalid("a 1D texture has height and depth 1");

    VkFormatProperties properties;
    vkGetPhysicalDeviceFormatProperties(dev->physical, state->format, &properties);
    // The optimal-tiling features are the ones that count, since the image is created with that
    // tiling; Vulkan lists linear tiling separately.
    auto features = properties.optimalTilingFeatures;
    if ((d.usage & TextureUsage::storage_binding) && !(features & VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT))
        return invalid(fmt::format("format {} can't be a storage texture", format_name(d.format)));
    if ((d.usage & TextureUsage::texture_binding) && !(features & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT))
        return invalid(fmt::format("format {} can't be sampled", format_name(d.format)));
    if ((d.usage & TextureUsage::render_attachment) && !(features & VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT))
        return invalid(fmt::format("format {} can't be rendered to", format_name(d.format)));

    VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    info.imageType = d.dimension == TextureDimension::d3   ? VK_IMAGE_TYPE_3D
                     : d.dimension == TextureDimension::d1 ? VK_IMAGE_TYPE_1D
                                                           : VK_IMAGE_TYPE_2D;
    info.format = state->format;
    // The one field depth_or_array_layers goes either to the depth or to arrayLayers, and the
    // other is 1. A size of 64x64x32 becomes depth 32 with 1 layer in 3D, and depth 1 with 32
    // layers in 2D.
    info.extent = {size.width, size.height, d.dimension == TextureDimension::d3 ? size.depth_or_array_layers : 1};
    info.mipLevels = 1;
    info.arrayLayers = d.dimension == TextureDimension::d3 ? 1 : size.depth_or_array_layers;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = vk_image_usage(d.usage);
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    // An undefined layout means undefined contents, so a new texture has to be cleared or fully
    // written before anything reads it.
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    VkResult result = vkCreateImage(dev->device, &info, nullptr, &state->image);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_texture {}", quoted_label(d.label)));
        return Texture(state);
    }
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(dev->device, state->image, &requirements);
    auto type = dev->memory_type(requirements.memoryTypeBits, 0, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    // Past this a software device takes the memory and then crashes drawing the far layers.
    if (const std::uint64_t most = dev->largest_allocation(type.value_or(0)); requirements.size > most) {
        state->valid = false;
        dev->report(ErrorType::out_of_memory,
                    fmt::format("create_texture {} of {}x{}x{}: {} bytes exceed the largest allocation the device allows ({})",
                                quoted_label(d.label), size.width, size.height, size.depth_or_array_layers,
                                requirements.size, most));
        return Texture(state);
    }
    auto allocation = dev->pool->allocate(requirements, type.value_or(0), false, result);
    if (allocation) {
        state->allocation = *allocation;
        state->memory = allocation->memory;
    }
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_texture {} of {}x{}", quoted_label(d.label), size.width, size.height));
        return Texture(state);
    }
    vkBindImageMemory(dev->device, state->image, state->memory, state->allocation.offset);
    dev->name_object(VK_OBJECT_TYPE_IMAGE, reinterpret_cast<std::uint64_t>(state->image), d.label);
    // The caller's promise to write the texture before reading it counts as initialization and
    // saves the lazy clear. If the promise is broken, reads see undefined contents.
    state->sync.initialized = d.written_before_read;
    return Texture(std::move(state));
}

const TextureDescriptor& Texture::descriptor() const { return state_->desc; }
const std::string& Texture::label() const { return state_->label; }
VkImage Texture::raw() const { return state_->image; }

// Follows the same order as Buffer::destroy, without the mapping step.
void Texture::destroy() const {
    auto& s = *state_;
    auto& dev = *s.device;
    std::scoped_lock lock(dev.mutex);
    // Sliced work submitted before, which may use it, is recorded first.
    dev.send_backlog_locked();
    s.destroyed = true;
    dev.retire_completed();
    if (s.sync.last_use_serial <= dev.completed_serial) s.release();
}

// The view's state shares ownership of the texture's state, so dropping the last Texture handle
// doesn't free an image that a view still refers to.
TextureView Texture::create_view(const TextureViewDescriptor& d) const {
    auto& tex = *state_;
    auto& dev = tex.device;
    auto state = std::make_shared<detail::TextureViewState>();
    state->device = dev;
    state->label = d.label.empty() ? tex.label : d.label;
    state->texture = state_;
    std::uint32_t layers = tex.layer_count();
    // The default looks at the layers of the texture, not of the view. For a texture with 6
    // layers, a view of one layer becomes a d2_array unless the caller asks for d2.
    ViewDimension dimension = d.dimension.value_or(
        tex.desc.dimension == TextureDimension::d3   ? ViewDimension::d3
        : tex.desc.dimension == TextureDimension::d1 ? ViewDimension::d1
        : layers > 1                                 ? ViewDimension::d2_array
                                                     : ViewDimension::d2);
    // Without a count the view takes the remaining layers: base 2 of 6 gives 4. A base at or past
    // the end gives 0 instead of wrapping, and the check below then refuses it.
    std::uint32_t count = d.array_layer_count.value_or(layers > d.base_array_layer ? layers - d.base_array_layer : 0);
    state->dimension = dimension;
    state->base_layer = d.base_array_layer;
    state->layer_count = count;
    auto invalid = [&](std::string why) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_view of texture {}: {}", quoted_label(tex.label), why));
        return TextureView(state);
    };
    if (!tex.valid) return invalid("the texture is invalid");
    if (tex.destroyed) return invalid("the texture is destroyed");
    if (count == 0 || d.base_array_layer + count > layers) return invalid("array layers out of range");
    if (dimension == ViewDimension::d2 && count != 1) return invalid("a 2D view has one layer");
    // Either both are 3D or neither is; a 3D texture can't be viewed as 2D slices, nor a layered
    // one as 3D.
    if ((dimension == ViewDimension::d3) != (tex.desc.dimension == TextureDimension::d3))
        return invalid("view dimension doesn't fit the texture");

    VkImageViewCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    info.image = tex.image;
    info.viewType = vk_view_type(dimension);
    info.format = tex.format;
    // Color aspect, mip level 0 and one level, which fits create_texture, where more than one
    // level is refused.
    info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, d.base_array_layer, count};
    VkResult result = vkCreateImageView(dev->device, &info, nullptr, &state->view);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_view of texture {}", quoted_label(tex.label)));
        return TextureView(state);
    }
    dev->name_object(VK_OBJECT_TYPE_IMAGE_VIEW, reinterpret_cast<std::uint64_t>(state->view), state->label);
    return TextureView(std::move(state));
}

VkImageView TextureView::raw() const { return state_->view; }

// Owns no memory, so there is no pool allocation and no early destroy; the sampler lives until its
// state's last reference goes.
Sampler Device::create_sampler(const SamplerDescriptor& d) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::SamplerState>();
    state->device = dev;
    state->label = d.label;
    state->desc = d;
    VkSamplerCreateInfo info{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
    info.magFilter = d.mag_filter == FilterMode::linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    info.minFilter = d.min_filter == FilterMode::linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    info.mipmapMode =
        d.mipmap_filter == FilterMode::linear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
    info.addressModeU = vk_address(d.address_mode_u);
    info.addressModeV = vk_address(d.address_mode_v);
    info.addressModeW = vk_address(d.address_mode_w);
    info.minLod = d.lod_min_clamp;
    info.maxLod = d.lod_max_clamp;
    info.maxAnisotropy = 1.0f;
    info.anisotropyEnable = VK_FALSE;
    // Checked before the Vulkan call, so a bad descriptor creates nothing. Equal clamps are
    // allowed: 2 and 2 pass, while a minimum of 2 with a maximum of 1 is refused.
    if (d.lod_min_clamp < 0 || d.lod_max_clamp < d.lod_min_clamp || d.max_anisotropy < 1) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_sampler {}: invalid level-of-detail clamp or anisotropy",
                                                       quoted_label(d.label)));
        return Sampler(state);
    }
    VkResult result = vkCreateSampler(dev->device, &info, nullptr, &state->sampler);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_sampler {}", quoted_label(d.label)));
        return Sampler(state);
    }
    dev->name_object(VK_OBJECT_TYPE_SAMPLER, reinterpret_cast<std::uint64_t>(state->sampler), d.label);
    return Sampler(std::move(state));
}

}  // namespace irisel::gpu

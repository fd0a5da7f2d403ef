/*
 * Creates bind group layouts, bind groups and pipeline layouts on Vulkan, checking the
 * descriptions before they reach the driver. Data flows one way: a layout stores its sorted
 * entries, a bind group matches its resources against those entries, and a pipeline layout
 * collects layouts in set order. Failures are not thrown or returned as codes; they are reported
 * to the device, and the caller gets an object whose state is marked invalid. Later steps test
 * that mark, so an invalid layout is refused when a group or pipeline layout is built from it. The
 * state destructors release the Vulkan objects.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/gpu/formats.hpp"
#include "engine/gpu/label.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/state.hpp"

namespace irisel::gpu {
namespace {

// Translates the visibility bits one by one; several may be set, and zero yields no stages.
VkShaderStageFlags vk_stages(std::uint32_t visibility) {
    VkShaderStageFlags flags = 0;
    if (visibility & ShaderStage::vertex) flags |= VK_SHADER_STAGE_VERTEX_BIT;
    if (visibility & ShaderStage::fragment) flags |= VK_SHADER_STAGE_FRAGMENT_BIT;
    if (visibility & ShaderStage::compute) flags |= VK_SHADER_STAGE_COMPUTE_BIT;
    return flags;
}

// Picks the Vulkan type of a layout entry, or nullopt unless exactly one of the four kinds is set.
// An entry with both a buffer and a sampler adds up to 2 and is refused, as is an empty one with
// 0.
std::optional<VkDescriptorType> descriptor_type(const BindGroupLayoutEntry& e) {
    int kinds = e.buffer.has_value() + e.texture.has_value() + e.storage_texture.has_value() + e.sampler.has_value();
    if (kinds != 1) return std::nullopt;
    if (e.buffer) {
        bool dynamic = e.buffer->has_dynamic_offset;
        if (e.buffer->type == BufferBindingType::uniform)
            return dynamic ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC : VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
        // Read-only and writable storage buffers share one descriptor type; they differ only in
        // the access recorded when a group is created.
        return dynamic ? VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC : VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
    }
    if (e.texture) return VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
    if (e.storage_texture) return VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
    return VK_DESCRIPTOR_TYPE_SAMPLER;
}


}  // namespace

namespace detail {
// The handle is tested because a state that failed validation or creation is destroyed through
// here too, without a layout to release.
BindGroupLayoutState::~BindGroupLayoutState() {
    if (layout) vkDestroyDescriptorSetLayout(device->device, layout, nullptr);
}
// Destroying the pool also frees the set allocated from it, so the set needs no release of its
// own.
BindGroupState::~BindGroupState() {
    if (pool) vkDestroyDescriptorPool(device->device, pool, nullptr);
}
PipelineLayoutState::~PipelineLayoutState() {
    if (layout) vkDestroyPipelineLayout(device->device, layout, nullptr);
}
}  // namespace detail

// Sorts and checks the entries, then creates the Vulkan layout. The sorted entries stay in the
// state, since create_bind_group later validates against them.
BindGroupLayout Device::create_bind_group_layout(const std::string& label,
                                                 std::vector<BindGroupLayoutEntry> entries) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::BindGroupLayoutState>();
    state->device = dev;
    state->label = label;
    // Sorting puts equal bindings side by side, so comparing neighbours finds every duplicate: 2,
    // 0, 2 becomes 0, 2, 2 and fails at the third entry. It also fixes the order in which
    // create_bind_group visits the entries.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.binding < b.binding; });
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        auto type = descriptor_type(e);
        std::string problem;
        // The first problem found wins. The missing type must be caught here, because the code
        // below dereferences it.
        if (!type) problem = fmt::format("entry {} must have exactly one binding kind", e.binding);
        else if (i > 0 && entries[i - 1].binding == e.binding) problem = fmt::format("binding {} twice", e.binding);
        else if (e.storage_texture && e.storage_texture->access != StorageAccess::write_only &&
                 e.storage_texture->access != StorageAccess::read_only && e.storage_texture->access != StorageAccess::read_write)
            problem = "bad storage access";
        if (!problem.empty()) {
            state->valid = false;
            dev->report(ErrorType::validation, fmt::format("create_bind_group_layout {}: {}", quoted_label(label), problem));
            return BindGroupLayout(state);
        }
        if (e.buffer && e.buffer->has_dynamic_offset) ++state->dynamic_count;
        // One descriptor per binding, with no immutable samplers.
        bindings.push_back({e.binding, *type, 1, vk_stages(e.visibility), nullptr});
    }
    // Moved only after the loop, which still reads the entries by reference.
    state->entries = std::move(entries);
    VkDescriptorSetLayoutCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
    info.bindingCount = static_cast<std::uint32_t>(bindings.size());
    info.pBindings = bindings.data();
    VkResult result = vkCreateDescriptorSetLayout(dev->device, &info, nullptr, &state->layout);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_bind_group_layout {}", quoted_label(label)));
        return BindGroupLayout(state);
    }
    dev->name_object(VK_OBJECT_TYPE_DESCRIPTOR_SET_LAYOUT, reinterpret_cast<std::uint64_t>(state->layout), label);
    return BindGroupLayout(std::move(state));
}

// Matches the given resources to the layout's entries, then allocates and writes a descriptor set.
// All checks come before the first Vulkan call, so a rejected group has created no pool. Alongside
// the set, the state records which buffers and textures are bound and how shaders access them.
BindGroup Device::create_bind_group(const BindGroupDescriptor& d) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::BindGroupState>();
    state->device = dev;
    state->label = d.label;
    state->layout = d.layout.state();
    // Shared exit for failed checks: marks the state, reports the reason and returns the invalid
    // group.
    auto invalid = [&](std::string why) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_bind_group {}: {}", quoted_label(d.label), why));
        return BindGroup(state);
    };
    if (!state->layout || !state->layout->valid) return invalid("the layout is invalid");
    const auto& layout_entries = state->layout->entries;
    // Equal counts, no duplicates here and no missing binding in the loop below together prove
    // that both binding sets are the same. With layout bindings 0 and 1, entries 0 and 2 pass the
    // count but fail with "binding 1 missing".
    if (d.entries.size() != layout_entries.size())
        return invalid(fmt::format("{} entries for a layout of {}", d.entries.size(), layout_entries.size()));
    std::map<std::uint32_t, const BindGroupEntry*> given;
    for (const auto& e : d.entries)
        if (!given.emplace(e.binding, &e).second) return invalid(fmt::format("binding {} twice", e.binding));

    struct Write {
        VkDescriptorType type;
        std::uint32_t binding;
        VkDescriptorBufferInfo buffer{};
        VkDescriptorImageInfo image{};
    };
    std::vector<Write> writes;
    std::map<VkDescriptorType, std::uint32_t> counts;
    auto alignment = limits().min_uniform_buffer_offset_alignment;
    for (const auto& le : layout_entries) {
        auto it = given.find(le.binding);
        if (it == given.end()) return invalid(fmt::format("binding {} missing", le.binding));
        const auto& entry = *it->second;
        // Safe to dereference: a valid layout holds only entries for which descriptor_type gave a
        // value.
        VkDescriptorType type = *descriptor_type(le);
        Write w{type, le.binding};
        detail::BoundResource bound;
        bound.visibility = le.visibility;
        if (le.buffer) {
            auto* b = std::get_if<BufferBinding>(&entry.resource);
            if (!b || !b->buffer) return invalid(fmt::format("binding {} needs a buffer", le.binding));
            auto& buffer = *b->buffer.state();
            if (!buffer.valid) return invalid(fmt::format("binding {}: buffer {} is invalid", le.binding, quoted_label(buffer.label)));
            bool uniform = le.buffer->type == BufferBindingType::uniform;
            if (!(buffer.usage & (uniform ? BufferUsage::uniform : BufferUsage::storage)))
                return invalid(fmt::format("binding {}: buffer {} lacks the {} usage", le.binding, quoted_label(buffer.label),
                                           uniform ? "uniform" : "storage"));
            // Without an explicit size the binding runs to the buffer's end: offset 256 in 1024
            // bytes gives 768. An offset past the end gives 0 instead of letting the unsigned
            // subtraction wrap, and the next check rejects it.
            std::uint64_t size = b->size.value_or(b->offset <= buffer.size ? buffer.size - b->offset : 0);
            // The offset is compared before it is subtracted, and size is compared with the
            // remaining bytes rather than added to the offset, so huge values can't wrap around
            // and pass. An empty range is refused too.
            if (b->offset % alignment != 0 || b->offset > buffer.size || size > buffer.size - b->offset || size == 0)
                return invalid(fmt::format("binding {}: range {}+{} of buffer {} ({} bytes) is misaligned or outside it",
                                           le.binding, b->offset, size, quoted_label(buffer.label), buffer.size));
            if (size < le.buffer->min_binding_size)
                return invalid(fmt::format("binding {}: {} bytes are below the minimum binding size", le.binding, size));
            w.buffer = {buffer.buffer, b->offset, size};
            bound.buffer = b->buffer.state();
            // Uniform and read-only storage bindings record reads only. Writable storage records
            // both read and write, since the layout doesn't tell which of them the shader does.
            bound.access = uniform ? VK_ACCESS_2_UNIFORM_READ_BIT
                           : le.buffer->type == BufferBindingType::read_only_storage
                               ? VK_ACCESS_2_SHADER_STORAGE_READ_BIT
                               : VK_ACCESS_2_SHADER_STORAGE_READ_BIT | VK_ACCESS_2_SHADER_STORAGE_WRITE_BIT;
            bound.write = le.buffer->type == BufferBindingType::storage;
            // Keeps the base offset, the bound size and the buffer's full size for each dynamic
            // binding. The entries are visited in ascending binding order, which is the order
            // Vulkan expects dynamic offsets in within a set.
            if (le.buffer->has_dynamic_offset) state->dynamic.push_back({b->offset, size, buffer.size});
        } else if (le.texture || le.storage_texture) {
            auto* v = std::get_if<TextureView>(&entry.resource);
            if (!v || !*v) return invalid(fmt::format("binding {} needs a texture view", le.binding));
            auto& view = *v->state();
            if (!view.valid) return invalid(fmt::format("binding {}: the view is invalid", le.binding));
            auto& tex = *view.texture;
            ViewDimension wanted = le.texture ? le.texture->view_dimension : le.storage_texture->view_dimension;
            if (view.dimension != wanted)
                return invalid(fmt::format("binding {}: view of texture {} has the wrong dimension", le.binding,
                                           quoted_label(tex.label)));
            if (le.texture) {
                if (!(tex.desc.usage & TextureUsage::texture_binding))
                    return invalid(fmt::format("binding {}: texture {} lacks the texture-binding usage", le.binding,
                                               quoted_label(tex.label)));
                bool integer = is_integer_format(tex.desc.format);
                bool wants_integer = le.texture->sample_type == SampleType::uint || le.texture->sample_type == SampleType::sint;
                // Checked in both directions: an integer texture needs a uint or sint sample type,
                // and a non-integer one must not be bound to either.
                if (integer != wants_integer)
                    return invalid(fmt::format("binding {}: texture {} of format {} doesn't fit the sample type",
                                               le.binding, quoted_label(tex.label), format_name(tex.desc.format)));
                // The 32-bit float formats are refused only where the layout asks for filtering;
                // with another float sample type they get past this check.
                if (le.texture->sample_type == SampleType::float_filterable &&
                    (tex.desc.format == TextureFormat::r32float || tex.desc.format == TextureFormat::rg32float ||
                     tex.desc.format == TextureFormat::rgba32float))
                    return invalid(fmt::format("binding {}: format {} is not filterable", le.binding,
                                               format_name(tex.desc.format)));
                // The descriptor states the layout the image must be in when the shader reads it.
                // Sampled and storage bindings both use GENERAL, which Vulkan allows for either,
                // so a texture needs no layout change between the two uses.
                w.image = {VK_NULL_HANDLE, view.view, VK_IMAGE_LAYOUT_GENERAL};
                bound.access = VK_ACCESS_2_SHADER_SAMPLED_READ_BIT;
            } else {
                if (!(tex.desc.usage & TextureUsage::storage_binding))
                    return invalid(fmt::format("binding {}: texture {} lacks the storage-binding usage", le.binding,
                                               quoted_label(tex.label)));
                // A storage texture's format must equal the layout's exactly, unlike a sampled
                // one, where only the kind of sample has to fit.
                if (tex.desc.format != le.storage_texture->format)
                    return invalid(fmt::format("binding {}: texture {} is {}, the layout wants {}", le.binding,
                                               quoted_label(tex.label), format_name(tex.desc.format),
                                               format_name(le.storage_texture->format)));
                w.image = {VK_NULL_HANDLE, view.view, VK_IMAGE_LAYOUT_GENERAL};
                auto access = le.storage_texture->access;
                bound.access = access == StorageAccess::write_only ? VK_ACCESS_2_SHADER_STORAGE_WRITE_BIT
                               : access == StorageAccess::read_only
                                   ? VK_ACCESS_2_SHADER_STORAGE_READ_BIT
                                   : VK_ACCESS_2_SHADER_STORAGE_READ_BIT | VK_ACCESS_2_SHADER_STORAGE_WRITE_BIT;
                // Both write_only and read_write count as writes, matching the access bits above.
                bound.write = access != StorageAccess::read_only;
            }
            bound.texture = view.texture;
            // The descriptor refers to the view itself, so the view's state is held in addition to
            // its texture.
            state->keep.push_back(v->state());
        } else {
            auto* s = std::get_if<Sampler>(&entry.resource);
            if (!s || !s->state()) return invalid(fmt::format("binding {} needs a sampler", le.binding));
            if (!s->state()->valid) return invalid(fmt::format("binding {}: the sampler is invalid", le.binding));
            // For a pure sampler descriptor Vulkan ignores the view and the layout, so both stay
            // empty.
            w.image = {s->state()->sampler, VK_NULL_HANDLE, VK_IMAGE_LAYOUT_UNDEFINED};
            state->keep.push_back(s->state());
        }
        // Samplers set neither field and are left out, as they have no memory that a shader
        // accesses; they are held through keep alone.
        if (bound.buffer || bound.texture) state->resources.push_back(std::move(bound));
        ++counts[type];
        writes.push_back(w);
    }

    std::vector<VkDescriptorPoolSize> sizes;
    // The pool is sized to exactly this group: two uniform buffers and one sampled texture give
    // the sizes 2 and 1.
    for (auto [type, count] : counts) sizes.push_back({type, count});
    VkDescriptorPoolCreateInfo pool_info{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
    // Each group owns a pool for its single set, so destroying one group never touches another's
    // descriptors.
    pool_info.maxSets = 1;
    pool_info.poolSizeCount = static_cast<std::uint32_t>(sizes.size());
    pool_info.pPoolSizes = sizes.data();
    VkResult result = vkCreateDescriptorPool(dev->device, &pool_info, nullptr, &state->pool);
    if (result == VK_SUCCESS) {
        VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
        allocate.descriptorPool = state->pool;
        allocate.descriptorSetCount = 1;
        allocate.pSetLayouts = &state->layout->layout;
        result = vkAllocateDescriptorSets(dev->device, &allocate, &state->set);
    }
    // Covers both calls. If the pool was created but the allocation failed, the state's destructor
    // still releases the pool.
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_bind_group {}", quoted_label(d.label)));
        return BindGroup(state);
    }
    std::vector<VkWriteDescriptorSet> vk_writes;
    vk_writes.reserve(writes.size());
    // Must iterate by reference: the Vulkan writes keep pointers to the infos inside writes, which
    // has to stay unchanged until vkUpdateDescriptorSets has run.
    for (auto& w : writes) {
        VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
        write.dstSet = state->set;
        write.dstBinding = w.binding;
        write.descriptorCount = 1;
        write.descriptorType = w.type;
        bool is_buffer = w.type == VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER || w.type == VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC ||
                         w.type == VK_DESCRIPTOR_TYPE_STORAGE_BUFFER || w.type == VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC;
        // Vulkan reads only the info pointer that belongs to the descriptor type, so just that one
        // is set.
        if (is_buffer) write.pBufferInfo = &w.buffer;
        else write.pImageInfo = &w.image;
        vk_writes.push_back(write);
    }
    vkUpdateDescriptorSets(dev->device, static_cast<std::uint32_t>(vk_writes.size()), vk_writes.data(), 0, nullptr);
    dev->name_object(VK_OBJECT_TYPE_DESCRIPTOR_SET, reinterpret_cast<std::uint64_t>(state->set), d.label);
    return BindGroup(std::move(state));
}

// Combines group layouts into a pipeline layout. The position in groups becomes the set number, so
// groups[1] is set 1 in the shaders.
PipelineLayout Device::create_pipeline_layout(const std::string& label,
                                              const std::vector<BindGroupLayout>& groups) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::PipelineLayoutState>();
    state->device = dev;
    state->label = label;
    std::vector<VkDescriptorSetLayout> layouts;
    for (const auto& g : groups) {
        // A handle without a state and one marked invalid are treated alike, and the first such
        // group ends the creation before any Vulkan call.
        if (!g.state() || !g.state()->valid) {
            state->valid = false;
            dev->report(ErrorType::validation,
                        fmt::format("create_pipeline_layout {}: a bind group layout is invalid", quoted_label(label)));
            return PipelineLayout(state);
        }
        // The states are stored in the same order as the handles, so the index here is also the
        // set number.
        state->groups.push_back(g.state());
        layouts.push_back(g.state()->layout);
    }
    VkPipelineLayoutCreateInfo info{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
    info.setLayoutCount = static_cast<std::uint32_t>(layouts.size());
    info.pSetLayouts = layouts.data();
    VkResult result = vkCreatePipelineLayout(dev->device, &info, nullptr, &state->layout);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_pipeline_layout {}", quoted_label(label)));
        return PipelineLayout(state);
    }
    dev->name_object(VK_OBJECT_TYPE_PIPELINE_LAYOUT, reinterpret_cast<std::uint64_t>(state->layout), label);
    return PipelineLayout(std::move(state));
}

}  // namespace irisel::gpu

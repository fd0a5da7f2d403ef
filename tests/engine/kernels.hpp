/*
 * Turns GLSL pieces into compute pipelines for tests. The caller describes each binding with an
 * entry helper and passes the entries with the source to kernel(), which compiles the module and
 * builds layout and pipeline from them. Bind groups are then made against the returned layout.
 * Binding numbers, texture formats and access have to agree with what the GLSL declares.
 */
#pragma once
// Small compute kernels for tests, compiled at run time from GLSL pieces.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/glsl.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::testing {

// The layout stays with the pipeline because each bind group for it is created from the same
// layout.
struct Kernel {
    gpu::BindGroupLayout layout;
    gpu::ComputePipeline pipeline;
};

inline gpu::BindGroupLayoutEntry uniform_entry(std::uint32_t binding, bool dynamic = false) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, dynamic, 0};
    return e;
}
inline gpu::BindGroupLayoutEntry storage_entry(std::uint32_t binding, bool read_only) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.buffer = gpu::BufferBindingLayout{read_only ? gpu::BufferBindingType::read_only_storage
                                                  : gpu::BufferBindingType::storage,
                                        false, 0};
    return e;
}
inline gpu::BindGroupLayoutEntry texture_entry(std::uint32_t binding) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    // Unfilterable: shaders read it with texelFetch, not through a filtering sampler.
    e.texture = gpu::TextureBindingLayout{gpu::SampleType::float_unfilterable, gpu::ViewDimension::d2, false};
    return e;
}
inline gpu::BindGroupLayoutEntry storage_texture_entry(std::uint32_t binding, gpu::TextureFormat format) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only, format, gpu::ViewDimension::d2};
    return e;
}

inline Kernel kernel(const GpuContext& context, const std::string& label, std::initializer_list<std::string_view> pieces,
                     std::vector<gpu::BindGroupLayoutEntry> entries) {
    // These are views, so the text behind the pieces has to live until the module is built.
    std::vector<std::string_view> all(pieces);
    auto module = utils::shader_module(context, label, all);
    auto layout = context.device.create_bind_group_layout(label, std::move(entries));
    return {layout, utils::compute_pipeline(context, label, module, "main", {layout})};
}

// The copy usages let a test fill the buffer and read its results back.
inline gpu::Buffer storage_buffer(const GpuContext& context, const std::string& label, std::uint64_t size) {
    return context.device.create_buffer(
        {label, size, gpu::BufferUsage::storage | gpu::BufferUsage::copy_src | gpu::BufferUsage::copy_dst});
}

}  // namespace irisel::testing

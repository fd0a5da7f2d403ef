/*
 * Builds the GPU objects that compute passes share: shader modules, pipelines, the uniform buffer
 * of tile origins and the layout entries for nine textures. A module made by shader_module goes
 * into compute_pipeline, whose layouts fix the group numbers by their order. The functions keep no
 * state here and create everything through the device and queue of the context.
 */
#include "engine/utils/shaders.hpp"

#include <cstring>

#include "engine/buffer/input_buffer.hpp"
#include "engine/glsl.hpp"

namespace irisel::utils {

gpu::ShaderModule shader_module(const GpuContext& context, const std::string& label,
                                std::span<const std::string_view> pieces) {
    // Runs before the module is created, so that the precompiled shaders are already registered by
    // then.
    register_engine_shaders();
    std::string code(glsl::prelude);
    for (auto piece : pieces) code += piece;
    return context.device.create_shader_module({label, std::move(code)});
}

gpu::ComputePipeline compute_pipeline(const GpuContext& context, const std::string& label,
                                      const gpu::ShaderModule& module, const std::string& entry_point,
                                      const std::vector<gpu::BindGroupLayout>& layouts,
                                      std::vector<gpu::PipelineConstant> constants) {
    auto layout = context.device.create_pipeline_layout(label, layouts);
    return context.device.create_compute_pipeline({label, layout, module, entry_point, std::move(constants)});
}

gpu::Buffer tile_uniforms(const GpuContext& context, const std::string& label,
                          std::span<const buffer::ImageTile> tiles) {
    // At least one slot, so that an empty tile list still gives a buffer that can be bound: 0
    // tiles take 256 bytes, 3 tiles take 768.
    std::uint64_t slots = std::max<std::size_t>(tiles.size(), 1);
    auto uniforms = context.device.create_buffer(
        {label, kUniformSlot * slots, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Tile record;
        record.origin[0] = tiles[i].origin[0];
        record.origin[1] = tiles[i].origin[1];
        std::byte bytes[sizeof(Tile)];
        std::memcpy(bytes, &record, sizeof record);
        // Only the 16 bytes of the record are written at the start of its slot; tile 2 lands at
        // byte 512.
        context.queue.write_buffer(uniforms, i * kUniformSlot, bytes);
    }
    return uniforms;
}

std::vector<gpu::BindGroupLayoutEntry> neighbour_entries() {
    std::vector<gpu::BindGroupLayoutEntry> entries;
    for (std::uint32_t binding = 0; binding < 9; ++binding) {
        gpu::BindGroupLayoutEntry e;
        e.binding = binding;
        e.visibility = gpu::ShaderStage::compute;
        e.texture = gpu::TextureBindingLayout{gpu::SampleType::float_filterable, gpu::ViewDimension::d2, false};
        entries.push_back(e);
    }
    return entries;
}

void register_engine_shaders() { glsl::register_precompiled(); }

}  // namespace irisel::utils

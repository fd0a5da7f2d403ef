#include "engine/ops/sharpen/sharpen.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/glsl.hpp"
#include "engine/ops/neighbours.hpp"
#include "engine/ops/sharpen/glsl.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::ops::sharpen {

SharpenUniform map_parameters(const vantrel_core::edit::SharpenParameters& p, float resolution_scale) {
    SharpenUniform u;
    const float s = std::min(resolution_scale, 1.0f) * std::min(3.0f, std::max(0.5f, p.radius));
    const float sigma = std::max(0.5f, s);
    const float taps = std::ceil(3.0f * sigma);
    u.taps = taps <= 0.0f ? 1 : std::min(9, static_cast<int>(taps));
    float g[10] = {};
    float total = 0.0f;
    for (int k = 0; k <= u.taps; ++k) {
        g[k] = std::exp(-static_cast<float>(k * k) / (2.0f * sigma * sigma));
        total += k == 0 ? g[k] : 2.0f * g[k];
    }
    for (int k = 0; k <= u.taps; ++k) u.weights[k] = g[k] / total;
    const float fade = s < 0.5f ? 2.0f * s : 1.0f;
    u.gain = std::min(1.5f, std::max(0.0f, p.amount)) * 1.5f * fade;
    u.overshoot = 2.0f * std::min(1.0f, std::max(0.0f, p.detail));
    u.threshold = 0.08f * std::min(1.0f, std::max(0.0f, p.masking));
    return u;
}

Sharpen::Sharpen(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output) {
    glsl::register_precompiled();
    const std::string_view pieces[] = {irisel::glsl::color_common, irisel::glsl::neighbours, glsl::sharpen};
    auto module = utils::shader_module(context, "sharpen", pieces);
    auto entries = utils::neighbour_entries();
    gpu::BindGroupLayoutEntry out{9, gpu::ShaderStage::compute};
    out.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                           gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{10, gpu::ShaderStage::compute};
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    entries.push_back(out);
    entries.push_back(params);
    auto layout = context.device.create_bind_group_layout("sharpen", entries);
    params_ = context.device.create_buffer({"sharpen_params",
                                            std::max<std::uint64_t>(output->tiles.size(), 1) * utils::kUniformSlot,
                                            gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    const auto neighbours = neighbours::create(context.device, *input);
    for (std::size_t i = 0; i < output->tiles.size(); ++i) {
        const auto& tile = output->tiles[i];
        const auto index = neighbours.index_of(tile.origin);
        auto group_entries = neighbours.entries(index[0], index[1]);
        group_entries.push_back({9, tile.texture.create_view()});
        group_entries.push_back({10, gpu::BufferBinding{params_, i * utils::kUniformSlot, sizeof(SharpenUniform)}});
        tiles_.push_back({context.device.create_bind_group({"sharpen", layout, std::move(group_entries)}),
                          {static_cast<std::int32_t>(tile.origin[0]), static_cast<std::int32_t>(tile.origin[1])},
                          {static_cast<std::int32_t>(index[0]), static_cast<std::int32_t>(index[1])},
                          tile.width(),
                          tile.height()});
    }
    pipeline_ = utils::compute_pipeline(context, "sharpen", module, "main", {layout});
    if (!input->tiles.empty()) {
        const auto b = neighbours.bounds();
        bounds_ = {neighbours.corner[0], neighbours.corner[1], static_cast<std::uint32_t>(b[2]) - neighbours.corner[0],
                   static_cast<std::uint32_t>(b[3]) - neighbours.corner[1]};
    }
    tile_size_ = input->tile_size;
    resolution_scale_ =
        static_cast<float>(input->size.width) / static_cast<float>(std::max(input->full_size.width, 1u));
}

void Sharpen::encode(const GpuContext& context, const Parameters& parameters) {
    SharpenUniform u = map_parameters(parameters, resolution_scale_);
    u.bounds[0] = static_cast<float>(bounds_[0]);
    u.bounds[1] = static_cast<float>(bounds_[1]);
    u.bounds[2] = static_cast<float>(bounds_[0] + bounds_[2]);
    u.bounds[3] = static_cast<float>(bounds_[1] + bounds_[3]);
    u.tile_size = static_cast<float>(tile_size_);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        std::memcpy(u.origin, tiles_[i].origin.data(), sizeof u.origin);
        std::memcpy(u.index, tiles_[i].index.data(), sizeof u.index);
        context.queue.write_buffer(params_, i * utils::kUniformSlot, std::as_bytes(std::span(&u, 1)));
    }
    auto encoder = context.device.create_command_encoder("sharpen");
    auto pass = encoder.begin_compute_pass("sharpen");
    pass.set_pipeline(pipeline_);
    for (const auto& t : tiles_) {
        pass.set_bind_group(0, t.group);
        pass.dispatch_workgroups((t.width + 15) / 16, (t.height + 15) / 16, 1);
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

}  // namespace irisel::ops::sharpen

namespace irisel::pipeline::stages {

Modifier sharpen() { return modifier<ops::sharpen::Sharpen>(); }

}  // namespace irisel::pipeline::stages

#include "engine/ops/lens/lens_correction.hpp"

#include <algorithm>
#include <cmath>

#include "engine/glsl.hpp"
#include "engine/ops/lens/glsl.hpp"
#include "engine/ops/neighbours.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::ops::lens {
namespace {

bool has_perspective(const Perspective& p) { return p.vertical != 0.0f || p.horizontal != 0.0f; }

}  // namespace

LensParams lens_params(const LensParameters& p, std::array<std::uint32_t, 2> image_size,
                       const std::array<float, 4>& bounds, std::uint32_t tile_size) {
    LensParams u;
    const float w = static_cast<float>(image_size[0]), h = static_cast<float>(image_size[1]);
    u.image_size[0] = w;
    u.image_size[1] = h;
    u.tile_size = static_cast<float>(tile_size);
    u.knot_count = p.knots.empty() ? 1 : static_cast<std::uint32_t>(std::min(p.knots.size(), kMaxKnots));
    u.half_diagonal = std::max(std::hypot(w, h) * 0.5f, 1.0f);
    std::copy(bounds.begin(), bounds.end(), u.bounds);
    for (auto& k : u.knots) {
        k[0] = 0.0f;
        k[1] = k[2] = k[3] = 1.0f;
    }
    for (auto& g : u.gains) std::fill(std::begin(g), std::end(g), 1.0f);
    for (int i = 0; i < 3; ++i) u.perspective[i][i] = 1.0f;
    if (has_perspective(p.perspective)) {
        const auto m = perspective_homography(p.perspective.vertical, p.perspective.horizontal, w, h,
                                              std::max(p.zoom, 1.0f));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) u.perspective[i][j] = static_cast<float>(m[i * 3 + j]);
        u.has_perspective = 1;
    }
    for (std::size_t k = 0; k < std::min(p.knots.size(), kMaxKnots); ++k) {
        const auto& knot = p.knots[k];
        u.knots[k][0] = knot.radius;
        u.knots[k][1] = knot.scale[0];
        u.knots[k][2] = knot.scale[1];
        u.knots[k][3] = knot.scale[2];
        u.gains[k / 4][k % 4] = knot.gain;
    }
    return u;
}

float lens_reach(const LensParameters& p, std::uint32_t width, std::uint32_t height) {
    auto dev = [](const LensKnot& k) {
        return std::max({std::fabs(k.scale[0] - 1.0f), std::fabs(k.scale[1] - 1.0f), std::fabs(k.scale[2] - 1.0f)});
    };
    float f = 0.0f;
    if (!p.knots.empty()) f = dev(p.knots.back());
    for (const auto& k : p.knots) {
        const float product = std::min(1.0f, std::max(0.0f, k.radius)) * dev(k);
        if (!std::isnan(product)) f = std::max(f, product);
    }
    double pmax = 0.0;
    if (p.perspective.vertical != 0.0f || p.perspective.horizontal != 0.0f) {
        const double w = width, h = height;
        const auto m = perspective_homography(p.perspective.vertical, p.perspective.horizontal, w, h,
                                              std::max(p.zoom, 1.0f));
        for (int i = 0; i <= 32; ++i) {
            const double t = i / 32.0;
            const double points[4][2] = {{-w / 2 + t * w, -h / 2}, {-w / 2 + t * w, h / 2}, {-w / 2, -h / 2 + t * h},
                                         {w / 2, -h / 2 + t * h}};
            for (const auto& q : points) {
                const double x = m[0] * q[0] + m[1] * q[1] + m[2];
                const double y = m[3] * q[0] + m[4] * q[1] + m[5];
                const double d = m[6] * q[0] + m[7] * q[1] + m[8];
                const double distance = std::hypot(x / d - q[0], y / d - q[1]);
                if (!std::isnan(distance)) pmax = std::max(pmax, distance);
            }
        }
    }
    return std::hypot(static_cast<float>(width), static_cast<float>(height)) * 0.5f * f + static_cast<float>(pmax) +
           2.0f;
}

bool LensCorrection::is_identity(const Parameters& p) {
    const bool neutral = std::all_of(p.knots.begin(), p.knots.end(), [](const LensKnot& k) {
        return k.scale[0] == 1.0f && k.scale[1] == 1.0f && k.scale[2] == 1.0f && k.gain == 1.0f;
    });
    return neutral && !has_perspective(p.perspective);
}

LensCorrection::LensCorrection(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output) {
    glsl::register_precompiled();
    const std::string_view pieces[] = {irisel::glsl::color_common, irisel::glsl::neighbours, glsl::lens};
    auto module = utils::shader_module(context, "lens", pieces);
    auto entries = utils::neighbour_entries();
    gpu::BindGroupLayoutEntry out{9, gpu::ShaderStage::compute};
    out.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                           gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{10, gpu::ShaderStage::compute};
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry tile{11, gpu::ShaderStage::compute};
    tile.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry sampler{12, gpu::ShaderStage::compute};
    sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    for (const auto& e : {out, params, tile, sampler}) entries.push_back(e);
    auto layout = context.device.create_bind_group_layout("lens", entries);
    gpu::SamplerDescriptor s;
    s.label = "lens";
    s.mag_filter = gpu::FilterMode::linear;
    s.min_filter = gpu::FilterMode::linear;
    sampler_ = context.device.create_sampler(s);
    pipeline_ = utils::compute_pipeline(context, "lens", module, "main", {layout});
    params_ = context.device.create_buffer(
        {"lens_params", sizeof(LensParams), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    const auto neighbours = neighbours::create(context.device, *input);
    for (const auto& t : output->tiles) {
        const auto index = neighbours.index_of(t.origin);
        const std::int32_t info[4] = {static_cast<std::int32_t>(t.origin[0]), static_cast<std::int32_t>(t.origin[1]),
                                      static_cast<std::int32_t>(index[0]), static_cast<std::int32_t>(index[1])};
        auto buffer = context.device.create_buffer({"lens_tile", 16, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
        context.queue.write_buffer(buffer, 0, std::as_bytes(std::span(info)));
        auto group_entries = neighbours.entries(index[0], index[1]);
        group_entries.push_back({9, t.texture.create_view()});
        group_entries.push_back({10, gpu::BufferBinding{params_}});
        group_entries.push_back({11, gpu::BufferBinding{buffer}});
        group_entries.push_back({12, sampler_});
        tiles_.push_back({context.device.create_bind_group({"lens_tile", layout, std::move(group_entries)}), t.width(),
                          t.height()});
        tile_buffers_.push_back(buffer);
    }
    image_size_ = {input->size.width, input->size.height};
    if (!input->tiles.empty()) {
        const auto b = neighbours.bounds();
        bounds_ = {neighbours.corner[0], neighbours.corner[1], static_cast<std::uint32_t>(b[2]) - neighbours.corner[0],
                   static_cast<std::uint32_t>(b[3]) - neighbours.corner[1]};
    }
    tile_size_ = input->tile_size;
}

void LensCorrection::encode(const GpuContext& context, const Parameters& parameters) {
    const std::array<float, 4> bounds{static_cast<float>(bounds_[0]), static_cast<float>(bounds_[1]),
                                      static_cast<float>(bounds_[0] + bounds_[2]),
                                      static_cast<float>(bounds_[1] + bounds_[3])};
    const LensParams u = lens_params(parameters, image_size_, bounds, tile_size_);
    context.queue.write_buffer(params_, 0, std::as_bytes(std::span(&u, 1)));
    auto encoder = context.device.create_command_encoder("lens");
    auto pass = encoder.begin_compute_pass("lens");
    pass.set_pipeline(pipeline_);
    for (const auto& t : tiles_) {
        pass.set_bind_group(0, t.group);
        pass.dispatch_workgroups((t.width + 15) / 16, (t.height + 15) / 16, 1);
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

}  // namespace irisel::ops::lens

namespace irisel::pipeline::stages {

Modifier lens_corrections() { return modifier<ops::lens::LensCorrection>(); }

}  // namespace irisel::pipeline::stages

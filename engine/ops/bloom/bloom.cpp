/*
 * Adds a glow to a tiled image on the GPU: the input tiles are reduced to one small analysis
 * image, that image is blurred in four one-directional passes, and the narrow and wide results are
 * bound beside each tile for the composite. The constructor fixes what depends on the image size:
 * textures, uniform slots, bind groups and pipelines. encode converts the parameters, fills the
 * slots and records the dispatches, so it can run again with new values. After adopt_shared,
 * encode runs the composite alone and relies on the other instance having submitted its glow
 * first.
 */
#include "engine/ops/bloom/bloom.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cmath>

#include "engine/glsl.hpp"
#include "engine/ops/bloom/glsl.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::ops::bloom {
namespace {

// Writes only sizeof(T) bytes at the start of the slot. The slot stride must match the offsets
// used when the bind groups were made, or a pass reads another record.
template <class T>
void write_slot(const GpuContext& context, const gpu::Buffer& buffer, std::size_t slot, const T& record) {
    context.queue.write_buffer(buffer, slot * utils::kUniformSlot, std::as_bytes(std::span(&record, 1)));
}

// Division rounded up, so a partly filled last group still runs: 17 pixels in groups of 16 give 32
// / 16 = 2. Zero pixels give zero groups.
std::uint32_t groups_of(std::uint32_t n, std::uint32_t size) { return (n + size - 1) / size; }

gpu::BindGroupLayoutEntry texture_entry(std::uint32_t binding, gpu::SampleType type) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.texture = gpu::TextureBindingLayout{type, gpu::ViewDimension::d2, false};
    return e;
}

gpu::BindGroupLayoutEntry storage_entry(std::uint32_t binding) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                         gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    return e;
}

// The offset is fixed when the bind group is made, not when it is set, so each slot needs a bind
// group of its own.
gpu::BindGroupLayoutEntry uniform_entry(std::uint32_t binding) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    return e;
}

gpu::BindGroupLayoutEntry sampler_entry(std::uint32_t binding) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    return e;
}

// The sRGB transfer curve, decoding.
float decode(float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); }

}  // namespace

// Turns the user's settings into shader values. The sigmas come out in analysis pixels: with a
// 6000 × 4000 image, full_scale 8 and radius 0.5, the narrow one is 0.0155 * 6000 / 8 = 11.625 and
// the wide one 34.875.
Mapping map_parameters(const vantrel_core::edit::BloomParameters& p, std::array<std::uint32_t, 2> full_size,
                       std::uint32_t full_scale) {
    Mapping m;
    const float t = std::clamp(p.threshold, 0.0f, 1.0f);
    m.threshold = t;
    // The knee spans 0.1 either side of the threshold on the sRGB curve and is then decoded to
    // linear light: a threshold of 0.5 gives about 0.133 and 0.319. When the lower edge would
    // reach zero or less, -1 puts it strictly below black.
    m.knee[0] = t - 0.1f <= 0.0f ? -1.0f : decode(t - 0.1f);
    m.knee[1] = decode(t + 0.1f);
    const float r = std::clamp(p.radius, 0.0f, 1.0f);
    // Scaling by the long edge keeps the blur the same share of the picture at different sizes.
    // The squared radius gives finer control near zero, and the floor of 1 on full_scale prevents
    // a division by zero.
    m.sigma_narrow = (0.004f + 0.046f * r * r) * static_cast<float>(std::max(full_size[0], full_size[1])) /
                     static_cast<float>(std::max(full_scale, 1u));
    m.sigma_wide = 3.0f * m.sigma_narrow;
    // A negative amount counts as zero; there is no upper limit, so an amount of 1.5 gives a
    // strength of 3.
    m.strength = 2.0f * std::max(p.amount, 0.0f);
    return m;
}

// The order matters: the bind groups made in the tile loop use the textures, layouts, buffers and
// sampler created before it.
Bloom::Bloom(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output) {
    glsl::register_precompiled();
    grid_ = tile_grid(*input, kTarget);
    const char* labels[] = {"bloom_base", "bloom_scratch", "bloom_narrow", "bloom_wide"};
    std::array<gpu::TextureView, 4> views;
    for (int i = 0; i < 4; ++i) {
        textures_[i] = context.device.create_texture(
            {labels[i],
             {grid_.low[0], grid_.low[1], 1},
             1,
             1,
             gpu::TextureDimension::d2,
             gpu::TextureFormat::rgba16float,
             gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding});
        views[i] = textures_[i].create_view();
    }
    // Views 2 and 3 are the narrow and wide results, the only two of the four textures that the
    // composite reads.
    glow_ = {views[2], views[3]};
    auto pass_layout = context.device.create_bind_group_layout(
        "bloom_pass", {texture_entry(0, gpu::SampleType::float_filterable), storage_entry(1), uniform_entry(2),
                       sampler_entry(3)});
    composite_layout_ = context.device.create_bind_group_layout(
        "bloom_composite", {texture_entry(0, gpu::SampleType::float_unfilterable), storage_entry(1), uniform_entry(2),
                            texture_entry(3, gpu::SampleType::float_filterable),
                            texture_entry(4, gpu::SampleType::float_filterable), sampler_entry(5)});
    // The first n slots hold the bright pass records, one per input tile, and the last four hold
    // the blur records. encode works out n again from the buffer's size, so the two must agree on
    // the extra 4.
    const std::size_t n = input->tiles.size();
    pass_params_ = context.device.create_buffer({"bloom_pass_params", (n + 4) * utils::kUniformSlot,
                                                 gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    gpu::SamplerDescriptor sampler;
    sampler.label = "bloom";
    sampler.mag_filter = gpu::FilterMode::linear;
    sampler.min_filter = gpu::FilterMode::linear;
    sampler_ = context.device.create_sampler(sampler);
    // At least one slot is allocated, so an image without tiles does not ask for a buffer of size
    // zero.
    composite_params_ = context.device.create_buffer(
        {"bloom_composite_params", std::max<std::uint64_t>(n, 1) * utils::kUniformSlot,
         gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});

    // Binds the 48 bytes of a single slot. The bright pass and the blurs share this shape, so they
    // differ only in pipeline, textures and slot.
    auto pass_group = [&](const gpu::TextureView& source, const gpu::TextureView& target, std::size_t slot) {
        return context.device.create_bind_group(
            {"bloom_pass",
             pass_layout,
             {{0, source},
              {1, target},
              {2, gpu::BufferBinding{pass_params_, slot * utils::kUniformSlot, sizeof(Pass)}},
              {3, sampler_}}});
    };
    for (std::size_t i = 0; i < std::min(n, output->tiles.size()); ++i) {
        Tile t;
        t.input = input->tiles[i].texture.create_view();
        t.output = output->tiles[i].texture.create_view();
        t.bright_pass = pass_group(t.input, views[0], i);
        t.origin = output->tiles[i].origin;
        t.size = {output->tiles[i].width(), output->tiles[i].height()};
        tiles_.push_back(std::move(t));
        // The tile has to be in tiles_ first, because composite_group reads its views from there
        // by index.
        tiles_.back().composite = composite_group(context, i);
    }
    // The chain is base to scratch to narrow, then narrow to scratch to wide. Scratch is needed
    // because one dispatch cannot sample a texture and write it as storage. The wide blur starts
    // from the narrow result, so its total spread is sqrt(1 + 9), about 3.16 narrow sigmas.
    blur_groups_ = {pass_group(views[0], views[1], n), pass_group(views[1], views[2], n + 1),
                    pass_group(views[2], views[1], n + 2), pass_group(views[1], views[3], n + 3)};

    const std::string_view bright_pieces[] = {irisel::glsl::color_common, irisel::glsl::analysis, glsl::bloom_pass,
                                              glsl::bright_pass};
    const std::string_view blur_pieces[] = {irisel::glsl::color_common, irisel::glsl::analysis, glsl::bloom_pass,
                                            glsl::blur};
    const std::string_view composite_pieces[] = {irisel::glsl::color_common, glsl::composite};
    bright_pass_ = utils::compute_pipeline(context, "bright_pass",
                                           utils::shader_module(context, "bloom", bright_pieces), "main", {pass_layout});
    blur_ = utils::compute_pipeline(context, "blur", utils::shader_module(context, "bloom", blur_pieces), "main",
                                    {pass_layout});
    composite_ = utils::compute_pipeline(context, "composite", utils::shader_module(context, "bloom", composite_pieces),
                                         "main", {composite_layout_});
}

// Captures the views in glow_ as they are now, so the groups must be made again whenever glow_
// changes.
gpu::BindGroup Bloom::composite_group(const GpuContext& context, std::size_t i) const {
    return context.device.create_bind_group(
        {"bloom_composite",
         composite_layout_,
         {{0, tiles_[i].input},
          {1, tiles_[i].output},
          {2, gpu::BufferBinding{composite_params_, i * utils::kUniformSlot, sizeof(Composite)}},
          {3, glow_[0]},
          {4, glow_[1]},
          {5, sampler_}}});
}

// Replaces this stage's glow with the other's and rebuilds the composite groups around it. grid_
// stays this stage's own and still supplies the composite scale, so the other must have been built
// on a matching grid. No method here sets shared_ back to false.
void Bloom::adopt_shared(const GpuContext& context, const Bloom& other) {
    glow_ = other.glow_;
    textures_ = other.textures_;  // keeps the adopted glow alive
    shared_ = true;
    for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i].composite = composite_group(context, i);
}

void Bloom::encode(const GpuContext& context, const Parameters& parameters) {
    const Mapping m = map_parameters(parameters, grid_.full_size, grid_.full_scale);
    const std::size_t n = std::min(tiles_.size(), grid_.tiles.size());
    // Recovers the input tile count the constructor used, which can exceed the number of stored
    // tiles. With 6 input tiles the buffer has 10 slots, so the blur records go to slots 6 to 9,
    // where blur_groups_ looks for them.
    const std::size_t slots = (pass_params_.size() / utils::kUniformSlot) - 4;
    for (std::size_t i = 0; i < n; ++i) {
        write_slot(context, pass_params_, i, Pass{grid_.tiles[i], m.sigma_narrow, m.threshold, {m.knee[0], m.knee[1]}});
        write_slot(context, composite_params_, i,
                   Composite{{tiles_[i].origin[0], tiles_[i].origin[1]}, grid_.step, m.strength});
    }
    // Sigmas follow the order of blur_groups_: two narrow passes, then two wide. k % 2 makes the
    // first of each pair horizontal and the second vertical.
    const float sigmas[] = {m.sigma_narrow, m.sigma_narrow, m.sigma_wide, m.sigma_wide};
    for (std::uint32_t k = 0; k < 4; ++k)
        write_slot(context, pass_params_, slots + k, Pass{grid_.whole(k % 2), sigmas[k], m.threshold, {m.knee[0], m.knee[1]}});

    auto encoder = context.device.create_command_encoder("bloom");
    auto pass = encoder.begin_compute_pass("bloom");
    // With an adopted glow there is nothing to compute, and the bright pass and blur groups still
    // point at the views made in the constructor.
    if (!shared_) {
        pass.set_pipeline(bright_pass_);
        for (std::size_t i = 0; i < n; ++i) {
            pass.set_bind_group(0, tiles_[i].bright_pass);
            // Groups are counted in analysis pixels, not input pixels: a tile that owns 13 × 5 of
            // them needs 2 × 1 groups, and one that owns none runs nothing.
            pass.dispatch_workgroups(groups_of(grid_.tiles[i].count[0], 8), groups_of(grid_.tiles[i].count[1], 8), 1);
        }
        pass.set_pipeline(blur_);
        // Must run in array order, as each blur reads what the one before it wrote.
        for (const auto& group : blur_groups_) {
            pass.set_bind_group(0, group);
            pass.dispatch_workgroups(groups_of(grid_.low[0], 16), groups_of(grid_.low[1], 16), 1);
        }
    }
    pass.set_pipeline(composite_);
    // Runs at full resolution over the output tiles, whether the glow is this stage's own or
    // adopted.
    for (const auto& t : tiles_) {
        pass.set_bind_group(0, t.composite);
        pass.dispatch_workgroups(groups_of(t.size[0], 16), groups_of(t.size[1], 16), 1);
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

void Bloom::debug(vantrel_core::edit::DebugOut& out) const {
    using namespace vantrel_core::edit;
    // The glow appears through its views; the textures behind them are not listed.
    DebugRecord(out, "Bloom")
        .field("bright_pass", bright_pass_)
        .field("blur", blur_)
        .field("composite", composite_)
        .field("pass_params", pass_params_)
        .field("tiles", debug_each(tiles_, [](DebugOut& o, const Tile& t) {
            DebugRecord(o, "Tile")
                .field("bright_pass", t.bright_pass)
                .field("composite", t.composite)
                .field("input", t.input)
                .field("output", t.output)
                .field("origin", t.origin)
                .field("size", t.size)
                .finish();
        }))
        .field("blur_groups", blur_groups_)
        .field("composite_bindings", DebugWith{[this](DebugOut& o) {
            DebugRecord(o, "CompositeBindings")
                .field("layout", composite_layout_)
                .field("params", composite_params_)
                .field("glow", glow_)
                .field("sampler", sampler_)
                .finish();
        }})
        .field("shared", shared_)
        .field("grid", grid_)
        .finish();
}

}  // namespace irisel::ops::bloom

namespace irisel::pipeline::stages {

// Needs no device or image here; those reach the stage through Bloom's constructor and encode.
Modifier bloom() { return modifier<ops::bloom::Bloom>(); }

}  // namespace irisel::pipeline::stages

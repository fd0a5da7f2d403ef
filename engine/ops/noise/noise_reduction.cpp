/*
 * Reduces noise in one compute pass: a low-resolution chroma analysis, then an apply step for each
 * output tile that reads the input with its neighbours and the smoothed chroma. The constructor
 * fixes the grid, textures, bind groups and workgroup ranges; encode() maps the user's settings to
 * shader values, writes the uniform records and chooses which passes run. The smoothing always
 * ends in the same texture, so the apply groups need no change when the number of passes does. A
 * stage can adopt another's chroma and then runs only its apply step.
 */
#include "engine/ops/noise/noise_reduction.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/glsl.hpp"
#include "engine/ops/noise/glsl.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::ops::noise {
namespace {

// Copies the bytes of the record as they are, so T must be trivially copyable and laid out as the
// shader's uniform block expects. The slot offset must equal the one bound in the matching group.
template <class T>
void write_slot(const GpuContext& context, const gpu::Buffer& buffer, std::size_t slot, const T& record) {
    context.queue.write_buffer(buffer, slot * utils::kUniformSlot, std::as_bytes(std::span(&record, 1)));
}

std::uint32_t groups_of(std::uint32_t n, std::uint32_t size) { return (n + size - 1) / size; }

gpu::Texture chroma_texture(const GpuContext& context, const char* label, const std::array<std::uint32_t, 3>& low) {
    return context.device.create_texture({label,
                                          {low[0], low[1], 1},
                                          1,
                                          1,
                                          gpu::TextureDimension::d2,
                                          gpu::TextureFormat::rgba16float,
                                          gpu::TextureUsage::texture_binding | gpu::TextureUsage::storage_binding});
}

// Write-only, so a pass cannot read back its target; this is why the smoothing needs two textures
// to alternate between.
gpu::BindGroupLayoutEntry storage_entry(std::uint32_t binding) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                         gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    return e;
}

gpu::BindGroupLayoutEntry uniform_entry(std::uint32_t binding) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    return e;
}

// The sample type is left to the caller, because the chroma passes bind an unfilterable texture
// while the apply step samples its chroma through a linear sampler.
gpu::BindGroupLayoutEntry texture_entry(std::uint32_t binding, gpu::SampleType type) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.texture = gpu::TextureBindingLayout{type, gpu::ViewDimension::d2, false};
    return e;
}

gpu::ComputePipeline pass_pipeline(const GpuContext& context, const char* label, std::span<const std::string_view> pieces,
                                   const gpu::BindGroupLayout& layout) {
    auto module = utils::shader_module(context, label, pieces);
    return utils::compute_pipeline(context, label, module, "main", {layout});
}

}  // namespace

// Turns user settings into shader values, clamping each to 0 to 1 first. When color is not
// positive, the chroma fields keep the defaults of Mapping and encode() skips the analysis.
Mapping map_parameters(const vantrel_core::edit::NoiseParameters& p, float resolution_scale) {
    Mapping m;
    const float c = std::clamp(p.color, 0.0f, 1.0f);
    if (p.color > 0.0f) {
        m.chroma = true;
        // Between 1 and 5 passes: a color of 0.1 rounds 0.4 down and gives 1, 0.5 gives 3, and 1
        // gives 5. The group arrays and the uniform slots are sized for that maximum.
        m.passes = static_cast<std::uint32_t>(std::round(4.0f * c)) + 1;
        // More detail narrows the guide: 1.5 at a color_detail of 0, down to 0.25 at 1.
        m.guide_sigma = 1.5f - 1.25f * std::clamp(p.color_detail, 0.0f, 1.0f);
        m.chroma_sigma = 0.3f * c + 0.04f;
    }
    // A reduced render gets proportionally less strength: full luminance at half resolution gives
    // 0.05 * 1 * 0.5 = 0.025. A scale above 1 does not raise it.
    m.strength = 0.05f * std::clamp(p.luminance, 0.0f, 1.0f) * std::min(resolution_scale, 1.0f);
    m.keep_detail = 0.4f * std::clamp(p.luminance_detail, 0.0f, 1.0f);
    // Fades the chroma in over the lowest tenth of the slider: 0.05 gives 0.5, and from 0.1 on the
    // value is 1. It is zero when color is not positive, which makes encode() pick the variant
    // without chroma.
    m.color = std::min(10.0f * c, 1.0f);
    return m;
}

NoiseReduction::NoiseReduction(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output) {
    glsl::register_precompiled();
    const auto full = input->full_size;
    const std::uint32_t long_side = std::max(full.width, full.height);
    // The grid's target is a quarter of the full image's long side, rounded up and at least 1:
    // 6000 gives 1500, 6001 gives 1501. It comes from full_size, so a reduced render of the same
    // image asks for the same target.
    grid_ = tile_grid(*input, std::max<std::uint32_t>((long_side + 3) / 4, 1));
    // The order matters below: base receives the downsampled input, while a and b take turns in
    // the smoothing.
    textures_ = {chroma_texture(context, "noise_chroma_base", grid_.low), chroma_texture(context, "noise_chroma_a", grid_.low),
                 chroma_texture(context, "noise_chroma_b", grid_.low)};
    const gpu::TextureView base = textures_[0].create_view(), a = textures_[1].create_view(),
                           b = textures_[2].create_view();

    auto chroma_layout = context.device.create_bind_group_layout(
        "noise_chroma", {texture_entry(13, gpu::SampleType::float_unfilterable), storage_entry(14), uniform_entry(15)});
    // The neighbour tiles come first, then the output at 9, the parameters at 10, the chroma at 11
    // and its sampler at 12. apply_bind_group() must use the same numbers.
    auto apply_entries = utils::neighbour_entries();
    apply_entries.push_back(storage_entry(9));
    apply_entries.push_back(uniform_entry(10));
    // Must be filterable, because binding 12 is a filtering sampler and WebGPU does not let one
    // sample an unfilterable texture.
    apply_entries.push_back(texture_entry(11, gpu::SampleType::float_filterable));
    gpu::BindGroupLayoutEntry sampler_entry{12, gpu::ShaderStage::compute};
    sampler_entry.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    apply_entries.push_back(sampler_entry);
    apply_bindings_.layout = context.device.create_bind_group_layout("noise_apply", apply_entries);

    const std::size_t n = input->tiles.size();
    // One slot for each input tile, followed by five for the longest run of smoothing passes.
    chroma_params_ = context.device.create_buffer({"noise_chroma_params", (n + 5) * utils::kUniformSlot,
                                                   gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    // Binds a slot whose record is not written yet; encode() fills it in before the pass that
    // reads it is submitted.
    auto chroma_group = [&](const gpu::TextureView& source, const gpu::TextureView& target, std::size_t slot) {
        return context.device.create_bind_group(
            {"noise_chroma",
             chroma_layout,
             {{13, source}, {14, target}, {15, gpu::BufferBinding{chroma_params_, slot * utils::kUniformSlot, sizeof(ChromaPass)}}}});
    };
    // Each input tile writes its own part of base, and the dispatch size comes from that tile's
    // pixel count in the low grid, in groups of 8.
    for (std::size_t i = 0; i < std::min(n, grid_.tiles.size()); ++i)
        downsample_groups_.push_back({chroma_group(input->tiles[i].texture.create_view(), base, i),
                                      {groups_of(grid_.tiles[i].count[0], 8), groups_of(grid_.tiles[i].count[1], 8)}});
    // Only the passes the strength asks for run; they alternate between a and b so that the last one
    // writes a, which the apply pass reads: an odd count starts from the base into a, an even one into b.
    const std::pair<gpu::TextureView, gpu::TextureView> odd_steps[] = {{base, a}, {a, b}, {b, a}, {a, b}, {b, a}};
    // Both tables end with b to a. Four passes run base to b, b to a, a to b, b to a; two passes
    // stop after the second step, again in a.
    const std::pair<gpu::TextureView, gpu::TextureView> even_steps[] = {{base, b}, {b, a}, {a, b}, {b, a}};
    // The odd and even groups share the slots from n on: pass k reads the same record in either
    // table, and only its textures differ.
    for (std::size_t k = 0; k < 5; ++k) odd_smooth_groups_[k] = chroma_group(odd_steps[k].first, odd_steps[k].second, n + k);
    for (std::size_t k = 0; k < 4; ++k) even_smooth_groups_[k] = chroma_group(even_steps[k].first, even_steps[k].second, n + k);

    gpu::SamplerDescriptor sampler;
    sampler.label = "noise";
    sampler.mag_filter = gpu::FilterMode::linear;
    sampler.min_filter = gpu::FilterMode::linear;
    apply_bindings_.sampler = context.device.create_sampler(sampler);
    // At least one slot, so that an output without tiles does not ask for a buffer of size zero.
    apply_bindings_.params = context.device.create_buffer(
        {"noise_apply_params", std::max<std::uint64_t>(output->tiles.size(), 1) * utils::kUniformSlot,
         gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    apply_bindings_.neighbours = neighbours::create(context.device, *input);
    apply_bindings_.chroma = a;
    // The position i in tiles_ is also the tile's parameter slot, so the order must stay fixed
    // after the groups are bound.
    for (std::size_t i = 0; i < output->tiles.size(); ++i) {
        const auto& tile = output->tiles[i];
        ApplyTile t;
        // The output tile's place in the input's grid. Tiles of the two images need not start at
        // the same pixels, which is why the origin is kept as well.
        t.index = apply_bindings_.neighbours.index_of(tile.origin);
        t.output = tile.texture.create_view();
        t.group = apply_bind_group(apply_bindings_, context.device, t.output, t.index[0], t.index[1], i);
        t.origin = tile.origin;
        t.size = {tile.width(), tile.height()};
        tiles_.push_back(std::move(t));
    }

    const std::string_view downsample_pieces[] = {irisel::glsl::color_common, irisel::glsl::analysis,
                                                  glsl::noise_chroma, glsl::chroma_downsample};
    const std::string_view smooth_pieces[] = {irisel::glsl::color_common, irisel::glsl::analysis, glsl::noise_chroma,
                                              glsl::chroma_smooth};
    downsample_ = pass_pipeline(context, "chroma_downsample", downsample_pieces, chroma_layout);
    smooth_ = pass_pipeline(context, "chroma_smooth", smooth_pieces, chroma_layout);

    if (!input->tiles.empty()) {
        const auto& nb = apply_bindings_.neighbours;
        const auto bb = nb.bounds();
        // Stored as x, y, width and height, whereas bounds() returns two corners; encode() adds
        // them up again. Without input tiles the member keeps its default.
        bounds_ = {nb.corner[0], nb.corner[1], static_cast<std::uint32_t>(bb[2]) - nb.corner[0],
                   static_cast<std::uint32_t>(bb[3]) - nb.corner[1]};
    }
    tile_size_ = input->tile_size;
    // Splits each output tile's workgroups into an interior, where every read stays in one input
    // tile, and a ring that may need the neighbours. This relies on bounds_, tile_size_ and the
    // tile's index being set already.
    for (auto& t : tiles_) {
        // The workgroups from 1 on whose pixels and halo lie inside the input tile at this place.
        for (int a = 0; a < 2; ++a) {
            // The first pixel of the input tile on this axis. extent is how many pixels that tile
            // really has: an image 1000 wide in tiles of 256 leaves 1000 - 768 = 232 for the tile
            // at index 3.
            const std::int64_t own = std::int64_t{bounds_[a]} + std::int64_t{t.index[a]} * tile_size_;
            const std::int64_t extent =
                std::min<std::int64_t>(tile_size_, std::int64_t{bounds_[a]} + bounds_[a + 2] - own);
            const std::int64_t offset = std::int64_t{t.origin[a]} - own;  // 0 where the grids agree
            const std::int64_t group = kApplyGroup[a];
            t.groups[a] = groups_of(t.size[a], kApplyGroup[a]);
            // Groups 1 to end - 1 are interior, so 1 means there are none. Group 0 is never
            // counted, and when even group 1 has a halo reaching before the tile, the loop is
            // skipped. With a group of 16, a halo of 4, offset 0 and a full tile of 256, end stops
            // at 15: group 14 ends at 240 and its halo at 244, but group 15 would need 260.
            std::int64_t end = 1;
            if (offset + group - kHalo >= 0)
                while (end < t.groups[a] && offset + group * (end + 1) + kHalo <= extent) ++end;
            t.interior_end[a] = static_cast<std::uint32_t>(end);
        }
    }
    // How far this render is reduced: 1500 pixels of a full width of 6000 give 0.25. The max keeps
    // a zero width from dividing by zero.
    resolution_scale_ =
        static_cast<float>(input->size.width) / static_cast<float>(std::max(input->full_size.width, 1u));
}

// Returns the pipeline for one combination of options and keeps it for later calls. The reference
// points into apply_, so it stays good while this object lives.
const gpu::ComputePipeline& NoiseReduction::apply_pipeline(const GpuContext& context, bool luminance,
                                                           ApplyChroma chroma, ApplyGroups groups) {
    // Each variant is built when first used (see noise_apply.glsl).
    const std::size_t index =
        (luminance ? 1 : 0) + 2 * static_cast<std::size_t>(chroma) + 6 * static_cast<std::size_t>(groups);
    // The index mixes three digits: luminance counts 1, chroma 2 and groups 6, so luminance with
    // chroma value 2 and groups value 1 gives 1 + 4 + 6 = 11. The factor 6 is 2 times the three
    // chroma modes; a fourth mode would need a larger factor and a larger array.
    if (!apply_[index].state()) {
        std::vector<std::string_view> pieces;
        if (luminance) pieces.push_back(glsl::apply_luminance);
        if (chroma == ApplyChroma::per_pixel) pieces.push_back(glsl::apply_chroma);
        if (chroma == ApplyChroma::per_column) pieces.push_back(glsl::apply_chroma_rows);
        if (groups == ApplyGroups::interior) pieces.push_back(glsl::apply_interior);
        if (groups == ApplyGroups::ring) pieces.push_back(glsl::apply_ring);
        // The common source goes last, so that it sees what the option pieces before it declare.
        pieces.insert(pieces.end(), {irisel::glsl::color_common, irisel::glsl::neighbours, glsl::noise_apply});
        apply_[index] = pass_pipeline(context, "apply", pieces, apply_bindings_.layout);
    }
    return apply_[index];
}

// A group fixes the views and offsets it was made with. Changing anything in the bindings
// afterwards, such as the chroma, has no effect on a tile until its group is made again.
gpu::BindGroup NoiseReduction::apply_bind_group(const ApplyBindings& bindings, const gpu::Device& device,
                                                const gpu::TextureView& output, std::uint32_t ix, std::uint32_t iy,
                                                std::size_t slot) {
    auto entries = bindings.neighbours.entries(ix, iy);
    entries.push_back({9, output});
    entries.push_back({10, gpu::BufferBinding{bindings.params, slot * utils::kUniformSlot, sizeof(Apply)}});
    entries.push_back({11, bindings.chroma});
    entries.push_back({12, bindings.sampler});
    return device.create_bind_group({"noise_apply", bindings.layout, std::move(entries)});
}

// Switches the apply step to another stage's chroma and makes encode() skip its own analysis. The
// other stage must have submitted its analysis before this one is encoded. grid_ is not copied, so
// the step given to the shader is still this stage's own, and the two grids have to match.
void NoiseReduction::adopt_shared(const GpuContext& context, const NoiseReduction& other) {
    apply_bindings_.chroma = other.apply_bindings_.chroma;
    textures_ = other.textures_;  // keeps the adopted chroma alive
    shared_ = true;
    // The old groups still bind this stage's own chroma, so each is made again with the same
    // output, index and slot.
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i].group = apply_bind_group(apply_bindings_, context.device, tiles_[i].output, tiles_[i].index[0],
                                           tiles_[i].index[1], i);
}

void NoiseReduction::encode(const GpuContext& context, const Parameters& parameters) {
    const Mapping m = map_parameters(parameters, resolution_scale_);
    // Also false when color is zero. The chroma texture may then hold old values, but the apply
    // variant chosen below does not use them.
    const bool analyse = m.chroma && !shared_;
    const std::size_t n = downsample_groups_.size();
    if (analyse) {
        for (std::size_t i = 0; i < n; ++i)
            write_slot(context, chroma_params_, i, ChromaPass{grid_.tiles[i], 1, 1, m.guide_sigma, m.chroma_sigma});
        // The second value doubles from pass to pass: 1, 2, 4, 8, 16. All five records are written
        // even if fewer passes run, which keeps the slots independent of the strength.
        for (std::uint32_t k = 0; k < 5; ++k)
            write_slot(context, chroma_params_, n + k,
                       ChromaPass{grid_.whole(0), 1 << k, 0, m.guide_sigma, m.chroma_sigma});
    }
    // Written on every call, even without an analysis, because the strengths come from the
    // parameters while the geometry was fixed by the constructor.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        Apply a;
        a.bounds[0] = static_cast<float>(bounds_[0]);
        a.bounds[1] = static_cast<float>(bounds_[1]);
        // Back from width and height to the far corner.
        a.bounds[2] = static_cast<float>(bounds_[0] + bounds_[2]);
        a.bounds[3] = static_cast<float>(bounds_[1] + bounds_[3]);
        a.origin[0] = static_cast<std::int32_t>(tiles_[i].origin[0]);
        a.origin[1] = static_cast<std::int32_t>(tiles_[i].origin[1]);
        a.index[0] = static_cast<std::int32_t>(tiles_[i].index[0]);
        a.index[1] = static_cast<std::int32_t>(tiles_[i].index[1]);
        a.tile_size = static_cast<float>(tile_size_);
        a.strength = m.strength;
        a.keep_detail = m.keep_detail;
        a.color = m.color;
        a.step = grid_.step;
        a.interior_end[0] = static_cast<std::int32_t>(tiles_[i].interior_end[0]);
        a.interior_end[1] = static_cast<std::int32_t>(tiles_[i].interior_end[1]);
        // The ring is dispatched as one flat run of groups, so the record carries the number of
        // columns needed to turn a running number into a row and a column.
        a.columns = static_cast<std::int32_t>(tiles_[i].groups[0]);
        write_slot(context, apply_bindings_.params, i, a);
    }
    auto encoder = context.device.create_command_encoder("noise");
    auto pass = encoder.begin_compute_pass("noise reduction");
    // The analysis is recorded ahead of the apply step in the same pass; dispatches take effect in
    // order, so the apply step reads finished chroma.
    if (analyse) {
        pass.set_pipeline(downsample_);
        for (const auto& d : downsample_groups_) {
            pass.set_bind_group(0, d.group);
            pass.dispatch_workgroups(d.workgroups[0], d.workgroups[1], 1);
        }
        pass.set_pipeline(smooth_);
        // Keeps k within the group arrays. The parity of this count selects the table: 3 runs base
        // to a, a to b, b to a, and 2 runs base to b, b to a.
        const std::uint32_t passes = std::clamp<std::uint32_t>(m.passes, 1, 5);
        for (std::uint32_t k = 0; k < passes; ++k) {
            pass.set_bind_group(0, passes % 2 ? odd_smooth_groups_[k] : even_smooth_groups_[k]);
            pass.dispatch_workgroups(groups_of(grid_.low[0], 16), groups_of(grid_.low[1], 16), 1);
        }
    }
    // Decides between a single dispatch per tile and the split into interior and ring.
    const bool luminance = m.strength > 0.0f;
    // An invocation's pixels share their chroma taps from a step of 3.9 on (see noise_apply.glsl).
    const ApplyChroma chroma =
        m.color > 0.0f ? (grid_.step >= 3.9f ? ApplyChroma::per_column : ApplyChroma::per_pixel) : ApplyChroma::off;
    // One dispatch covers the whole tile here. It runs even when chroma is off too, so the output
    // tiles are written whatever the settings.
    if (!luminance) {
        pass.set_pipeline(apply_pipeline(context, false, chroma, ApplyGroups::all));
        for (const auto& t : tiles_) {
            pass.set_bind_group(0, t.group);
            pass.dispatch_workgroups(groups_of(t.size[0], 16), groups_of(t.size[1], 16), 1);
        }
    } else {
        pass.set_pipeline(apply_pipeline(context, true, chroma, ApplyGroups::interior));
        for (const auto& t : tiles_) {
            // An end of 1 on either axis means no interior group, and the ring pass below then
            // takes the whole tile.
            if (t.interior_end[0] < 2 || t.interior_end[1] < 2) continue;
            pass.set_bind_group(0, t.group);
            // The interior starts at group 1, so its count is the end minus one, while the
            // dispatch itself numbers its groups from 0.
            pass.dispatch_workgroups(t.interior_end[0] - 1, t.interior_end[1] - 1, 1);
        }
        pass.set_pipeline(apply_pipeline(context, true, chroma, ApplyGroups::ring));
        for (const auto& t : tiles_) {
            pass.set_bind_group(0, t.group);
            // All groups less the interior ones, so that the two passes together handle each group
            // once. With 16 by 16 groups and both ends at 15 this is 256 - 14 * 14 = 60; with no
            // interior the product is zero and every group is left to the ring.
            pass.dispatch_workgroups(t.groups[0] * t.groups[1] - (t.interior_end[0] - 1) * (t.interior_end[1] - 1), 1, 1);
        }
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

// The nested structs are written by lambdas in place. The neighbours appear by type name only,
// which keeps their list of views out of the log, and textures_ is not written.
void NoiseReduction::debug(vantrel_core::edit::DebugOut& out) const {
    using namespace vantrel_core::edit;
    DebugRecord(out, "NoiseReduction")
        .field("downsample", downsample_)
        .field("smooth", smooth_)
        .field("apply", apply_)
        .field("chroma_params", chroma_params_)
        .field("downsample_groups", debug_each(downsample_groups_, [](DebugOut& o, const Dispatch& d) {
            DebugRecord(o, "Dispatch")
                .field("group", d.group)
                .field("workgroups", std::array{d.workgroups[0], d.workgroups[1]})
                .finish();
        }))
        .field("smooth_groups", DebugWith{[this](DebugOut& o) {
            DebugRecord(o, "SmoothGroups").field("odd", odd_smooth_groups_).field("even", even_smooth_groups_).finish();
        }})
        .field("apply_bindings", DebugWith{[this](DebugOut& o) {
            DebugRecord(o, "ApplyBindings")
                .field("layout", apply_bindings_.layout)
                .field("params", apply_bindings_.params)
                .field("neighbours", DebugName{"NeighbourTiles"})
                .field("chroma", apply_bindings_.chroma)
                .field("sampler", apply_bindings_.sampler)
                .finish();
        }})
        .field("tiles", debug_each(tiles_, [](DebugOut& o, const ApplyTile& t) {
            DebugRecord(o, "ApplyTile")
                .field("group", t.group)
                .field("output", t.output)
                .field("origin", t.origin)
                .field("index", t.index)
                .field("size", t.size)
                .field("groups", t.groups)
                .field("interior_end", t.interior_end)
                .finish();
        }))
        .field("grid", grid_)
        .field("bounds", bounds_)
        .field("tile_size", tile_size_)
        .field("resolution_scale", resolution_scale_)
        .field("shared", shared_)
        .finish();
}

}  // namespace irisel::ops::noise

namespace irisel::pipeline::stages {

// Hands the class to the pipeline as a modifier, so that callers can ask for this stage without
// naming its type.
Modifier noise_reduction() { return modifier<ops::noise::NoiseReduction>(); }

}  // namespace irisel::pipeline::stages

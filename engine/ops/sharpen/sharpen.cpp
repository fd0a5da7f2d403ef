/*
 * Turns sharpening parameters into per-tile uniforms and runs one compute pass over the output
 * tiles. The constructor does the work that depends only on the images: it splits each tile into
 * block regions, writes their first blocks to a buffer once and builds one bind group per tile.
 * Each encode then derives the kernel, fills a uniform slot per tile and dispatches the regions,
 * first those that stay inside a tile, then those that reach across tiles. The tap count links the
 * two halves: map_parameters chooses it, and pipelines_for builds and keeps a pipeline pair for it
 * on first use.
 */
#include "engine/ops/sharpen/sharpen.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/glsl.hpp"
#include "engine/ops/grid_rect.hpp"
#include "engine/ops/neighbours.hpp"
#include "engine/ops/sharpen/glsl.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::ops::sharpen {

// The radius is held to 0.5 to 3 and shrinks with the resolution scale, so a reduced image is
// blurred over about the same part of the picture. A scale above 1 counts as 1. Radius 2 at scale
// 0.5 gives s = 1, sigma 1 and 3 taps.
SharpenUniform map_parameters(const vantrel_core::edit::SharpenParameters& p, float resolution_scale) {
    SharpenUniform u;
    const float s = std::min(resolution_scale, 1.0f) * std::min(3.0f, std::max(0.5f, p.radius));
    // The kernel never gets narrower than 0.5; s keeps the smaller value because the fade below
    // needs it.
    const float sigma = std::max(0.5f, s);
    const float taps = std::ceil(3.0f * sigma);
    // With sigma between 0.5 and 3 this yields 2 to 9 taps, so index 9 is the highest used in g
    // and in the weights.
    u.taps = taps <= 0.0f ? 1 : std::min(9, static_cast<int>(taps));
    float g[10] = {};
    float total = 0.0f;
    for (int k = 0; k <= u.taps; ++k) {
        g[k] = std::exp(-static_cast<float>(k * k) / (2.0f * sigma * sigma));
        // Only one side of the symmetric kernel is stored, so each tap but the centre counts
        // twice. For sigma 1 the total is 1 + 2 × (0.607 + 0.135 + 0.011) = 2.506, and the weights
        // become 0.399, 0.242, 0.054 and 0.004.
        total += k == 0 ? g[k] : 2.0f * g[k];
    }
    for (int k = 0; k <= u.taps; ++k) u.weights[k] = g[k] / total;
    // Below the narrowest kernel the effect weakens instead of the blur shrinking. Radius 1 at
    // scale 0.25 gives s = 0.25 and half the gain; at s = 0.5 both branches meet at 1, so there is
    // no jump.
    const float fade = s < 0.5f ? 2.0f * s : 1.0f;
    // The gain ends up between 0 and 2.25, the overshoot between 0 and 2 and the threshold between
    // 0 and 0.08.
    u.gain = std::min(1.5f, std::max(0.0f, p.amount)) * 1.5f * fade;
    u.overshoot = 2.0f * std::min(1.0f, std::max(0.0f, p.detail));
    u.threshold = 0.08f * std::min(1.0f, std::max(0.0f, p.masking));
    return u;
}

namespace {

// The region uniform: the region's first block, in blocks from the tile's corner.
struct RegionUniform {
    std::int32_t first_block[2] = {0, 0};
    std::int32_t _pad[2] = {0, 0};
};

// The blocks of a width × height tile whose halo of `halo` pixels stays inside the tile: a
// rectangle, empty when the tile is too small.
GridRect inside_blocks(std::uint32_t width, std::uint32_t height, std::uint32_t block, std::uint32_t halo) {
    // Gives a half-open block range along one axis. With blocks of 32 and a halo of 9, an extent
    // of 256 gives [1, 7): block 6 ends at 224 and reads up to 233, while block 7 would read past
    // 256.
    auto range = [&](std::uint32_t extent) -> std::array<std::uint32_t, 2> {
        const std::uint32_t first = (halo + block - 1) / block;
        // Must come before the subtraction below, which is unsigned and would wrap for a small
        // extent.
        if (extent < block + halo) return {first, first};
        return {first, std::max(first, (extent - block - halo) / block + 1)};
    };
    const auto xs = range(width), ys = range(height);
    return {xs[0], ys[0], xs[1], ys[1]};
}

}  // namespace

Sharpen::Sharpen(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output) {
    glsl::register_precompiled();
    auto entries = utils::neighbour_entries();
    gpu::BindGroupLayoutEntry out{9, gpu::ShaderStage::compute};
    out.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                           gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{10, gpu::ShaderStage::compute};
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry region{11, gpu::ShaderStage::compute};
    region.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, true, sizeof(RegionUniform)};
    entries.push_back(out);
    entries.push_back(params);
    entries.push_back(region);
    layout_ = context.device.create_bind_group_layout("sharpen", entries);
    // One slot per output tile, and at least one so that an empty image still gets a buffer of
    // non-zero size.
    params_ = context.device.create_buffer({"sharpen_params",
                                            std::max<std::uint64_t>(output->tiles.size(), 1) * utils::kUniformSlot,
                                            gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    std::vector<RegionUniform> region_records;
    // Two passes over the tiles are needed: the region buffer can be sized only once all regions
    // are counted, and the bind groups need that buffer.
    const auto neighbours = neighbours::create(context.device, *input);
    for (std::size_t i = 0; i < output->tiles.size(); ++i) {
        const auto& tile = output->tiles[i];
        const auto index = neighbours.index_of(tile.origin);
        TileBinding binding{{},
                            {static_cast<std::int32_t>(tile.origin[0]), static_cast<std::int32_t>(tile.origin[1])},
                            {static_cast<std::int32_t>(index[0]), static_cast<std::int32_t>(index[1])},
                            {}};
        // Rounded up, so a partial block at the right or bottom edge is dispatched too.
        const std::uint32_t nx = (tile.width() + kBlock - 1) / kBlock, ny = (tile.height() + kBlock - 1) / kBlock;
        // The largest tap count serves as halo for every radius, so the split stays valid when the
        // parameters change.
        const GridRect inside = inside_blocks(tile.width(), tile.height(), kBlock, kMaxTaps);
        for (const auto& [r, is_inside] : inside_and_ring(inside, nx, ny)) {
            // The slot is the record's index in region_records, so it has to be read before the
            // record is appended.
            binding.regions.push_back(
                {static_cast<std::uint32_t>(region_records.size()), {r.x1 - r.x0, r.y1 - r.y0}, !is_inside});
            region_records.push_back({{static_cast<std::int32_t>(r.x0), static_cast<std::int32_t>(r.y0)}, {0, 0}});
        }
        tiles_.push_back(std::move(binding));
    }
    regions_ = context.device.create_buffer({"sharpen_regions",
                                             std::max<std::uint64_t>(region_records.size(), 1) * utils::kUniformSlot,
                                             gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    for (std::size_t r = 0; r < region_records.size(); ++r)
        context.queue.write_buffer(regions_, r * utils::kUniformSlot, std::as_bytes(std::span(&region_records[r], 1)));
    // Relies on tiles_ holding one entry per output tile in the same order, as the loop above
    // leaves it.
    for (std::size_t i = 0; i < output->tiles.size(); ++i) {
        const auto& tile = output->tiles[i];
        const auto& index = tiles_[i].index;
        auto group_entries = neighbours.entries(static_cast<std::uint32_t>(index[0]), static_cast<std::uint32_t>(index[1]));
        group_entries.push_back({9, tile.texture.create_view()});
        group_entries.push_back({10, gpu::BufferBinding{params_, i * utils::kUniformSlot, sizeof(SharpenUniform)}});
        // Bound at offset 0 because encode supplies the region's slot as a dynamic offset; the
        // parameter slot above is fixed per tile instead.
        group_entries.push_back({11, gpu::BufferBinding{regions_, 0, sizeof(RegionUniform)}});
        tiles_[i].group = context.device.create_bind_group({"sharpen", layout_, std::move(group_entries)});
    }
    if (!input->tiles.empty()) {
        const auto b = neighbours.bounds();
        // Kept as corner and size; encode adds them up again to the far edge the shader gets. An
        // input without tiles leaves all four at zero.
        bounds_ = {neighbours.corner[0], neighbours.corner[1], static_cast<std::uint32_t>(b[2]) - neighbours.corner[0],
                   static_cast<std::uint32_t>(b[3]) - neighbours.corner[1]};
    }
    tile_size_ = input->tile_size;
    resolution_scale_ =
        static_cast<float>(input->size.width) / static_cast<float>(std::max(input->full_size.width, 1u));
    // The blur width of the default radius is ready before the first render.
    (void)pipelines_for(context, map_parameters(default_parameters(), resolution_scale_).taps);
}

// The returned reference points into pipelines_ and stays valid as long as this object, since a
// filled slot is not replaced. Needs layout_, so the constructor may call it only after creating
// the layout.
const Sharpen::Pipelines& Sharpen::pipelines_for(const GpuContext& context, int taps) {
    // Entry 0 is never filled; its empty piece in the widths table only keeps the index equal to
    // the tap count.
    taps = std::clamp(taps, 1, kMaxTaps);
    auto& slot = pipelines_[static_cast<std::size_t>(taps)];
    if (!slot) {
        const std::string_view widths[] = {{}, glsl::taps_1, glsl::taps_2, glsl::taps_3, glsl::taps_4,
                                            glsl::taps_5, glsl::taps_6, glsl::taps_7, glsl::taps_8, glsl::taps_9};
        auto make = [&](bool across) {
            std::vector<std::string_view> pieces{irisel::glsl::color_common, irisel::glsl::neighbours,
                                                 widths[static_cast<std::size_t>(taps)]};
            if (across) pieces.push_back(glsl::across);
            pieces.push_back(glsl::sharpen);
            const auto label = fmt::format("sharpen_{}_{}", across ? "across" : "inside", taps);
            return utils::compute_pipeline(context, label, utils::shader_module(context, label, pieces), "main", {layout_});
        };
        // Both variants are built together, so the first encode with a new tap count pays for two
        // pipelines.
        slot = Pipelines{make(false), make(true)};
    }
    return *slot;
}

void Sharpen::encode(const GpuContext& context, const Parameters& parameters) {
    SharpenUniform u = map_parameters(parameters, resolution_scale_);
    u.bounds[0] = static_cast<float>(bounds_[0]);
    u.bounds[1] = static_cast<float>(bounds_[1]);
    u.bounds[2] = static_cast<float>(bounds_[0] + bounds_[2]);
    u.bounds[3] = static_cast<float>(bounds_[1] + bounds_[3]);
    u.tile_size = static_cast<float>(tile_size_);
    // Only origin and index differ between tiles. Each tile needs its own slot because queue
    // writes all land before the pass submitted below runs; a shared slot would show every tile
    // the last values.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        std::memcpy(u.origin, tiles_[i].origin.data(), sizeof u.origin);
        std::memcpy(u.index, tiles_[i].index.data(), sizeof u.index);
        context.queue.write_buffer(params_, i * utils::kUniformSlot, std::as_bytes(std::span(&u, 1)));
    }
    const Pipelines& pipelines = pipelines_for(context, u.taps);
    auto encoder = context.device.create_command_encoder("sharpen");
    auto pass = encoder.begin_compute_pass("sharpen");
    // Going through the variants in the outer loop sets each pipeline once instead of switching
    // within every tile.
    for (const bool across : {false, true}) {
        pass.set_pipeline(across ? pipelines.across : pipelines.inside);
        for (const auto& t : tiles_)
            for (const auto& r : t.regions) {
                if (r.across != across) continue;
                const auto offset = static_cast<std::uint32_t>(r.slot * utils::kUniformSlot);
                pass.set_bind_group(0, t.group, std::span(&offset, 1));
                pass.dispatch_workgroups(r.blocks[0], r.blocks[1], 1);
            }
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

void Sharpen::debug(vantrel_core::edit::DebugOut& out) const {
    using namespace vantrel_core::edit;
    // The first pipeline entry prints as None every time, and a tile's regions appear only as a
    // count.
    DebugRecord(out, "Sharpen")
        .field("pipeline", debug_each(pipelines_, [](DebugOut& o, const std::optional<Pipelines>& p) {
            if (!p) return debug_name(o, "None");
            DebugRecord(o, "Pipelines").field("inside", p->inside).field("across", p->across).finish();
        }))
        .field("params", params_)
        .field("tiles", debug_each(tiles_, [](DebugOut& o, const TileBinding& t) {
            DebugRecord(o, "TileBinding")
                .field("group", t.group)
                .field("origin", t.origin)
                .field("index", t.index)
                .field("regions", std::uint64_t{t.regions.size()})
                .finish();
        }))
        .field("bounds", bounds_)
        .field("tile_size", tile_size_)
        .field("resolution_scale", resolution_scale_)
        .finish();
}

}  // namespace irisel::ops::sharpen

namespace irisel::pipeline::stages {

Modifier sharpen() { return modifier<ops::sharpen::Sharpen>(); }

}  // namespace irisel::pipeline::stages

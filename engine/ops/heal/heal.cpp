/*
 * Retouches round spots of a tiled image by drawing on pixels found at an offset from each spot.
 * Settings become pixel records in spot_records, and dispatch_box gives each record the square of
 * pixels its shader covers. A tile's shaders can read its 3 × 3 neighbourhood; far_sources finds
 * what lies beyond that, and encode copies it into one extra texture that all tiles bind. For each
 * output tile encode then dispatches the copy, the ring pass and one heal pass per touching spot.
 * Spots, boxes and dispatch slots share one index, which must stay aligned throughout.
 */
#include "engine/ops/heal/heal.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/glsl.hpp"
#include "engine/ops/heal/glsl.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::ops::heal {
namespace {

// Float to i32 that saturates and turns NaN into 0.
std::int32_t saturate(float v) {
    // NaN fails both comparisons below, and casting it to an integer would be undefined.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    // The largest i32 rounds up to 2147483648 as a float, so the test needs >= to keep that value
    // out of the cast.
    if (v >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// Rounds up, so 26 pixels in groups of 16 give 2. Zero or negative extents give no groups instead
// of wrapping to a huge unsigned count.
std::uint32_t groups_of(std::int64_t n, std::int64_t size) {
    return n <= 0 ? 0 : static_cast<std::uint32_t>((n + size - 1) / size);
}

using Rect = std::array<std::int64_t, 4>;  // x0, y0, x1, y1

// Rectangles are half-open, so one that shares an edge with the outer rectangle still counts as
// inside.
bool inside(const Rect& r, const Rect& outer) {
    return r[0] >= outer[0] && r[1] >= outer[1] && r[2] <= outer[2] && r[3] <= outer[3];
}

// Rectangles that do not overlap give an inverted result; callers must test it with empty before
// using its size.
Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]), std::min(a[3], b[3])};
}

bool empty(const Rect& r) { return r[2] <= r[0] || r[3] <= r[1]; }

}  // namespace

// Converts fractions of the image into pixels. At 4000 × 3000, a centre of (0.5, 0.5) with its
// source at (0.6, 0.5) becomes (2000, 1500) with offset (400, 0). A radius of 0.01 is taken from
// the long edge and becomes 40, and a feather of 0.25 leaves an inner radius of 30.
std::vector<Spot> spot_records(const HealParameters& parameters, std::uint32_t w, std::uint32_t h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), l = std::max(fw, fh);
    std::vector<Spot> out;
    // Spots past kMaxSpots are ignored, since the GPU buffers are sized for that many. Spots with
    // zero opacity stay in, so record i is still spot i of the settings.
    for (std::size_t i = 0; i < std::min(parameters.spots.size(), kMaxSpots); ++i) {
        const auto& s = parameters.spots[i];
        Spot r;
        r.center[0] = s.center[0] * fw;
        r.center[1] = s.center[1] * fh;
        r.offset[0] = s.source[0] * fw - r.center[0];
        r.offset[1] = s.source[1] * fh - r.center[1];
        // The floor of half a pixel keeps a tiny or zero radius from vanishing.
        r.radius = std::max(s.radius * l, 0.5f);
        r.inner = (1.0f - std::clamp(s.feather, 0.0f, 1.0f)) * r.radius;
        r.opacity = std::clamp(s.opacity, 0.0f, 1.0f);
        r.heal = s.mode == vantrel_core::edit::HealMode::Heal ? 1u : 0u;
        out.push_back(r);
    }
    return out;
}

// A square that holds the whole disc with a margin. Radius 10.5 at x = 100.2 gives g = 12, origin
// 88 and size 26, so the box runs from 88 up to 114 while the disc ends near 110.7. The extra 2
// makes up for rounding the origin down.
Dispatch dispatch_box(const Spot& spot) {
    const float g = std::ceil(spot.radius) + 1.0f;
    Dispatch d;
    d.origin[0] = saturate(std::floor(spot.center[0] - g));
    d.origin[1] = saturate(std::floor(spot.center[1] - g));
    d.size[0] = d.size[1] = saturate(std::floor(2.0f * g) + 2.0f);
    return d;
}

// Looks only at the spots spot_records would keep, so a visible spot beyond the limit does not
// make the stage run. An empty list is an identity.
bool Heal::is_identity(const Parameters& p) {
    const std::size_t n = std::min(p.spots.size(), kMaxSpots);
    return std::none_of(p.spots.begin(), p.spots.begin() + static_cast<std::ptrdiff_t>(n),
                        [](const auto& s) { return s.opacity > 0.0f; });
}

// The farthest distance at which a spot may read, in pixels: radius 40 with offset (400, 0) gives
// 44 + 400 + 4 = 448. It uses the image size stored by the constructor and is 0 without spots.
float Heal::reach(const Parameters& p) const {
    float reach = 0.0f;
    for (const auto& s : spot_records(p, image_size_[0], image_size_[1]))
        reach = std::max(reach, 1.1f * s.radius + std::hypot(s.offset[0], s.offset[1]) + 4.0f);
    return reach;
}

// Keeps the input image, because encode copies far pixels straight from its tiles. Buffers are
// sized for kMaxSpots, so a change in the number of spots needs no new ones.
Heal::Heal(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output) : input_(input) {
    glsl::register_precompiled();
    auto entries = utils::neighbour_entries();
    auto out = gpu::compute_entry(9);
    out.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                           gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    auto tile = gpu::compute_entry(10);
    tile.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    auto spots = gpu::compute_entry(11);
    spots.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::read_only_storage, false, 0};
    auto rings = gpu::compute_entry(12);
    rings.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::storage, false, 0};
    auto dispatch = gpu::compute_entry(13);
    // This binding takes a dynamic offset, so one bind group per tile serves all spots and the
    // offset picks the record.
    dispatch.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, true, 0};
    auto sources = gpu::compute_entry(14);
    sources.texture = gpu::TextureBindingLayout{gpu::SampleType::float_filterable, gpu::ViewDimension::d2, false};
    for (const auto& e : {out, tile, spots, rings, dispatch, sources}) entries.push_back(e);
    layout_ = context.device.create_bind_group_layout("heal", entries);

    spots_ = context.device.create_buffer(
        {"heal_spots", kMaxSpots * sizeof(Spot), gpu::BufferUsage::storage | gpu::BufferUsage::copy_dst, false});
    dispatches_ = context.device.create_buffer({"heal_dispatch", kMaxSpots * utils::kUniformSlot,
                                                gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    neighbours_ = neighbours::create(context.device, *input);
    for (const auto& t : output->tiles) {
        HealTile h;
        h.output = t.texture.create_view();
        h.origin = t.origin;
        // The position in the input's tile grid, which decides the neighbours this output tile can
        // read.
        h.index = neighbours_.index_of(t.origin);
        h.size = {t.width(), t.height()};
        // Each tile has its own buffer: encode writes all the records before its single submit, so
        // a shared one would hold only the last tile's values by the time the shaders run.
        h.params = context.device.create_buffer(
            {"heal_tile", sizeof(Tile), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
        // Has no copy_dst usage, as the CPU never writes it; only shaders fill it.
        h.rings = context.device.create_buffer(
            {"heal_rings", kMaxSpots * kRing * 16, gpu::BufferUsage::storage, false});
        tiles_.push_back(std::move(h));
    }
    // Until a spot needs far sources, a single texel stands for them.
    sources_ = context.device.create_texture({"heal_sources",
                                              {1, 1, 1},
                                              1,
                                              1,
                                              gpu::TextureDimension::d2,
                                              gpu::TextureFormat::rgba16float,
                                              gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_dst});
    // Must come after the layout, buffers, tiles and placeholder texture, all of which go into the
    // groups.
    bind(context);

    const std::string_view copy_pieces[] = {irisel::glsl::color_common, irisel::glsl::neighbours, glsl::heal_common,
                                            glsl::heal_copy};
    const std::string_view ring_pieces[] = {irisel::glsl::color_common, irisel::glsl::neighbours, glsl::heal_common,
                                            glsl::heal_ring};
    const std::string_view heal_pieces[] = {irisel::glsl::color_common, irisel::glsl::neighbours, glsl::heal_common,
                                            glsl::heal_spots};
    // The three pipelines share one layout, so a tile's bind group stays valid when encode
    // switches between them.
    copy_ = utils::compute_pipeline(context, "heal_copy", utils::shader_module(context, "heal", copy_pieces), "main",
                                    {layout_});
    ring_ = utils::compute_pipeline(context, "heal_ring", utils::shader_module(context, "heal", ring_pieces), "main",
                                    {layout_});
    heal_ = utils::compute_pipeline(context, "heal", utils::shader_module(context, "heal", heal_pieces), "main",
                                    {layout_});

    if (!input->tiles.empty()) {
        const auto b = neighbours_.bounds();
        // Stored as corner plus width and height, not as two corners: a corner at 512 and a right
        // edge at 2048 give a width of 1536. Without tiles the field keeps its initial value.
        bounds_ = {neighbours_.corner[0], neighbours_.corner[1], static_cast<std::uint32_t>(b[2]) - neighbours_.corner[0],
                   static_cast<std::uint32_t>(b[3]) - neighbours_.corner[1]};
    }
    tile_size_ = input->tile_size;
    image_size_ = {input->size.width, input->size.height};
}

// Rebuilds the bind group of every tile. Call it again whenever sources_ is replaced, because the
// groups hold a view of the texture they were made with.
void Heal::bind(const GpuContext& context) {
    auto sources_view = sources_.create_view();
    for (auto& t : tiles_) {
        auto entries = neighbours_.entries(t.index[0], t.index[1]);
        entries.push_back({9, t.output});
        entries.push_back({10, gpu::BufferBinding{t.params}});
        entries.push_back({11, gpu::BufferBinding{spots_}});
        entries.push_back({12, gpu::BufferBinding{t.rings}});
        // Only one record is visible at a time; the dynamic offset moves this window to another
        // spot's slot.
        entries.push_back({13, gpu::BufferBinding{dispatches_, 0, sizeof(Dispatch)}});
        entries.push_back({14, sources_view});
        t.group = context.device.create_bind_group({"heal", layout_, std::move(entries)});
    }
}

// The smallest rectangle holding every read that lies beyond the 3 × 3 tiles of an output tile
// the spot touches, clamped to the input; empty when every read is in reach.
std::array<std::int32_t, 4> Heal::far_sources(const std::vector<Spot>& spots, const std::vector<Dispatch>& boxes) const {
    const Rect area{bounds_[0], bounds_[1], std::int64_t{bounds_[0]} + bounds_[2], std::int64_t{bounds_[1]} + bounds_[3]};
    const std::int64_t ts = std::max<std::int64_t>(tile_size_, 1);
    // Starts inverted, so the first rectangle merged in replaces all four sides and an untouched
    // one still counts as empty.
    Rect far{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
             std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto& s = spots[i];
        const auto& b = boxes[i];
        // Ring samples reach a step and a texel beyond the disc; bilinear reads one more.
        const std::int64_t margin = static_cast<std::int64_t>(std::ceil(std::max(1.0f, 0.05f * s.radius))) + 3;
        const Rect target{std::int64_t{b.origin[0]} - margin, std::int64_t{b.origin[1]} - margin,
                          std::int64_t{b.origin[0]} + b.size[0] + margin, std::int64_t{b.origin[1]} + b.size[1] + margin};
        // An infinite or NaN offset cannot be cast to an integer, so such a spot adds no far
        // pixels.
        if (!std::isfinite(s.offset[0]) || !std::isfinite(s.offset[1])) continue;
        const std::int64_t dx = static_cast<std::int64_t>(std::floor(s.offset[0])) - 1;
        const std::int64_t dy = static_cast<std::int64_t>(std::floor(s.offset[1])) - 1;
        // The target moved by the offset and widened for its fraction: an offset of 400.5 gives dx
        // = 399, so the left side moves by 399 and the right by 401.
        const Rect source{target[0] + dx, target[1] + dy, target[2] + dx + 2, target[3] + dy + 2};
        for (const auto& t : tiles_) {
            const Rect box{b.origin[0], b.origin[1], std::int64_t{b.origin[0]} + b.size[0],
                           std::int64_t{b.origin[1]} + b.size[1]};
            const Rect own{t.origin[0], t.origin[1], std::int64_t{t.origin[0]} + t.size[0],
                           std::int64_t{t.origin[1]} + t.size[1]};
            // Only tiles the spot's box overlaps will run it, so the reach of other tiles does not
            // matter.
            if (empty(intersect(box, own))) continue;
            // The tile's own cell and one on each side: index 2 with tiles of 512 and an area
            // starting at 0 spans 512 to 2048. Signed 64-bit arithmetic lets index 0 go negative
            // instead of wrapping.
            const Rect block{area[0] + (std::int64_t{t.index[0]} - 1) * ts, area[1] + (std::int64_t{t.index[1]} - 1) * ts,
                             area[0] + (std::int64_t{t.index[0]} + 2) * ts, area[1] + (std::int64_t{t.index[1]} + 2) * ts};
            for (const Rect& reads : {target, source}) {
                // Clamped first, since reads past the image edge have no pixels to copy and must
                // not count as far.
                const Rect clamped = intersect(reads, area);
                if (empty(clamped) || inside(clamped, block)) continue;
                // Merges the whole read rectangle, not just the part out of reach. All spots and
                // tiles share one result, so two distant sources also take in the area between
                // them.
                far = {std::min(far[0], clamped[0]), std::min(far[1], clamped[1]), std::max(far[2], clamped[2]),
                       std::max(far[3], clamped[3])};
            }
        }
    }
    // Returns zeros here because the 64-bit starting extremes would not fit the casts below.
    if (empty(far)) return {0, 0, 0, 0};
    return {static_cast<std::int32_t>(far[0]), static_cast<std::int32_t>(far[1]), static_cast<std::int32_t>(far[2]),
            static_cast<std::int32_t>(far[3])};
}

// Everything a shader reads is written to the queue before the one submit at the end, so the whole
// pass sees a single consistent set of spots.
void Heal::encode(const GpuContext& context, const Parameters& parameters) {
    const auto spots = spot_records(parameters, image_size_[0], image_size_[1]);
    const std::uint32_t n = static_cast<std::uint32_t>(spots.size());
    if (n > 0) context.queue.write_buffer(spots_, 0, std::as_bytes(std::span(spots)));
    std::vector<Dispatch> boxes;
    for (std::uint32_t i = 0; i < n; ++i) {
        boxes.push_back(dispatch_box(spots[i]));
        context.queue.write_buffer(dispatches_, i * utils::kUniformSlot, std::as_bytes(std::span(&boxes.back(), 1)));
    }

    // Far sources: copy their rectangle of the input once, so every tile reads the real pixels.
    auto far = far_sources(spots, boxes);
    const std::uint32_t limit = context.device.limits().max_texture_dimension_2d;
    if (far[2] > far[0] && far[3] > far[1] &&
        std::max(std::int64_t{far[2]} - far[0], std::int64_t{far[3]} - far[1]) > std::int64_t{limit})
        context.device.report_limit({"max_texture_dimension_2d", "Heal sources",
                                     static_cast<std::uint64_t>(std::max(std::int64_t{far[2]} - far[0], std::int64_t{far[3]} - far[1])),
                                     limit});
    // Trims the right and bottom sides to what the device can hold in one texture, after reporting
    // the limit. An empty rectangle stays empty.
    far[2] = std::min<std::int64_t>(far[2], std::int64_t{far[0]} + limit);
    far[3] = std::min<std::int64_t>(far[3], std::int64_t{far[1]} + limit);
    const bool has_far = far[2] > far[0] && far[3] > far[1];
    if (has_far) {
        const std::uint32_t w = static_cast<std::uint32_t>(far[2] - far[0]), h = static_cast<std::uint32_t>(far[3] - far[1]);
        // Only a change of size calls for a new texture. If the rectangle merely moves, the
        // texture and bind groups are kept and the new position travels in the tile records.
        if (sources_.width() != w || sources_.height() != h) {
            sources_ = context.device.create_texture({"heal_sources",
                                                      {w, h, 1},
                                                      1,
                                                      1,
                                                      gpu::TextureDimension::d2,
                                                      gpu::TextureFormat::rgba16float,
                                                      gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_dst});
            bind(context);
        }
    }
    sources_rect_ = far;

    for (const auto& t : tiles_) {
        Tile record;
        record.bounds[0] = static_cast<float>(bounds_[0]);
        record.bounds[1] = static_cast<float>(bounds_[1]);
        // The record wants opposite corners, so origin and size are added up here.
        record.bounds[2] = static_cast<float>(bounds_[0] + bounds_[2]);
        record.bounds[3] = static_cast<float>(bounds_[1] + bounds_[3]);
        record.origin[0] = static_cast<std::int32_t>(t.origin[0]);
        record.origin[1] = static_cast<std::int32_t>(t.origin[1]);
        record.index[0] = static_cast<std::int32_t>(t.index[0]);
        record.index[1] = static_cast<std::int32_t>(t.index[1]);
        record.tile_size = static_cast<float>(tile_size_);
        record.spot_count = n;
        // The same rectangle that places the copies below, so shader coordinates and copied pixels
        // line up. All zeros mean there are no far sources.
        std::copy(far.begin(), far.end(), record.sources);
        context.queue.write_buffer(t.params, 0, std::as_bytes(std::span(&record, 1)));
    }

    auto encoder = context.device.create_command_encoder("heal");
    // Texture copies cannot be recorded inside a compute pass, so they come first and are finished
    // before any shader samples the texture.
    if (has_far) {
        const Rect rect{far[0], far[1], far[2], far[3]};
        for (const auto& tile : input_->tiles) {
            const Rect own{tile.origin[0], tile.origin[1], std::int64_t{tile.origin[0]} + tile.width(),
                           std::int64_t{tile.origin[1]} + tile.height()};
            const Rect part = intersect(own, rect);
            if (empty(part)) continue;
            // Both origins are relative to their own texture. For a tile covering 1024 to 1536 and
            // a rectangle from 1000 to 1300, the copy reads from x = 0, writes at x = 24 and is
            // 276 wide.
            encoder.copy_texture_to_texture(
                {tile.texture, 0, {static_cast<std::uint32_t>(part[0] - own[0]), static_cast<std::uint32_t>(part[1] - own[1]), 0}},
                {sources_, 0, {static_cast<std::uint32_t>(part[0] - rect[0]), static_cast<std::uint32_t>(part[1] - rect[1]), 0}},
                {static_cast<std::uint32_t>(part[2] - part[0]), static_cast<std::uint32_t>(part[3] - part[1]), 1});
        }
    }
    auto pass = encoder.begin_compute_pass("heal");
    const std::uint32_t zero = 0;
    for (const auto& t : tiles_) {
        // The layout has a dynamic binding, so an offset must be passed even before the copy,
        // which belongs to no particular spot.
        pass.set_bind_group(0, t.group, std::span(&zero, 1));
        pass.set_pipeline(copy_);
        // Runs for each tile with or without spots, as the heal dispatches cover only the spots'
        // boxes and the output is a separate texture.
        pass.dispatch_workgroups(groups_of(t.size[0], 16), groups_of(t.size[1], 16), 1);
        if (n == 0) continue;
        std::vector<std::uint32_t> touching;
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto& b = boxes[i];
            // Half-open overlap test in 64 bits, so large origins cannot overflow. A box ending at
            // 512 does not touch a tile that starts there.
            if (b.origin[0] < std::int64_t{t.origin[0]} + t.size[0] && std::int64_t{t.origin[0]} < std::int64_t{b.origin[0]} + b.size[0] &&
                b.origin[1] < std::int64_t{t.origin[1]} + t.size[1] && std::int64_t{t.origin[1]} < std::int64_t{b.origin[1]} + b.size[1])
                touching.push_back(i);
        }
        if (touching.empty()) continue;
        pass.set_pipeline(ring_);
        // One workgroup row per spot, for all n and not just the touching ones, so a row number is
        // also the spot's index. It goes before the heal dispatches, which bind the same rings
        // buffer.
        pass.dispatch_workgroups(1, n, 1);
        pass.set_pipeline(heal_);
        // Goes in list order, so where two boxes overlap the later spot is dispatched last.
        for (std::uint32_t i : touching) {
            const std::uint32_t offset = static_cast<std::uint32_t>(i * utils::kUniformSlot);
            pass.set_bind_group(0, t.group, std::span(&offset, 1));
            // Covers the spot's full box, even where it extends past this tile.
            pass.dispatch_workgroups(groups_of(boxes[i].size[0], 16), groups_of(boxes[i].size[1], 16), 1);
        }
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

void Heal::debug(vantrel_core::edit::DebugOut& out) const {
    using namespace vantrel_core::edit;
    // The far source texture, its rectangle and the neighbour grid are not part of this form.
    DebugRecord(out, "Heal")
        .field("copy", copy_)
        .field("ring", ring_)
        .field("heal", heal_)
        .field("tiles", debug_each(tiles_, [](DebugOut& o, const HealTile& t) {
            DebugRecord(o, "HealTile")
                .field("group", t.group)
                .field("origin", t.origin)
                .field("index", t.index)
                .field("size", t.size)
                .field("params", t.params)
                .field("_rings", t.rings)
                .finish();
        }))
        .field("spots", spots_)
        .field("dispatches", dispatches_)
        .field("bounds", bounds_)
        .field("tile_size", tile_size_)
        .field("image_size", image_size_)
        .finish();
}

}  // namespace irisel::ops::heal

namespace irisel::pipeline::stages {

// The spot settings are not needed yet; they arrive with each call to encode.
Modifier heal() { return modifier<ops::heal::Heal>(); }

}  // namespace irisel::pipeline::stages

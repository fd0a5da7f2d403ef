/*
 * Runs the lens stage on the GPU, tile by tile. The constructor builds two pipelines over one
 * layout and a bind group for each output tile. encode turns the parameters into a uniform, splits
 * each tile into a rectangle of workgroups that samples_inside accepts and the strips around it,
 * then dispatches the rectangles with the module that reads one tile and the strips with the
 * general one. The sampling bounds computed here must stay in step with the shader's mapping.
 */
#include "engine/ops/lens/lens_correction.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/glsl.hpp"
#include "engine/ops/lens/glsl.hpp"
#include "engine/ops/grid_rect.hpp"
#include "engine/ops/neighbours.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::ops::lens {
namespace {

// Zoom is left out on purpose of the test: lens_params uses it only together with a tilt, so by
// itself it changes nothing.
bool has_perspective(const Perspective& p) { return p.vertical != 0.0f || p.horizontal != 0.0f; }

// The region uniform: the region's first workgroup, in workgroups from the tile's corner.
struct RegionUniform {
    std::int32_t first_group[2] = {0, 0};
    // Fills the record to 16 bytes; the constructor uses this size for the dynamic binding.
    std::int32_t _pad[2] = {0, 0};
};


// A closed range; lo above hi marks one that has received no value yet.
struct Interval {
    double lo, hi;
};

// The extremes of a product of two ranges lie at products of their ends, and signs decide which.
// For [-2, 3] and [0.9, 1.1] the result is [-2.2, 3.3].
Interval times(Interval a, Interval b) {
    const double p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    return {std::min(std::min(p[0], p[1]), std::min(p[2], p[3])), std::max(std::max(p[0], p[1]), std::max(p[2], p[3]))};
}

// The range of each channel's radial scale for radii in [r0, r1]: the profile is piecewise linear
// between knots and constant beyond the first and the last, so the knots it spans bound it.
std::array<Interval, 3> scale_range(const LensParams& u, double r0, double r1) {
    std::array<Interval, 3> range;
    // Reversed ends let the first knot set both. A channel whose scales are all NaN stays
    // reversed, which samples_inside rejects.
    for (auto& c : range) c = {1e300, -1e300};
    auto take = [&](std::uint32_t k) {
        for (int c = 0; c < 3; ++c) {
            // Column 0 of a knot row is its radius, so channel c sits in column c + 1.
            range[c].lo = std::min(range[c].lo, static_cast<double>(u.knots[k][c + 1]));
            range[c].hi = std::max(range[c].hi, static_cast<double>(u.knots[k][c + 1]));
        }
    };
    // Must be at least 1, as lens_params ensures, or n - 1 would wrap around.
    const std::uint32_t n = u.knot_count;
    if (n <= 1 || r0 <= u.knots[0][0]) take(0);
    if (r1 >= u.knots[n - 1][0]) take(n - 1);
    // Takes both ends of every segment the radii touch. With knots at 0, 0.5 and 1, radii 0.6 to
    // 0.7 take the last two knots. The range may be wider than the exact one but not narrower.
    for (std::uint32_t k = 1; k < n; ++k)
        if (r1 >= u.knots[k - 1][0] && r0 <= u.knots[k][0]) {
            take(k - 1);
            take(k);
        }
    return range;
}

// A rectangle of workgroups that all sample inside the tile: the whole grid, its sides moved in
// while a side holds a workgroup that does not; empty when none is found.
GridRect inside_groups(std::uint32_t nx, std::uint32_t ny, const std::function<bool(std::uint32_t, std::uint32_t)>& inside) {
    // The two lambdas below capture r by reference, so each test sees the sides as already
    // trimmed.
    GridRect r{0, 0, nx, ny};
    auto column_inside = [&](std::uint32_t x) {
        for (std::uint32_t y = r.y0; y < r.y1; ++y)
            if (!inside(x, y)) return false;
        return true;
    };
    auto row_inside = [&](std::uint32_t y) {
        for (std::uint32_t x = r.x0; x < r.x1; ++x)
            if (!inside(x, y)) return false;
        return true;
    };
    bool moved = true;
    while (moved && !r.empty()) {
        moved = false;
        if (!column_inside(r.x0)) ++r.x0, moved = true;
        // The rectangle is tested for emptiness again after each trim: if it was one column wide,
        // the line above has just emptied it, and a further trim would push x1 below x0.
        if (!r.empty() && !column_inside(r.x1 - 1)) --r.x1, moved = true;
        if (!r.empty() && !row_inside(r.y0)) ++r.y0, moved = true;
        if (!r.empty() && !row_inside(r.y1 - 1)) --r.y1, moved = true;
    }
    if (r.empty()) return {0, 0, 0, 0};
    // Trimming looks at the sides only, so a failing workgroup enclosed by passing ones would go
    // unnoticed. One such workgroup gives up the whole rectangle, and the tile then runs entirely
    // on the general module.
    for (std::uint32_t y = r.y0; y < r.y1; ++y)
        for (std::uint32_t x = r.x0; x < r.x1; ++x)
            if (!inside(x, y)) return {0, 0, 0, 0};
    return r;
}

}  // namespace

// Whether every sample of the workgroup at (gx, gy) of a tile at `origin` of `size` lies inside the
// tile's own input texture (own × own pixels) with a pixel to spare: then the shader's test for
// reading only its own tile holds for all of the workgroup's pixels.
bool samples_inside(const LensParams& u, std::array<std::uint32_t, 2> origin, std::array<std::uint32_t, 2> size,
                    std::array<std::uint32_t, 2> own, std::uint32_t gx, std::uint32_t gy) {
    // Positions are offsets of pixel centres from the image centre. In an image 4000 wide,
    // workgroup 1 of a tile at 0 spans 16.5 - 2000 = -1983.5 to 31.5 - 2000 = -1968.5. The minimum
    // with size cuts the last workgroup at the tile's edge.
    const double cx = u.image_size[0] * 0.5, cy = u.image_size[1] * 0.5;
    const double x0 = origin[0] + gx * kLensGroup + 0.5 - cx;
    const double x1 = origin[0] + std::min((gx + 1) * kLensGroup, size[0]) - 0.5 - cx;
    const double y0 = origin[1] + gy * kLensGroup + 0.5 - cy;
    const double y1 = origin[1] + std::min((gy + 1) * kLensGroup, size[1]) - 0.5 - cy;
    Interval dx{x0, x1}, dy{y0, y1};
    if (u.has_perspective) {
        // A projective map whose denominator keeps its sign maps the block onto the convex hull of
        // its corners' images.
        dx = {1e300, -1e300};
        dy = {1e300, -1e300};
        int positive = 0;
        for (const double x : {x0, x1})
            for (const double y : {y0, y1}) {
                const auto& m = u.perspective;
                const double q = m[2][0] * x + m[2][1] * y + m[2][2];
                // The negated comparison also rejects NaN, besides a denominator too near zero to
                // divide by.
                if (!(std::fabs(q) > 1e-6)) return false;
                positive += q > 0.0;
                const double px = (m[0][0] * x + m[0][1] * y + m[0][2]) / q;
                const double py = (m[1][0] * x + m[1][1] * y + m[1][2]) / q;
                dx = {std::min(dx.lo, px), std::max(dx.hi, px)};
                dy = {std::min(dy.lo, py), std::max(dy.hi, py)};
            }
        // Mixed signs mean the denominator vanishes somewhere within the block, so the corners'
        // images no longer enclose the others.
        if (positive != 0 && positive != 4) return false;
    }
    // Distance from the centre to the nearest point of the range on this axis: [4, 9] and [-9, -4]
    // give 4, while [-3, 5] contains the centre and gives 0.
    const double nearest_x = dx.lo > 0.0 ? dx.lo : dx.hi < 0.0 ? -dx.hi : 0.0;
    const double nearest_y = dy.lo > 0.0 ? dy.lo : dy.hi < 0.0 ? -dy.hi : 0.0;
    const double farthest_x = std::max(std::fabs(dx.lo), std::fabs(dx.hi));
    const double farthest_y = std::max(std::fabs(dy.lo), std::fabs(dy.hi));
    const double diagonal = u.half_diagonal;
    // Radii are in half diagonals, like the knots'. Widening them by a millionth at each end keeps
    // rounding from dropping a segment that the block just touches.
    const auto scales = scale_range(u, std::hypot(nearest_x, nearest_y) / diagonal * (1.0 - 1e-6),
                                    std::hypot(farthest_x, farthest_y) / diagonal * (1.0 + 1e-6));
    constexpr double spare = 1.0;
    // Each colour channel has its own scale and so its own sample positions; all three must fit.
    for (const auto& s : scales) {
        if (!(s.lo <= s.hi) || !std::isfinite(s.lo) || !std::isfinite(s.hi)) return false;
        // Position and scale are bounded separately although both depend on the same pixel, so the
        // box can be too large. That only sends a workgroup to the general module without need.
        const Interval sx = times(dx, s), sy = times(dy, s);
        // Adding the centre and subtracting the origin gives positions within the tile. For own =
        // 512 they must lie in 1.5 to 510.5; for own = 0 no position passes.
        if (!(cx + sx.lo - origin[0] >= 0.5 + spare && cy + sy.lo - origin[1] >= 0.5 + spare)) return false;
        if (!(cx + sx.hi - origin[0] <= own[0] - 0.5 - spare && cy + sy.hi - origin[1] <= own[1] - 0.5 - spare))
            return false;
    }
    return true;
}

LensParams lens_params(const LensParameters& p, std::array<std::uint32_t, 2> image_size,
                       const std::array<float, 4>& bounds, std::uint32_t tile_size) {
    LensParams u;
    const float w = static_cast<float>(image_size[0]), h = static_cast<float>(image_size[1]);
    u.image_size[0] = w;
    u.image_size[1] = h;
    u.tile_size = static_cast<float>(tile_size);
    // An empty profile still counts one knot, the neutral default written below, so the knot
    // lookup has a row to read. Knots past kMaxKnots are dropped here and in the copy loop alike.
    u.knot_count = p.knots.empty() ? 1 : static_cast<std::uint32_t>(std::min(p.knots.size(), kMaxKnots));
    // At least 1, since radii are divided by it.
    u.half_diagonal = std::max(std::hypot(w, h) * 0.5f, 1.0f);
    std::copy(bounds.begin(), bounds.end(), u.bounds);
    for (auto& k : u.knots) {
        k[0] = 0.0f;
        k[1] = k[2] = k[3] = 1.0f;
    }
    for (auto& g : u.gains) std::fill(std::begin(g), std::end(g), 1.0f);
    // Without a tilt the matrix stays the identity and has_perspective stays 0. The fourth column
    // of each row remains zero in either case.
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
        // Gains are packed four to a row: knot 6 goes to gains[1][2].
        u.gains[k / 4][k % 4] = knot.gain;
    }
    return u;
}

// Adds the largest radial shift, the largest perspective shift and two pixels. For 6000 × 4000
// with no tilt and a single knot of scale 1.02 at radius 1, that is 3605.6 × 0.02 + 2, about 74
// pixels.
float lens_reach(const LensParameters& p, std::uint32_t width, std::uint32_t height) {
    auto dev = [](const LensKnot& k) {
        return std::max({std::fabs(k.scale[0] - 1.0f), std::fabs(k.scale[1] - 1.0f), std::fabs(k.scale[2] - 1.0f)});
    };
    float f = 0.0f;
    // The last knot counts in full, whatever its radius, because its scale holds from there out to
    // the corner at radius 1.
    if (!p.knots.empty()) f = dev(p.knots.back());
    for (const auto& k : p.knots) {
        // A scale s moves a pixel at radius r by r × |s - 1| half diagonals, so the same deviation
        // matters less near the centre.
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
            // The first two points run along the top and bottom edges, the other two along the
            // left and right. Their shift from output to source position is measured in pixels.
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
    // An empty knot list counts as neutral, so default knots without a tilt make the stage an
    // identity.
    const bool neutral = std::all_of(p.knots.begin(), p.knots.end(), [](const LensKnot& k) {
        return k.scale[0] == 1.0f && k.scale[1] == 1.0f && k.scale[2] == 1.0f && k.gain == 1.0f;
    });
    return neutral && !has_perspective(p.perspective);
}

LensCorrection::LensCorrection(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output) {
    glsl::register_precompiled();
    auto entries = utils::neighbour_entries();
    // Bindings 9 to 13 join the neighbour entries. Their numbers must agree between this layout,
    // the bind groups below and the shaders.
    gpu::BindGroupLayoutEntry out{9, gpu::ShaderStage::compute};
    out.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                           gpu::TextureFormat::rgba16float, gpu::ViewDimension::d2};
    gpu::BindGroupLayoutEntry params{10, gpu::ShaderStage::compute};
    params.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry tile{11, gpu::ShaderStage::compute};
    tile.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry sampler{12, gpu::ShaderStage::compute};
    sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    gpu::BindGroupLayoutEntry region{13, gpu::ShaderStage::compute};
    // The binding takes a dynamic offset, so one bind group for a tile serves all its regions;
    // encode passes the offset with each dispatch.
    region.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, true, sizeof(RegionUniform)};
    for (const auto& e : {out, params, tile, sampler, region}) entries.push_back(e);
    auto layout = context.device.create_bind_group_layout("lens", entries);
    gpu::SamplerDescriptor s;
    s.label = "lens";
    s.mag_filter = gpu::FilterMode::linear;
    s.min_filter = gpu::FilterMode::linear;
    sampler_ = context.device.create_sampler(s);
    const std::string_view pieces[] = {irisel::glsl::color_common, irisel::glsl::neighbours, glsl::lens};
    // Both pipelines use the same layout, which lets a tile's bind group go with either one.
    pipeline_ = utils::compute_pipeline(context, "lens", utils::shader_module(context, "lens", pieces), "main", {layout});
    const std::string_view inside_pieces[] = {irisel::glsl::color_common, irisel::glsl::neighbours, glsl::inside, glsl::lens};
    inside_pipeline_ = utils::compute_pipeline(context, "lens_inside",
                                               utils::shader_module(context, "lens_inside", inside_pieces), "main", {layout});
    params_ = context.device.create_buffer(
        {"lens_params", sizeof(LensParams), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    // At most five regions per tile: the workgroups that sample inside it and four strips around them.
    regions_ = context.device.create_buffer({"lens_regions",
                                             std::max<std::uint64_t>(output->tiles.size(), 1) * 5 * utils::kUniformSlot,
                                             gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    const auto neighbours = neighbours::create(context.device, *input);
    for (const auto& t : output->tiles) {
        const auto index = neighbours.index_of(t.origin);
        // Origin and neighbour index depend only on the tiling, so they are written once here and
        // encode leaves them alone.
        const std::int32_t info[4] = {static_cast<std::int32_t>(t.origin[0]), static_cast<std::int32_t>(t.origin[1]),
                                      static_cast<std::int32_t>(index[0]), static_cast<std::int32_t>(index[1])};
        auto buffer = context.device.create_buffer({"lens_tile", 16, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
        context.queue.write_buffer(buffer, 0, std::as_bytes(std::span(info)));
        auto group_entries = neighbours.entries(index[0], index[1]);
        group_entries.push_back({9, t.texture.create_view()});
        group_entries.push_back({10, gpu::BufferBinding{params_}});
        group_entries.push_back({11, gpu::BufferBinding{buffer}});
        group_entries.push_back({12, sampler_});
        // Covers a single record; the dynamic offset moves this window along the buffer.
        group_entries.push_back({13, gpu::BufferBinding{regions_, 0, sizeof(RegionUniform)}});
        // The texture the shader calls its own: the input tile at the output tile's place.
        std::array<std::uint32_t, 2> own{0, 0};
        // With no input tile at the same origin, own stays 0 × 0, and samples_inside then refuses
        // every workgroup of the tile.
        for (const auto& in : input->tiles)
            if (in.origin == t.origin) own = {in.width(), in.height()};
        tiles_.push_back({context.device.create_bind_group({"lens_tile", layout, std::move(group_entries)}), t.origin,
                          {t.width(), t.height()}, own});
        tile_buffers_.push_back(buffer);
    }
    image_size_ = {input->size.width, input->size.height};
    if (!input->tiles.empty()) {
        const auto b = neighbours.bounds();
        // Kept as corner and extent, while the shader's uniform wants two corners; encode adds
        // them up again.
        bounds_ = {neighbours.corner[0], neighbours.corner[1], static_cast<std::uint32_t>(b[2]) - neighbours.corner[0],
                   static_cast<std::uint32_t>(b[3]) - neighbours.corner[1]};
    }
    tile_size_ = input->tile_size;
}

// Plans all regions on the CPU first, then writes their records and submits one compute pass for
// the whole image.
void LensCorrection::encode(const GpuContext& context, const Parameters& parameters) {
    const std::array<float, 4> bounds{static_cast<float>(bounds_[0]), static_cast<float>(bounds_[1]),
                                      static_cast<float>(bounds_[0] + bounds_[2]),
                                      static_cast<float>(bounds_[1] + bounds_[3])};
    const LensParams u = lens_params(parameters, image_size_, bounds, tile_size_);
    context.queue.write_buffer(params_, 0, std::as_bytes(std::span(&u, 1)));
    struct Dispatch {
        std::size_t tile;
        std::uint32_t offset;
        std::uint32_t x, y;
        bool inside;
    };
    std::vector<Dispatch> dispatches;
    std::vector<RegionUniform> records;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const auto& t = tiles_[i];
        // Rounds up so that a partial workgroup covers the remainder: 500 pixels need (500 + 15) /
        // 16 = 32.
        const std::uint32_t nx = (t.size[0] + kLensGroup - 1) / kLensGroup, ny = (t.size[1] + kLensGroup - 1) / kLensGroup;
        const GridRect inside = inside_groups(
            nx, ny, [&](std::uint32_t x, std::uint32_t y) { return samples_inside(u, t.origin, t.size, t.own, x, y); });
        for (const auto& [r, is_inside] : inside_and_ring(inside, nx, ny)) {
            // The offset comes from the record count before the matching record is appended, so
            // the two pushes must keep this order.
            dispatches.push_back({i, static_cast<std::uint32_t>(records.size() * utils::kUniformSlot), r.x1 - r.x0,
                                  r.y1 - r.y0, is_inside});
            records.push_back({{static_cast<std::int32_t>(r.x0), static_cast<std::int32_t>(r.y0)}, {0, 0}});
        }
    }
    // Every region has its own slot because all dispatches go out in one submission; a shared slot
    // would show each of them the last record written.
    for (std::size_t r = 0; r < records.size(); ++r)
        context.queue.write_buffer(regions_, r * utils::kUniformSlot, std::as_bytes(std::span(&records[r], 1)));
    auto encoder = context.device.create_command_encoder("lens");
    auto pass = encoder.begin_compute_pass("lens");
    // Grouping by module sets each pipeline once instead of switching within every tile.
    for (const bool inside : {true, false}) {
        pass.set_pipeline(inside ? inside_pipeline_ : pipeline_);
        for (const auto& d : dispatches) {
            if (d.inside != inside) continue;
            pass.set_bind_group(0, tiles_[d.tile].group, std::span(&d.offset, 1));
            pass.dispatch_workgroups(d.x, d.y, 1);
        }
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

// Reports just the image size; tiles, buffers and the last parameters do not appear in the log.
void LensCorrection::debug(vantrel_core::edit::DebugOut& out) const {
    vantrel_core::edit::DebugRecord(out, "LensCorrection").field("image_size", image_size_).finish();
}

}  // namespace irisel::ops::lens

namespace irisel::pipeline::stages {

Modifier lens_corrections() { return modifier<ops::lens::LensCorrection>(); }

}  // namespace irisel::pipeline::stages

/*
 * Draws a tiled image into a viewport texture, with pan, zoom and rotation. ensure_target prepares
 * the parts that don't depend on the viewport size, and the first draw creates the two output
 * textures. Each draw clears one of them, works out which rectangle of the viewport each tile can
 * touch and dispatches a compute pass for just that rectangle. Bind groups are kept per target and
 * per source, so bind_source must be called before drawing another image, and returning to an
 * earlier one costs nothing until a resize drops the groups.
 */
#include "engine/display/viewport.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/glsl.hpp"
#include "engine/invariant.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::display {
std::uint32_t taps_for(float scale) {
    // Written as a negation so that NaN also ends here with 0. Above 0.5 the count grows with the
    // scale and stops at 4: 0.6 gives 1, 3 gives 2 and 10 gives 4.
    if (!(scale > 0.5f)) return 0;
    return static_cast<std::uint32_t>(std::clamp(std::ceil(scale / 2.0f), 1.0f, 4.0f));
}

// Despite its name it makes no target texture: targets_ stays empty, which is what tells draw to
// create them. The number of tile uniforms is fixed here by the tile count of this source.
Viewport Viewport::ensure_target(const GpuContext& context, const pipeline::Image& source) {
    const auto& device = context.device;
    Viewport v;
    for (std::size_t i = 0; i < source->tiles.size(); ++i)
        v.tile_uniforms_.push_back(device.create_buffer(
            {"viewport_tile_uniform", sizeof(TileView), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false}));
    v.source_ = source;
    auto tile = gpu::compute_entry(0);
    tile.texture = gpu::TextureBindingLayout{gpu::SampleType::float_filterable, gpu::ViewDimension::d2, false};
    auto sampler = gpu::compute_entry(1);
    sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    auto target = gpu::compute_entry(2);
    target.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                              gpu::TextureFormat::rgba8unorm, gpu::ViewDimension::d2};
    auto tile_view = gpu::compute_entry(3);
    tile_view.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    auto output = gpu::compute_entry(4);
    output.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    v.layout_ = device.create_bind_group_layout("viewport_bind_group_layout", {tile, sampler, target, tile_view, output});
    const std::string_view pieces[] = {glsl::color_common, glsl::viewport};
    v.pipeline_ =
        utils::compute_pipeline(context, "viewport", utils::shader_module(context, "viewport", pieces), "main", {v.layout_});
    gpu::SamplerDescriptor s;
    s.label = "viewport_sampler";
    s.mag_filter = gpu::FilterMode::linear;
    s.min_filter = gpu::FilterMode::linear;
    s.mipmap_filter = gpu::FilterMode::nearest;
    s.lod_min_clamp = 0;
    s.lod_max_clamp = 32;
    v.sampler_ = device.create_sampler(s);
    v.output_ = device.create_buffer(
        {"viewport_output", sizeof(utils::Output), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    return v;
}

std::vector<gpu::BindGroup> Viewport::create_bind_groups(const GpuContext& context, const pipeline::Image& source,
                                                         const gpu::TextureView& target) const {
    std::vector<gpu::BindGroup> groups;
    const std::size_t n = std::min(source->tiles.size(), tile_uniforms_.size());
    for (std::size_t i = 0; i < n; ++i)
        groups.push_back(context.device.create_bind_group({"viewport_bind_group_tile",
                                                           layout_,
                                                           {{0, source->tiles[i].texture.create_view()},
                                                            {1, sampler_},
                                                            {2, target},
                                                            {3, gpu::BufferBinding{tile_uniforms_[i]}},
                                                            {4, gpu::BufferBinding{output_}}}}));
    return groups;
}

void Viewport::bind_source(const GpuContext& context, const pipeline::Image& source) {
    if (source == source_) return;
    source_ = source;
    // Every target needs groups of its own, as the output view is part of each group. With no
    // targets yet the loop does nothing, and draw makes the groups for source_ along with the
    // textures.
    for (auto& t : targets_) {
        const bool known = std::any_of(t.groups.begin(), t.groups.end(), [&](const auto& e) { return e.first == source; });
        if (!known) t.groups.emplace_back(source, create_bind_groups(context, source, t.view));
    }
}

gpu::Texture Viewport::draw(const GpuContext& context, std::uint32_t width, std::uint32_t height, const View& view,
                            OutputSpace gamut, OutputSpace display, bool clipping) {
    const auto& device = context.device;
    context.queue.write_record(output_, 0, OutputTransform::for_display({gamut, display}));
    const std::uint32_t w = std::max(width, 1u), h = std::max(height, 1u);
    if (targets_.empty() || w != width_ || h != height_) {
        // The new targets are filled in a local vector and moved over at the end. They get groups
        // for the current source only; other sources have theirs made again by bind_source.
        std::vector<ViewportTarget> fresh;
        for (int i = 0; i < 2; ++i) {
            ViewportTarget t;
            t.texture = device.create_texture(
                {"viewport_target", {w, h, 1}, 1, 1, gpu::TextureDimension::d2, gpu::TextureFormat::rgba8unorm,
                 gpu::TextureUsage::render_attachment | gpu::TextureUsage::storage_binding |
                     gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_src});
            t.view = t.texture.create_view();
            t.groups.emplace_back(source_, create_bind_groups(context, source_, t.view));
            fresh.push_back(std::move(t));
        }
        targets_ = std::move(fresh);
        width_ = w;
        height_ = h;
        next_ = 0;
    }
    const std::uint32_t taps = taps_for(view.scale);
    ViewportTarget& target = targets_[next_];
    next_ = (next_ + 1) % 2;

    auto encoder = device.create_command_encoder("viewport");
    {
        // The tile passes write only inside their rectangles, and the texture still holds an older
        // frame, so without this clear the old picture would remain wherever no tile reaches.
        // Uncovered pixels end up fully transparent.
        const gpu::RenderPassColorAttachment clear[] = {{target.view, {0, 0, 0, 0}}};
        auto pass = encoder.begin_render_pass("viewport_clear", clear);
        pass.end();
    }
    auto found = std::find_if(target.groups.begin(), target.groups.end(), [&](const auto& e) { return e.first == source_; });
    // Holds because source_ changes only in bind_source, which adds groups to all existing
    // targets, and new targets start with groups for source_.
    if (found == target.groups.end()) broken_invariant("bind groups exist for the current source");
    const auto& groups = found->second;

    // The photo turns about its centre. A window chain's source holds only the visible part of
    // the photo, so its tiles don't reach the photo's far sides: take the size it stands for.
    float ex = static_cast<float>(source_->size.width), ey = static_cast<float>(source_->size.height);
    // An image that states no size gets the far edge of its tiles instead.
    if (ex == 0 || ey == 0) {
        for (const auto& t : source_->tiles) {
            ex = std::max(ex, static_cast<float>(t.origin[0] + t.width()));
            ey = std::max(ey, static_cast<float>(t.origin[1] + t.height()));
        }
    }
    const float pivot[2] = {ex / 2, ey / 2};
    const float c = std::cos(view.angle), s = std::sin(view.angle);
    const std::size_t n = std::min({source_->tiles.size(), tile_uniforms_.size(), groups.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const auto& tile = source_->tiles[i];
        const float x0 = static_cast<float>(tile.origin[0]), y0 = static_cast<float>(tile.origin[1]);
        const float x1 = x0 + static_cast<float>(tile.width()), y1 = y0 + static_cast<float>(tile.height());
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        // Turns the tile's four corners about the pivot and maps them to viewport pixels; their
        // bounding box is what the tile can cover. view.scale is a divisor here and must not be
        // zero.
        for (const auto& p : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
            const float dx = p.first - pivot[0], dy = p.second - pivot[1];
            const float qx = pivot[0] + dx * c - dy * s, qy = pivot[1] + dx * s + dy * c;
            const float vx = (qx - view.origin_x) / view.scale, vy = (qy - view.origin_y) / view.scale;
            lo[0] = std::min(lo[0], vx), lo[1] = std::min(lo[1], vy);
            hi[0] = std::max(hi[0], vx), hi[1] = std::max(hi[1], vy);
        }
        const float bound[2] = {static_cast<float>(w), static_cast<float>(h)};
        std::uint32_t offset[2], size[2];
        for (int a = 0; a < 2; ++a) {
            // Clamps to the viewport, then rounds outwards so that partly covered edge pixels are
            // included. Edges at 100 and 200.5 give offset 100, end 201 and size 101. A tile
            // wholly outside has both edges clamped to the same border, which gives size 0 and
            // skips it below.
            const float l = std::clamp(lo[a], 0.0f, bound[a]), u = std::clamp(hi[a], 0.0f, bound[a]);
            offset[a] = static_cast<std::uint32_t>(std::floor(l));
            const float end = std::ceil(u);
            size[a] = end > static_cast<float>(offset[a]) ? static_cast<std::uint32_t>(end) - offset[a] : 0;
        }
        if (size[0] == 0 || size[1] == 0) continue;
        TileView tv;
        tv.view_origin[0] = view.origin_x;
        tv.view_origin[1] = view.origin_y;
        tv.tile_origin[0] = x0;
        tv.tile_origin[1] = y0;
        tv.tile_size[0] = x1 - x0;
        tv.tile_size[1] = y1 - y0;
        tv.scale = view.scale;
        tv.taps = taps;
        std::copy(offset, offset + 2, tv.out_offset);
        std::copy(size, size + 2, tv.out_size);
        tv.rotation[0] = c;
        tv.rotation[1] = s;
        tv.pivot[0] = pivot[0];
        tv.pivot[1] = pivot[1];
        tv.clipping = clipping ? 1 : 0;
        // One buffer per tile, because these writes all take effect before the single submit at
        // the end; in a shared buffer only the last tile's values would survive.
        context.queue.write_record(tile_uniforms_[i], 0, tv);
        auto pass = encoder.begin_compute_pass("viewport_tile_pass");
        pass.set_pipeline(pipeline_);
        pass.set_bind_group(0, groups[i]);
        // Rounds up to groups of 16 pixels: a size of 101 needs 7 groups, which span 112 pixels.
        // The exact size travels in out_size.
        pass.dispatch_workgroups((size[0] + 15) / 16, (size[1] + 15) / 16, 1);
        pass.end();
    }
    context.queue.submit(encoder.finish());
    return target.texture;
}

}  // namespace irisel::display

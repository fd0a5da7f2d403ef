/*
 * Counts an image into GPU bins, smooths them into a displayed curve and draws that curve into a
 * small texture. Construction builds the buffers, pipelines and bind groups for one source; later
 * changes of image revision, view, gamut or sampling density mark the state dirty. A draw call
 * recounts into the raw bins only when dirty, but it runs the smooth pass (raw to display bins)
 * and the draw pass (display bins to texture) each time, so the curve can keep moving after a
 * single count. The stride sits in the parameter buffers and in the dispatch sizes, and both must
 * agree.
 */
#include "engine/display/histogram.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/display/output_transform.hpp"
#include "engine/glsl.hpp"

namespace irisel::display {
namespace {

using namespace std::chrono_literals;

gpu::BindGroupLayoutEntry buffer_entry(std::uint32_t binding, gpu::BufferBindingType type) {
    auto e = gpu::compute_entry(binding);
    e.buffer = gpu::BufferBindingLayout{type, false, 0};
    return e;
}

// Rounds up so that a partly filled last group is still dispatched: 820 samples in groups of 16
// give 52 groups, not 51. b must not be zero, and a + b - 1 must fit in 32 bits.
std::uint32_t div_up(std::uint32_t a, std::uint32_t b) { return (a + b - 1) / b; }

// Every stride-th pixel in each axis, for about `samples` sampled pixels.
std::uint32_t stride_for(std::uint64_t pixels, double samples) {
    // The square root turns a ratio of areas into a step per axis, and rounding up keeps the count
    // near or below the request: 24,000,000 pixels at 1,000,000 samples give sqrt(24) = 4.9, so a
    // stride of 5 and about 960,000 samples. An empty image would give 0; it is raised to 1
    // because draw divides by the stride.
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(pixels) / samples))));
}

}  // namespace

Histogram::Histogram(const GpuContext& context, const pipeline::Image& source, std::uint64_t revision,
                     OutputSpace gamut, std::optional<CropView> view)
    : source_(source), revision_(revision), gamut_(gamut), view_(view) {
    const auto& device = context.device;
    const auto bins_usage = gpu::BufferUsage::storage | gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src;
    // Four channels of 256 four-byte bins make 4096 bytes. The display bins are a buffer of their
    // own because they hold the eased curve from one draw to the next, while the raw bins are
    // cleared at each recount.
    raw_bins_ = device.create_buffer({"histogram_raw_bins", 4096, bins_usage, false});
    display_bins_ = device.create_buffer({"histogram_display_bins", 4096, bins_usage, false});
    // Each tile needs its own uniform buffer: all tiles are dispatched in one submission, and
    // queue writes land before it runs, so a shared buffer would show every tile the last tile's
    // values.
    for (std::size_t i = 0; i < source->tiles.size(); ++i)
        params_.push_back(device.create_buffer({"histogram_accumulate_params", sizeof(AccumulateParams),
                                                gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false}));
    smooth_params_ = device.create_buffer(
        {"histogram_smooth_params", sizeof(SmoothParams), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});

    auto tile = gpu::compute_entry(0);
    tile.texture = gpu::TextureBindingLayout{gpu::SampleType::float_unfilterable, gpu::ViewDimension::d2, false};
    accumulate_layout_ = device.create_bind_group_layout(
        "histogram_accumulate_layout",
        {tile, buffer_entry(1, gpu::BufferBindingType::storage), buffer_entry(2, gpu::BufferBindingType::uniform)});
    smooth_layout_ = device.create_bind_group_layout(
        "histogram_smooth_layout", {buffer_entry(0, gpu::BufferBindingType::read_only_storage),
                                    buffer_entry(1, gpu::BufferBindingType::storage),
                                    buffer_entry(2, gpu::BufferBindingType::uniform)});
    auto target = gpu::compute_entry(1);
    target.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                              gpu::TextureFormat::rgba8unorm, gpu::ViewDimension::d2};
    draw_layout_ = device.create_bind_group_layout(
        "histogram_draw_layout", {buffer_entry(0, gpu::BufferBindingType::read_only_storage), target});

    const std::string_view accumulate[] = {glsl::color_common, glsl::histogram_accumulate};
    const std::string_view smooth[] = {glsl::color_common, glsl::histogram_smooth};
    const std::string_view draw[] = {glsl::color_common, glsl::histogram_draw};
    accumulate_ = utils::compute_pipeline(context, "histogram_accumulate",
                                          utils::shader_module(context, "histogram_accumulate", accumulate), "main",
                                          {accumulate_layout_});
    smooth_ = utils::compute_pipeline(context, "histogram_smooth", utils::shader_module(context, "histogram_smooth", smooth),
                                      "main", {smooth_layout_});
    draw_ = utils::compute_pipeline(context, "histogram_draw", utils::shader_module(context, "histogram_draw", draw),
                                    "main", {draw_layout_});

    std::uint64_t pixels = 0;
    for (const auto& t : source->tiles) pixels += std::uint64_t{t.width()} * t.height();
    pixels_ = std::min<std::uint64_t>(pixels, 0xFFFF'FFFFu);
    stride_ = stride_for(pixels_, 1'000'000.0);

    // The groups refer to accumulate_layout_, raw_bins_ and params_, so those must exist by now.
    // write_params at the end likewise needs params_ and the final stride_.
    groups_ = make_bind_groups(context, source);
    smooth_group_ = device.create_bind_group({"histogram_smooth",
                                              smooth_layout_,
                                              {{0, gpu::BufferBinding{raw_bins_}},
                                               {1, gpu::BufferBinding{display_bins_}},
                                               {2, gpu::BufferBinding{smooth_params_}}}});
    write_params(context);
}

std::vector<gpu::BindGroup> Histogram::make_bind_groups(const GpuContext& context, const pipeline::Image& source) const {
    std::vector<gpu::BindGroup> groups;
    // The number of parameter buffers is fixed at construction, so a source with more tiles than
    // the first one gets groups only for as many tiles as there are buffers.
    const std::size_t n = std::min(source->tiles.size(), params_.size());
    for (std::size_t i = 0; i < n; ++i)
        groups.push_back(context.device.create_bind_group({"histogram_accumulate_tile",
                                                           accumulate_layout_,
                                                           {{0, source->tiles[i].texture.create_view()},
                                                            {1, gpu::BufferBinding{raw_bins_}},
                                                            {2, gpu::BufferBinding{params_[i]}}}}));
    return groups;
}

void Histogram::bind_output(const GpuContext& context, const pipeline::Image& source, std::uint64_t revision) {
    if (source != source_) {
        auto found = std::find_if(earlier_.begin(), earlier_.end(), [&](const auto& e) { return e.first == source; });
        std::vector<gpu::BindGroup> groups;
        if (found != earlier_.end()) {
            // The groups are moved out before the entry is erased, and the erase comes before
            // emplace_back, which may reallocate the vector and invalidate the iterator. The
            // current groups are then filed under the old source_, so source_ may be overwritten
            // only after that.
            groups = std::move(found->second);
            earlier_.erase(found);
        } else {
            groups = make_bind_groups(context, source);
        }
        earlier_.emplace_back(source_, std::move(groups_));
        groups_ = std::move(groups);
        source_ = source;
    }
    // Tested apart from the source: a different image with the same revision swaps the bind groups
    // but keeps the present bins, and the same image with a new revision is counted again.
    if (revision != revision_) {
        revision_ = revision;
        dirty_ = true;
    }
}

void Histogram::set_view(const GpuContext& context, std::optional<CropView> view) {
    if (view == view_) return;
    view_ = view;
    write_params(context);
    dirty_ = true;
}

void Histogram::set_gamut(const GpuContext& context, OutputSpace gamut) {
    if (gamut == gamut_) return;
    gamut_ = gamut;
    write_params(context);
    dirty_ = true;
}

void Histogram::set_coarse(const GpuContext& context, bool coarse) {
    if (coarse == coarse_) return;
    coarse_ = coarse;
    // Going coarse doubles the stride, roughly: 24,000,000 pixels give sqrt(96) = 9.8, so 10
    // instead of 5, and about 240,000 samples. The parameters are rewritten at once because draw
    // sizes its dispatches from the same stride_.
    stride_ = stride_for(pixels_, coarse ? 250'000.0 : 1'000'000.0);
    write_params(context);
    dirty_ = true;
}

void Histogram::write_params(const GpuContext& context) {
    float ex = 0, ey = 0;
    for (const auto& t : source_->tiles) {
        ex = std::max(ex, static_cast<float>(t.origin[0] + t.width()));
        ey = std::max(ey, static_cast<float>(t.origin[1] + t.height()));
    }
    const float pivot[2] = {ex / 2, ey / 2};
    // Without a view these bounds lie far outside the image, so no separate flag is needed to
    // count all of it.
    float region[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
    float angle = 0;
    if (view_) {
        region[0] = view_->x;
        region[1] = view_->y;
        region[2] = view_->x + view_->width;
        region[3] = view_->y + view_->height;
        angle = view_->angle;
    }
    // The gamut serves as its own display, which makes the second matrix the identity up to
    // rounding: the bins count values in the gamut's primaries, whatever screen shows them.
    const auto output = OutputTransform::for_display({gamut_, gamut_});
    const std::size_t n = std::min(source_->tiles.size(), params_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const float tx = static_cast<float>(source_->tiles[i].origin[0]);
        const float ty = static_cast<float>(source_->tiles[i].origin[1]);
        AccumulateParams p;
        p.stride = stride_;
        // Region and pivot move into the tile's own pixel coordinates. For a tile at x = 2048, a
        // region starting at 2100 starts at 52, and an image centre at 3000 becomes 952. Both may
        // be negative or lie beyond the tile.
        const float shifted[4] = {region[0] - tx, region[1] - ty, region[2] - tx, region[3] - ty};
        std::copy(shifted, shifted + 4, p.region);
        p.turn[0] = std::cos(angle);
        p.turn[1] = std::sin(angle);
        p.turn[2] = pivot[0] - tx;
        p.turn[3] = pivot[1] - ty;
        p.output = output;
        context.queue.write_record(params_[i], 0, p);
    }
}

gpu::Texture Histogram::draw(const GpuContext& context, std::uint32_t width, std::uint32_t height, bool animate,
                             Clock::time_point now) {
    const auto& device = context.device;
    const std::uint32_t w = std::max(width, 1u), h = std::max(height, 1u);
    // Both targets are replaced together when the size changes. Between resizes the calls
    // alternate, so a returned texture is left untouched by the next draw and drawn over by the
    // one after.
    if (targets_.empty() || w != width_ || h != height_) {
        targets_.clear();
        for (int i = 0; i < 2; ++i) {
            auto texture = device.create_texture(
                {"histogram_target", {w, h, 1}, 1, 1, gpu::TextureDimension::d2, gpu::TextureFormat::rgba8unorm,
                 gpu::TextureUsage::render_attachment | gpu::TextureUsage::storage_binding |
                     gpu::TextureUsage::texture_binding | gpu::TextureUsage::copy_src});
            auto group = device.create_bind_group(
                {"histogram_draw", draw_layout_, {{0, gpu::BufferBinding{display_bins_}}, {1, texture.create_view()}}});
            targets_.push_back({texture, group});
        }
        width_ = w;
        height_ = h;
        next_ = 0;
    }

    // Ease towards new bins; snap once the hold after the last change is over.
    if (dirty_) {
        // After an idle spell the time since the last draw could be seconds, which would make the
        // first step jump almost to the end. Pretending that the last draw was 8 ms ago starts the
        // easing gently. A change during a running animation keeps the real time step and only
        // extends the hold.
        if (now >= hold_) last_draw_ = now - 8ms;
        hold_ = now + 270ms;
    }
    double dt = 0.008;
    if (last_draw_) dt = std::max(0.0, std::chrono::duration<double>(now - *last_draw_).count());
    last_draw_ = now;
    // Exponential approach with a 45 ms time constant, so the speed doesn't depend on the frame
    // rate: a step of 8 ms covers about 16% of the remaining distance, 16 ms about 30%. Without
    // animation the full distance is covered at once.
    float ease = animate ? static_cast<float>(1.0 - std::exp(-dt / 0.045)) : 1.0f;
    if (now >= hold_) ease = 1.0f;
    last_ease_ = ease;
    context.queue.write_record(smooth_params_, 0, SmoothParams{ease, {0, 0, 0}});

    const Target& target = targets_[next_];
    next_ = (next_ + 1) % 2;

    auto encoder = device.create_command_encoder("histogram");
    if (dirty_) {
        dirty_ = false;
        // All tiles add to the same bins, so they are cleared once before the first tile and not
        // between tiles.
        encoder.clear_buffer(raw_bins_);
        auto pass = encoder.begin_compute_pass("histogram_accumulate");
        pass.set_pipeline(accumulate_);
        const std::size_t n = std::min(source_->tiles.size(), groups_.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto& t = source_->tiles[i];
            pass.set_bind_group(0, groups_[i]);
            // Samples first, then groups: a tile 4096 pixels wide at stride 5 has 820 sample
            // columns, hence 52 groups.
            pass.dispatch_workgroups(div_up(div_up(t.width(), stride_), 16), div_up(div_up(t.height(), stride_), 16), 1);
        }
        pass.end();
    }
    {
        auto pass = encoder.begin_compute_pass("histogram_smooth");
        pass.set_pipeline(smooth_);
        pass.set_bind_group(0, smooth_group_);
        pass.dispatch_workgroups(1, 1, 1);
        pass.end();
    }
    {
        auto pass = encoder.begin_compute_pass("histogram_draw");
        pass.set_pipeline(draw_);
        pass.set_bind_group(0, target.group);
        pass.dispatch_workgroups(div_up(w, 16), div_up(h, 16), 1);
        pass.end();
    }
    context.queue.submit(encoder.finish());
    return target.texture;
}

}  // namespace irisel::display

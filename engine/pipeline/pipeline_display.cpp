// The display side of a pipeline: which image the editor is shown (full resolution, the preview
// chain or the window chain), its viewports and its histogram.
#include <algorithm>
#include <cmath>

#include "engine/display/downscale.hpp"
#include "engine/invariant.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace irisel::pipeline {
namespace {

// Moves a view into an image reduced by f. Origin and scale are lengths in image pixels, so both
// shrink, while the angle stays: with f 4, origin (400, 200) at scale 2 becomes (100, 50) at scale
// 0.5.
display::View rescaled(const display::View& view, float f) {
    return {view.origin_x / f, view.origin_y / f, view.scale / f, view.angle};
}

std::optional<display::CropView> divided(std::optional<display::CropView> view, float f) {
    if (view) {
        view->x /= f;
        view->y /= f;
        view->width /= f;
        view->height /= f;
    }
    return view;
}

}  // namespace

// Image pixels per preview pixel, taken from the widths alone: 6000 over 1500 gives 4. Without a
// preview it is 1, so dividing by it changes nothing.
float Pipeline::preview_factor() const {
    if (!preview_size_) return 1.0f;
    return static_cast<float>(image_size_.width) / static_cast<float>(preview_size_->first);
}

Output Pipeline::histogram_source() {
    const Output out = render(false);
    refresh_histogram(out.image, out.revision);
    return out;
}

// The mode is stored even when no chain exists yet, because a chain built later copies it from
// here. The histogram takes only the gamut, and is told only when that changes.
void Pipeline::set_display_mode(OutputSpace gamut, OutputSpace display) {
    const bool gamut_changed = gamut != display_output_.gamut;
    display_output_ = {gamut, display};
    if (gamut_changed && histogram_) histogram_->set_gamut(gpu_, gamut);
    if (window_chain_) window_chain_->set_display_mode(gamut, display);
    if (preview_chain_) preview_chain_->set_display_mode(gamut, display);
}

void Pipeline::set_display_flag(bool clipping) {
    clipping_ = clipping;
    if (window_chain_) window_chain_->set_display_flag(clipping);
    if (preview_chain_) preview_chain_->set_display_flag(clipping);
}

void Pipeline::set_coarse_histogram(bool coarse) {
    coarse_histogram_ = coarse;
    if (histogram_) histogram_->set_coarse(gpu_, coarse);
    if (window_chain_) window_chain_->set_coarse_histogram(coarse);
    if (preview_chain_) preview_chain_->set_coarse_histogram(coarse);
}

// The crop view is in this pipeline's own image pixels, so the preview chain gets it divided by
// the preview factor.
void Pipeline::set_view(std::optional<display::CropView> view) {
    crop_view_ = view;
    if (histogram_) histogram_->set_view(gpu_, view);
    if (preview_chain_) preview_chain_->set_view(divided(view, preview_factor()));
}

void Pipeline::set_preview_size(std::optional<std::pair<std::uint32_t, std::uint32_t>> request) {
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    // A missing request or a zero side leaves size empty, which switches the preview off.
    if (request && request->first > 0 && request->second > 0) {
        const double limit = std::max(gpu_.device.limits().max_texture_dimension_2d, 1u);
        // One divisor serves both sides, so fitting the device limit keeps the proportions: 20000
        // x 10000 against a limit of 16384 gives s = 1.2207 and 16384 x 8192. Each side is then
        // held between 1 and the image's own side.
        const double s = std::max(std::max(request->first, request->second) / limit, 1.0);
        if (s > 1.0)
            gpu_.device.report_limit({"max_texture_dimension_2d", "Preview size",
                                      std::max(request->first, request->second), static_cast<std::uint64_t>(limit)});
        const auto side = [&](std::uint32_t r, std::uint32_t image) {
            return std::min(std::max(static_cast<std::uint32_t>(std::trunc(r / s)), 1u), image);
        };
        size = std::pair{side(request->first, image_size_.width), side(request->second, image_size_.height)};
    }
    // An unchanged size keeps the chains and their rendered results. Otherwise both go, since they
    // were built for the old size, and they are rebuilt when next needed.
    if (size == preview_size_) return;
    preview_size_ = size;
    preview_chain_.reset();
    window_chain_.reset();
    display_path_ = size ? DisplayPath::preview : DisplayPath::full;
}

// Builds the chain on first use and needs a preview size to be set. The reference holds until
// set_preview_size drops the chain.
Pipeline& Pipeline::preview_chain() {
    if (!preview_size_) broken_invariant("no preview resolution set");
    if (!preview_chain_) {
        const auto [w, h] = *preview_size_;
        preview_chain_ = std::make_unique<Pipeline>(downscale::build_chain(*downscale_cache_, *this, {0, 0, w, h}, w, h));
        // Display settings are copied once here; from then on the setters above pass each change
        // along.
        preview_chain_->display_output_ = display_output_;
        preview_chain_->clipping_ = clipping_;
        preview_chain_->coarse_histogram_ = coarse_histogram_;
        preview_chain_->crop_view_ = divided(crop_view_, preview_factor());
    }
    // Copied on every call, not just on building: this is how edited parameters reach an existing
    // chain, so callers should come through here instead of using the pointer.
    preview_chain_->parameters_ = parameters_;
    return *preview_chain_;
}

gpu::Texture Pipeline::draw_full(std::uint32_t width, std::uint32_t height, const display::View& view) {
    const Output out = render(true);
    histogram_source();
    if (!display_viewport_)
        display_viewport_ = std::make_unique<display::Viewport>(display::Viewport::ensure_target(gpu_, out.image));
    else
        display_viewport_->bind_source(gpu_, out.image);
    return display_viewport_->draw(gpu_, width, height, view, display_output_.gamut, display_output_.display, clipping_);
}

// Scale is image pixels per screen pixel. Picks the cheapest source that still has the detail the
// view needs, records the choice in display_path_ for the other methods, and draws the overlay
// last.
gpu::Texture Pipeline::render_display_frame(std::uint32_t width, std::uint32_t height, const display::View& view) {
    gpu::Texture texture;
    if (!preview_size_) {
        display_path_ = DisplayPath::full;
        texture = draw_full(width, height, view);
    } else {
        const float f = preview_factor();
        // The preview will do when a screen pixel covers at least one preview pixel. With factor 4
        // and an allowance of 1, scale 4 uses the preview and scale 2 does not. The 0.999 keeps
        // rounding from rejecting a view that matches the preview exactly.
        if (preview_allowance_ * view.scale >= 0.999f * f) {
            display_path_ = DisplayPath::preview;
            texture = preview_chain().render_display_frame(width, height, rescaled(view, f));
        } else if (is_up_to_date()) {
            display_path_ = DisplayPath::full;
            texture = draw_full(width, height, view);
        } else {
            display_path_ = DisplayPath::window;
            // The histogram is read from the preview chain while the path is not full, so the
            // chain is brought up to date here. The call also makes sure the chain exists before
            // it is used as donor below.
            preview_chain().histogram_source();
            const float iw = static_cast<float>(image_size_.width), ih = static_cast<float>(image_size_.height);
            // The largest power of √2 not above the scale, and at least 1: scale 3 gives
            // floor(3.17) = 3, so v = √8 ≈ 2.83. The window thus never has less detail than the
            // screen asks for, and small zoom steps share one v and can share one window.
            const float v = view.scale <= 1 ? 1.0f : std::sqrt(std::exp2(std::floor(2 * std::log2(view.scale))));
            float reach = 0;
            // Stages feed one another, so their reaches add up: a pixel at the end can depend on
            // input that far away.
            for (const auto& e : stages_) reach += e.adjustment->reach(current_parameters(e));
            // The visible region in image space, grown by the reach of the stages.
            const float pivot[2] = {iw / 2, ih / 2};
            // The screen corners are turned back about the image centre. A rotated view is not
            // aligned with the image axes, so the box around all four corners is taken.
            const float c = std::cos(-view.angle), s = std::sin(-view.angle);
            float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
            for (auto [cx, cy] : {std::pair{0.0f, 0.0f}, {float(width), 0.0f}, {0.0f, float(height)},
                                  {float(width), float(height)}}) {
                const float qx = view.origin_x + cx * view.scale - pivot[0], qy = view.origin_y + cy * view.scale - pivot[1];
                const float px = pivot[0] + qx * c - qy * s, py = pivot[1] + qx * s + qy * c;
                lo[0] = std::min(lo[0], px), lo[1] = std::min(lo[1], py);
                hi[0] = std::max(hi[0], px), hi[1] = std::max(hi[1], py);
            }
            const float grow = 2 * v + reach;
            // The inner clamp pins the box to the image before it grows. For a view lying wholly
            // past the right edge of a 6000 pixel image, with grow 10, this leaves 5990 to 6000
            // instead of an empty region.
            const float region[4] = {std::clamp(std::clamp(lo[0], 0.0f, iw) - grow, 0.0f, iw),
                                     std::clamp(std::clamp(lo[1], 0.0f, ih) - grow, 0.0f, ih),
                                     std::clamp(std::clamp(hi[0], 0.0f, iw) + grow, 0.0f, iw),
                                     std::clamp(std::clamp(hi[1], 0.0f, ih) + grow, 0.0f, ih)};
            // A window serves again only at the same v and when it holds the whole grown region.
            // Both rectangles are in full image pixels.
            const bool reuse = window_chain_ && window_v_ == v && window_[0] <= region[0] && window_[1] <= region[1] &&
                               window_[2] >= region[2] && window_[3] >= region[3];
            if (!reuse) {
                // A spare quarter of the view on each side lets small pans reuse the window: 1000
                // screen pixels at scale 2 add 500 image pixels left and right.
                const float mx = width / 4.0f * view.scale, my = height / 4.0f * view.scale;
                const auto tw = static_cast<std::uint32_t>(std::max(std::round(iw / v), 1.0f));
                const auto th = static_cast<std::uint32_t>(std::max(std::round(ih / v), 1.0f));
                // The true ratios after rounding tw and th, used both to enter window pixels and
                // to come back, so the stored bounds match the pixels that were built.
                const float rx = tw / iw, ry = th / ih;
                // The start rounds down and the end rounds up, so the window covers the region.
                // Limiting the start to t - 1 and the end to at least x0 + 1 keeps it one pixel
                // wide or more. With ratio 0.5 and margin 500, a region from 1000 to 3000 becomes
                // 250 to 1750.
                const auto first = [](float r0, float m, float image, float ratio, std::uint32_t t) {
                    return std::min(static_cast<std::uint32_t>(std::floor(std::max(0.0f, std::min(image, r0 - m)) * ratio)),
                                    t - 1);
                };
                const auto last = [](float r1, float m, float image, float ratio, std::uint32_t t, std::uint32_t x0) {
                    const auto x1 = static_cast<std::uint32_t>(std::ceil(std::min(image, std::max(0.0f, r1 + m)) * ratio));
                    return std::max(std::min(x1, t), x0 + 1);
                };
                const std::uint32_t x0 = first(region[0], mx, iw, rx, tw), y0 = first(region[1], my, ih, ry, th);
                const std::uint32_t x1 = last(region[2], mx, iw, rx, tw, x0), y1 = last(region[3], my, ih, ry, th, y0);
                Pipeline* donor = preview_chain_.get();
                window_chain_ = std::make_unique<Pipeline>(
                    downscale::build_chain(*downscale_cache_, *this, {x0, y0, x1 - x0, y1 - y0}, tw, th, donor));
                window_chain_->display_output_ = display_output_;
                window_chain_->clipping_ = clipping_;
                window_chain_->coarse_histogram_ = coarse_histogram_;
                // Kept in full image pixels, ready for the reuse test of the next frame.
                window_[0] = x0 / rx, window_[1] = y0 / ry, window_[2] = x1 / rx, window_[3] = y1 / ry;
                window_v_ = v;
            }
            // A reused window needs the current parameters too, or it would go on showing the
            // state before an edit.
            window_chain_->parameters_ = parameters_;
            // The view is only divided, with no window offset taken off, so the window chain is
            // addressed in coordinates of the whole reduced image.
            const float W = iw / static_cast<float>(window_chain_->input_->size.width);
            texture = window_chain_->render_display_frame(width, height, rescaled(view, W));
        }
    }
    // The overlay gets the undivided view and the full image size whichever chain drew the
    // texture, so its geometry does not depend on the path.
    if (overlay_) {
        auto encoder = gpu_.device.create_command_encoder("viewport_overlay");
        overlay_->draw(gpu_, encoder,
                       {texture, width, height, view, image_size_.width, image_size_.height});
        gpu_.queue.submit(encoder.finish());
    }
    return texture;
}

// Follows the path chosen by the last display frame, with the preview standing in for the window
// as well. It draws through its own viewport, leaving the one used by draw_full alone, and never
// marks clipping.
gpu::Texture Pipeline::render_to_viewport(std::uint32_t width, std::uint32_t height, const display::View& view) {
    if (display_path_ != DisplayPath::full && preview_size_)
        return preview_chain().render_to_viewport(width, height, rescaled(view, preview_factor()));
    const Output out = histogram_source();
    if (!secondary_viewport_)
        secondary_viewport_ = std::make_unique<display::Viewport>(display::Viewport::ensure_target(gpu_, out.image));
    else
        secondary_viewport_->bind_source(gpu_, out.image);
    return secondary_viewport_->draw(gpu_, width, height, view, display_output_.gamut, display_output_.display, false);
}

gpu::Texture Pipeline::render_histogram(std::uint32_t width, std::uint32_t height, bool animate) {
    // Walks down to the chain that feeds the histogram; each preview_chain() call also hands the
    // parameters one level down.
    Pipeline* chosen = this;
    while (chosen->display_path_ != DisplayPath::full && chosen->preview_size_) chosen = &chosen->preview_chain();
    const Output out = chosen->histogram_source();
    // Created on the first draw, which is why the setters test for null. The stored gamut, crop
    // view and coarse flag are applied now, to catch up on earlier calls.
    if (!chosen->histogram_) {
        chosen->histogram_ = std::make_unique<display::Histogram>(chosen->gpu_, out.image, out.revision,
                                                                  chosen->display_output_.gamut, chosen->crop_view_);
        chosen->histogram_->set_coarse(chosen->gpu_, chosen->coarse_histogram_);
    }
    return chosen->histogram_->draw(chosen->gpu_, width, height, animate);
}

// Brings what is shown up to date and tells whether a new frame is worth drawing.
bool Pipeline::refresh_preview() {
    // After an edit the full image is out of date, so the display falls back to the window path
    // instead of waiting for a full render.
    if (display_path_ == DisplayPath::full && preview_size_ && !is_up_to_date()) display_path_ = DisplayPath::window;
    switch (display_path_) {
        case DisplayPath::preview: return preview_chain().refresh_preview();
        case DisplayPath::full: {
            const std::size_t n = stages_.size();
            const bool had = n > 0 && stages_[n - 1].last_output.has_value();
            // Read before render, which can replace the last output. Without an earlier output, or
            // without stages, there is nothing to compare and the answer is true.
            const std::uint64_t before = had ? stages_[n - 1].last_output->revision : 0;
            const Output out = render(true);
            histogram_source();
            return n == 0 || !had || out.revision != before;
        }
        case DisplayPath::window: {
            Pipeline& preview = preview_chain();
            const std::uint64_t before = preview.histogram_output_ ? preview.histogram_output_->revision : 0;
            const bool changed = preview.histogram_source().revision != before;
            bool stale = false;
            if (window_chain_) {
                // The parameters must go in before the check, or the window would be compared with
                // its old ones. It is not rendered here; render_display_frame does that.
                window_chain_->parameters_ = parameters_;
                stale = !window_chain_->is_up_to_date();
            }
            return changed || stale;
        }
    }
    return false;
}

// Renders the full image ahead of need, so that a later frame can find it up to date and take the
// full path. Returns false when there is no preview or nothing is left to render.
bool Pipeline::prerender_preview() {
    if (!preview_size_ || is_up_to_date()) return false;
    // The flag is shared with the sliced submissions, which stay in scope through both renders.
    // forget_withdrawn later reads it.
    ahead_ = std::make_shared<std::atomic<bool>>(false);
    gpu::SlicedSubmissions slices(gpu_.device, ahead_);
    render(true);
    histogram_source();
    return true;
}

// Acts only once the flag has been raised. The caches then record results that may never have been
// drawn, so stage records, contents, histogram output and read-back image are all dropped and the
// next render starts afresh.
void Pipeline::forget_withdrawn() {
    if (!ahead_ || !ahead_->load()) return;
    ahead_.reset();
    for (auto& e : stages_) {
        e.last_parameters.reset();
        e.last_input_revision.reset();
        e.last_output.reset();
    }
    contents_.clear();
    histogram_output_.reset();
    cached_image_.reset();
}

}  // namespace irisel::pipeline

#include "core/masks/replay_paint.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <thread>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "base/log.hpp"
#include "core/masks/fit_fill.hpp"
#include "engine/shaders/brush_dab.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/masked_adjustments.hpp"
#include "engine/shaders/paint_part.hpp"
#include "engine/shaders/paint_source.hpp"

namespace vantrel_core::edit::masks {
namespace {

using irisel::shaders::BrushDab;
using irisel::shaders::MaskCanvas;
using irisel::shaders::MaskLayer;
using irisel::shaders::MaskParameters;
using irisel::shaders::Window;

using Ops = std::vector<std::shared_ptr<const PaintOp>>;

// A stroke's dabs, the same and in the same order as dabs_along gives them, handed to `take` in
// batches: a stroke of millions of points never holds all its dabs (nor its points as floats) at
// once. A batch is also bounded by the texels its dabs cover: a software device bins each dab's
// quad into every tile it covers and holds that until the draw is done (65536 dabs the size of
// the photo took gigabytes). `take` returns false to stop.
constexpr std::size_t dab_batch = std::size_t{1} << 16;
constexpr std::size_t point_batch = std::size_t{3} << 14;
constexpr double batch_texels = static_cast<double>(std::size_t{1} << 26);
// A batch drawn onto cleared layers holds fewer: a software device keeps every dab's triangles of
// a batch until it is drawn. 4096 dabs cost no more memory than 256 did, and the device shares a
// batch among its threads: a window's passes of 256 dabs left them waiting on each pass.
constexpr std::size_t layers_batch = std::size_t{1} << 12;

// The texels of the whole canvas a dab's quad covers.
double quad_texels(const irisel::shaders::Dab& v, irisel::shaders::CanvasSize whole) {
    const auto side = [](float center, float radius, std::uint32_t size) {
        const double lo = std::clamp(static_cast<double>(center) - radius, 0.0, 1.0);
        const double hi = std::clamp(static_cast<double>(center) + radius, 0.0, 1.0);
        return std::isfinite(hi - lo) ? (hi - lo) * size : static_cast<double>(size);
    };
    return std::max(side(v.center[0], v.radius[0], whole.width) * side(v.center[1], v.radius[1], whole.height), 1.0);
}

// The texels a window canvas draws, on the whole canvas: a dab whose quad misses them changes
// nothing there, and a segment of the stroke whose dabs' quads all miss them is not even made
// into dabs. A dab's paint never leaves its quad (a soft brush fades to nothing at its radius);
// the texel of margin on each side takes in rounding where the quad's edge meets a texel centre.
struct WindowCull {
    double x0, y0, x1, y1;  // whole-canvas texels, the window with its margin
    irisel::shaders::CanvasSize whole;

    static WindowCull of(const MaskCanvas& canvas) {
        const auto drawn = canvas.drawn();
        return {drawn.x0 - 1.0, drawn.y0 - 1.0, drawn.x1 + 1.0, drawn.y1 + 1.0, canvas.whole_size()};
    }
    // Whether a quad of half-sides rx, ry (canvas UV) around any centre in [lo, hi] (canvas UV)
    // may reach the window; a value that isn't finite always may.
    bool reaches(double lo_x, double lo_y, double hi_x, double hi_y, double rx, double ry) const {
        const double ax = (lo_x - rx) * whole.width, bx = (hi_x + rx) * whole.width;
        const double ay = (lo_y - ry) * whole.height, by = (hi_y + ry) * whole.height;
        if (!std::isfinite(ax) || !std::isfinite(bx) || !std::isfinite(ay) || !std::isfinite(by)) return true;
        return bx > x0 && ax < x1 && by > y0 && ay < y1;
    }
    bool reaches(const irisel::shaders::Dab& v) const {
        return reaches(v.center[0], v.center[1], v.center[0], v.center[1], v.radius[0], v.radius[1]);
    }
    // The texels of the window a dab's quad covers, at least one: what the device bins of it.
    double texels(const irisel::shaders::Dab& v) const {
        const auto side = [](double center, double radius, std::uint32_t size, double lo, double hi) {
            const double a = std::clamp((center - radius) * size, lo, hi), b = std::clamp((center + radius) * size, lo, hi);
            return std::isfinite(b - a) ? b - a : hi - lo;
        };
        return std::max(side(v.center[0], v.radius[0], whole.width, x0, x1) * side(v.center[1], v.radius[1], whole.height, y0, y1),
                        1.0);
    }
};

// Whether a dab gives its flow at every texel of the whole canvas: every texel centre lies in its
// flat core, where the brush's falloff is exactly 0. Coverage keeps the strongest dab of a stroke
// and all its dabs share one flow, so no later dab can change anything.
bool covers_canvas(const irisel::shaders::Dab& v, irisel::shaders::CanvasSize whole) {
    const double core = std::min(static_cast<double>(v.params[0]), 0.999) - 1e-3;
    const double w = whole.width, h = whole.height;
    const double rx = static_cast<double>(v.radius[0]) * w, ry = static_cast<double>(v.radius[1]) * h;
    if (!(core > 0) || !std::isfinite(rx) || !std::isfinite(ry) || !(rx > 0) || !(ry > 0)) return false;
    const double cx = static_cast<double>(v.center[0]) * w, cy = static_cast<double>(v.center[1]) * h;
    if (!std::isfinite(cx) || !std::isfinite(cy)) return false;
    // The distance is convex: the farthest texel centres are the corners.
    for (const double x : {0.5, w - 0.5})
        for (const double y : {0.5, h - 0.5})
            if (std::hypot((x - cx) / rx, (y - cy) / ry) > core) return false;
    return true;
}

// With `cull`, only the dabs that may reach its window are handed on (in their order), and a
// batch is bounded by the texels of the window they cover; the dabs that reach it are the same
// either way, and so is what they draw there.
template <class Take>
void for_each_dab_batch(const Stroke& stroke, std::uint32_t width, std::uint32_t height, Take&& take,
                        const WindowCull* cull = nullptr) {
    const BrushDab brush{{0.0f, 0.0f}, stroke.radius, stroke.hardness, stroke.flow, stroke.erase};
    const auto whole = irisel::shaders::canvas_size(width, height);
    // Every dab of the stroke has the brush's radius: a segment's dabs lie between its ends.
    const irisel::shaders::Dab shape = irisel::shaders::dab_vertex(brush, width, height);
    std::vector<BrushDab> batch;
    double texels = 0;
    std::optional<irisel::shaders::stroke::Point> previous;
    bool going = true;
    // A packed stroke's points are decoded a batch at a time as they are drawn.
    stroke.for_each_point_batch(point_batch, [&](std::span<const Stroke::Point> points) {
        for (const auto& p : points) {
            const irisel::shaders::stroke::Point point{static_cast<float>(p[0]) / 65535.0f, static_cast<float>(p[1]) / 65535.0f};
            const auto last = std::exchange(previous, point);
            const auto from = last.value_or(point);
            if (cull && !cull->reaches(std::min(from[0], point[0]), std::min(from[1], point[1]), std::max(from[0], point[0]),
                                       std::max(from[1], point[1]), shape.radius[0], shape.radius[1]))
                continue;
            const auto segment = irisel::shaders::stroke::segment_dabs(brush, last, point, width, height);
            for (const auto& dab : segment) {
                const auto vertex = irisel::shaders::dab_vertex(dab, width, height);
                if (covers_canvas(vertex, whole)) {
                    batch.push_back(dab);
                    take(std::span<const BrushDab>(batch));
                    going = false;
                    return false;
                }
                if (cull && !cull->reaches(vertex)) continue;
                batch.push_back(dab);
                texels += cull ? cull->texels(vertex) : quad_texels(vertex, whole);
                if (batch.size() < dab_batch && texels < batch_texels) continue;
                going = take(std::span<const BrushDab>(batch));
                batch.clear();
                texels = 0;
                if (!going) return false;
            }
        }
        return true;
    });
    if (going && !batch.empty()) take(std::span<const BrushDab>(batch));
}

// Whether any dab of the stroke may reach a window canvas.
bool stroke_reaches(const MaskCanvas& canvas, const Stroke& stroke, std::uint32_t width, std::uint32_t height) {
    const WindowCull cull = WindowCull::of(canvas);
    bool reached = false;
    for_each_dab_batch(
        stroke, width, height,
        [&](std::span<const BrushDab> dabs) {
            reached = !dabs.empty();
            return !reached;
        },
        &cull);
    return reached;
}

// Waits for the oldest batch in flight to be drawn, polling without holding the device (other
// threads, the window's frames, submit to it too); false when stopped first.
template <class Stopped>
bool wait_for_oldest(const irisel::GpuContext& context, std::deque<std::shared_ptr<std::atomic<bool>>>& in_flight,
                     const Stopped& stopped) {
    const auto& done = *in_flight.front();
    while (!done.load()) {
        if (stopped()) return false;
        context.device.poll(false);
        if (!done.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    in_flight.pop_front();
    return true;
}

// A batch's vertices (and the device's binning of them) are held until the device has drawn
// them: at most two batches are in flight, so the device always has the next one.
class BatchesInFlight {
public:
    BatchesInFlight(const irisel::GpuContext& context, const std::atomic<bool>* stop) : context_(context), stop_(stop) {}
    bool stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }
    // Makes room for one more batch; false when stopped first.
    bool make_room() {
        if (in_flight_.size() >= 2 && !wait_for_oldest(context_, in_flight_, [this] { return stopped(); })) return false;
        return !stopped();
    }
    // After the batch's work is submitted.
    void submitted() {
        auto done = std::make_shared<std::atomic<bool>>(false);
        context_.queue.on_submitted_work_done([done] { done->store(true); });
        in_flight_.push_back(std::move(done));
    }

private:
    const irisel::GpuContext& context_;
    const std::atomic<bool>* stop_;
    std::deque<std::shared_ptr<std::atomic<bool>>> in_flight_;
};

// Strokes drawn first onto layers of a window canvas, strokes[k] onto layers[k], the layers
// cleared by the first batch: what clearing each layer and drawing its stroke give it there. The
// dabs of all strokes go in batches bounded as a stroke's are; with more than one layer, the
// canvas draws a batch onto all its layers at once.
void draw_onto_cleared(MaskCanvas& canvas, const irisel::GpuContext& context, std::span<const std::uint32_t> layers,
                       std::span<const Stroke* const> strokes, std::uint32_t width, std::uint32_t height) {
    if (layers.empty()) return;
    const WindowCull cull = WindowCull::of(canvas);
    BatchesInFlight batches(context, nullptr);
    bool cleared = false;
    std::vector<BrushDab> dabs;
    std::vector<std::uint32_t> targets;
    double texels = 0;
    const auto draw = [&] {
        if (dabs.empty()) return;
        batches.make_room();
        if (layers.size() == 1)
            canvas.paint_onto_cleared(context, layers[0], dabs, cleared);
        else
            canvas.paint_layers_onto_cleared(context, targets, dabs, cleared);
        batches.submitted();
        dabs.clear();
        targets.clear();
        texels = 0;
    };
    for (std::size_t k = 0; k < layers.size(); ++k)
        for_each_dab_batch(
            *strokes[k], width, height,
            [&](std::span<const BrushDab> batch) {
                for (const auto& dab : batch) {
                    const double covered = cull.texels(irisel::shaders::dab_vertex(dab, width, height));
                    if (dabs.size() >= layers_batch || texels + covered > batch_texels) draw();
                    dabs.push_back(dab);
                    targets.push_back(layers[k]);
                    texels += covered;
                }
                return true;
            },
            &cull);
    draw();
    if (!cleared)
        for (const std::uint32_t layer : layers) canvas.clear_layer(context, layer);
}

// The paint of the drawn masks, one list of operations a layer, from the last fill on.
class EditPaint final : public irisel::shaders::PaintSource {
public:
    EditPaint(std::uint32_t width, std::uint32_t height, std::vector<Ops> layers)
        : width_(width), height_(height), layers_(std::move(layers)) {}

    std::uint32_t image_width() const override { return width_; }
    std::uint32_t image_height() const override { return height_; }
    std::uint32_t layer_count() const override { return static_cast<std::uint32_t>(layers_.size()); }

    std::vector<bool> draw(const irisel::GpuContext& context, MaskCanvas& canvas) const override {
        std::vector<bool> painted(layers_.size(), false);
        // Where each layer's operations left to draw begin.
        std::vector<Ops::const_iterator> rest;
        // The layers whose first operation is a stroke that a window draws onto the cleared layer:
        // drawn anew for a reader only, it needs no coverage of its own nor the layer as it was.
        std::vector<std::uint32_t> onto_cleared;
        std::vector<const Stroke*> first_strokes;
        for (std::uint32_t slot = 0; slot < layers_.size(); ++slot) {
            const auto& ops = layers_[slot];
            rest.push_back(std::find_if(ops.begin(), ops.end(), [](const auto& op) { return op != nullptr; }));
            painted[slot] = !canvas.draws_part() ||
                            std::any_of(ops.begin(), ops.end(), [&](const auto& op) { return op && reaches(canvas, *op); });
            const auto* first = painted[slot] && rest[slot] != ops.end() && !canvas.is_whole()
                                    ? std::get_if<Stroke>(&(*rest[slot])->value)
                                    : nullptr;
            if (!first) continue;
            onto_cleared.push_back(slot);
            first_strokes.push_back(first);
            ++rest[slot];
        }
        // All of them in one pass a batch where the device can, one layer after another where not.
        if (canvas.paints_layers_at_once(context))
            draw_onto_cleared(canvas, context, onto_cleared, first_strokes, width_, height_);
        else
            for (std::size_t k = 0; k < onto_cleared.size(); ++k)
                draw_onto_cleared(canvas, context, std::span(&onto_cleared[k], 1), std::span(&first_strokes[k], 1), width_,
                                  height_);
        for (std::uint32_t slot = 0; slot < layers_.size(); ++slot) {
            if (!painted[slot]) continue;
            if (std::find(onto_cleared.begin(), onto_cleared.end(), slot) == onto_cleared.end())
                canvas.clear_layer(context, slot);
            for (auto op = rest[slot]; op != layers_[slot].end(); ++op)
                if (*op) draw_paint_op(canvas, context, slot, **op, width_, height_);
        }
        return painted;
    }

private:
    bool reaches(const MaskCanvas& canvas, const PaintOp& op) const {
        return std::holds_alternative<Fill>(op.value) || stroke_reaches(canvas, std::get<Stroke>(op.value), width_, height_);
    }

    std::uint32_t width_, height_;
    std::vector<Ops> layers_;
};

// The window of a fill's image that sampling at a window of the canvas reads.
Window fill_window(const Window& canvas, std::uint32_t canvas_count, std::uint32_t source_count) {
    if (canvas.whole) return {0, source_count, true};
    const auto span = irisel::shaders::sampled_texels(canvas.origin, canvas.origin + canvas.size, canvas_count, source_count);
    const auto side = irisel::shaders::power_of_two_at_least(static_cast<std::uint32_t>(span.hi - span.lo + 1));
    return irisel::shaders::place_window(span.lo, source_count, side);
}

// A packed fill decoded again, fitted to a layer of width × height row by row as it decodes: its
// edit's reading decoded it to its end already, so one that fails now (no memory) is said in the
// log and leaves the layer as it was cleared.
std::optional<Fill> unpacked(const Fill& fill, std::uint32_t width, std::uint32_t height) {
    auto fitted = fitted_fill(fill, width, height);
    if (!fitted) {
        base::log::warn("vantrel_core::edit::masks", "A mask fill couldn't be drawn: {}", fitted.error());
        return std::nullopt;
    }
    return Fill::make(fitted->width, fitted->height, std::move(fitted->pixels));
}

void draw_fill(MaskCanvas& canvas, const irisel::GpuContext& context, std::uint32_t layer, const Fill& fill) {
    const auto whole = canvas.whole_size();
    if (fill.is_packed()) {
        if (auto pixels = unpacked(fill, whole.width, whole.height)) draw_fill(canvas, context, layer, *pixels);
        return;
    }
    if (canvas.is_whole()) {
        if (auto fitted = fit_fill(fill, whole.width, whole.height))
            canvas.fill_layer(context, layer, fitted->width, fitted->height, fitted->pixels);
        else
            canvas.fill_layer(context, layer, fill.width(), fill.height(), fill.pixels());
        return;
    }
    // Only the texels the window reads are fitted and sent.
    const FittedFill size = fitted_size(fill, whole.width, whole.height);
    const Window across = fill_window(canvas.across(), whole.width, size.width);
    const Window down = fill_window(canvas.down(), whole.height, size.height);
    const FittedFill part = fitted_part(fill, whole.width, whole.height, across.origin, down.origin, across.size, down.size);
    canvas.fill_layer_part(context, layer, {size.width, size.height, across, down, part.pixels});
}

}  // namespace

void draw_paint_op(MaskCanvas& canvas, const irisel::GpuContext& context, std::uint32_t layer, const PaintOp& op,
                  std::uint32_t width, std::uint32_t height, const std::atomic<bool>* stop) {
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (stopped()) return;
    if (const auto* fill = std::get_if<Fill>(&op.value)) return draw_fill(canvas, context, layer, *fill);
    const auto& stroke = std::get<Stroke>(op.value);
    // A window draws only the dabs that reach it; one the stroke misses keeps what it holds.
    const std::optional<WindowCull> cull = canvas.draws_part() ? std::optional(WindowCull::of(canvas)) : std::nullopt;
    BatchesInFlight batches(context, stop);
    bool begun = false;
    for_each_dab_batch(
        stroke, width, height,
        [&](std::span<const BrushDab> dabs) {
            if (!batches.make_room()) return false;
            if (!begun) canvas.begin_stroke(context, layer, dabs.front().erase);
            begun = true;
            canvas.paint_dabs(context, layer, dabs);
            batches.submitted();
            return true;
        },
        cull ? &*cull : nullptr);
    if (begun) canvas.end_stroke();
}

std::uint64_t for_each_drawn_batch(const Stroke& stroke, std::uint32_t width, std::uint32_t height,
                                   const std::function<void(std::span<const BrushDab>)>& batch) {
    std::uint64_t dabs = 0;
    for_each_dab_batch(stroke, width, height, [&](std::span<const BrushDab> b) {
        dabs += b.size();
        if (batch) batch(b);
        return true;
    });
    return dabs;
}

MaskParameters replay_paint(std::uint32_t width, std::uint32_t height, const std::vector<Mask>& masks) {
    MaskParameters parameters;
    parameters.canvas_revision = 1;
    parameters.layers.reserve(masks.size());
    for (const auto& mask : masks) {
        MaskLayer layer;
        layer.visible = mask.visible;
        layer.shape = mask.shape;
        layer.invert = mask.invert;
        layer.opacity = mask.opacity;
        layer.adjust = mask.adjust;
        parameters.layers.push_back(std::move(layer));
    }
    // Only the masks the stage applies get a paint layer, so an edit from elsewhere with hundreds
    // of painted masks draws at most 16.
    std::vector<Ops> drawn;
    const auto canvas = irisel::shaders::canvas_size(width, height);
    for (const std::size_t i : irisel::shaders::chosen_layers(parameters.layers)) {
        const auto& paint = masks[i].paint;
        if (paint.empty()) continue;
        // A fill replaces all that was painted before it: the layer starts at the last one.
        const auto last_fill = std::find_if(paint.rbegin(), paint.rend(), [](const auto& op) {
            return op && std::holds_alternative<Fill>(op->value);
        });
        const auto from = last_fill == paint.rend() ? paint.begin() : std::prev(last_fill.base());
        // A packed fill is decoded once here, fitted to the canvas, not again for every window.
        Ops ops;
        for (auto op = from; op != paint.end(); ++op) {
            const auto* fill = *op ? std::get_if<Fill>(&(*op)->value) : nullptr;
            if (!fill || !fill->is_packed()) {
                ops.push_back(*op);
                continue;
            }
            if (auto pixels = unpacked(*fill, canvas.width, canvas.height))
                ops.push_back(std::make_shared<const PaintOp>(PaintOp{std::move(*pixels)}));
        }
        parameters.layers[i].paint_slot = static_cast<std::uint32_t>(drawn.size());
        drawn.push_back(std::move(ops));
    }
    if (!drawn.empty()) parameters.paint = std::make_shared<EditPaint>(width, height, std::move(drawn));
    return parameters;
}

}  // namespace vantrel_core::edit::masks

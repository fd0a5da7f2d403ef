/*
 * Paints masks onto a layered rg16float texture that covers the whole image, scaled to at most
 * 4096 texels on its long side, or a window of it. Dabs are placed in whole-image coordinates, and
 * viewport and scissor shift and clip them to the window. Strokes go through a snapshot and a
 * coverage texture and can be undone; other dabs go straight onto cleared layers. Fills, clears
 * and window moves settle the strokes first, since an older snapshot would no longer match the
 * layer. Where both mutexes are held, stroke_mutex_ is taken before spare_mutex_.
 */
#include "engine/shaders/mask_canvas.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/shaders/render_modules.hpp"
#include "vantrel_shaders_glsl.hpp"

namespace irisel::shaders {
namespace {

// Copying out serves the stroke snapshots and resize(), copying in serves undo and resize(), and
// the layers are also drawn to and read by shaders.
constexpr std::uint32_t kCanvasUsage = gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst |
                                       gpu::TextureUsage::texture_binding | gpu::TextureUsage::render_attachment;

// Builds a pipeline that replaces the target's texels: no blend state is set, so whatever the
// fragment shader writes through write_mask overwrites the old value.
gpu::RenderPipeline fullscreen_pipeline(const GpuContext& context, const std::string& label,
                                        const gpu::BindGroupLayout& layout, std::initializer_list<std::string_view> pieces,
                                        std::uint32_t write_mask) {
    auto modules = render_modules(context, label, pieces);
    gpu::RenderPipelineDescriptor d;
    d.label = label;
    d.layout = context.device.create_pipeline_layout(label, {layout});
    d.vertex = modules.vertex;
    d.fragment = modules.fragment;
    d.topology = gpu::PrimitiveTopology::triangle_list;
    d.target = {gpu::TextureFormat::rg16float, std::nullopt, write_mask};
    return context.device.create_render_pipeline(d);
}

gpu::BindGroupLayoutEntry fragment_texture(std::uint32_t binding, gpu::SampleType type) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::fragment};
    e.texture = gpu::TextureBindingLayout{type, gpu::ViewDimension::d2, false};
    return e;
}

// Vertex record of a dab drawn onto one of many layers: the layer follows its parameters.
struct LayerDab {
    // The layer has to follow the dab without a gap, because the layered pipeline reads the dab's
    // last three floats and the layer as one four-float attribute at offset 16.
    Dab dab;
    float layer;
};
static_assert(sizeof(LayerDab) == 32);

// The dabs' pipeline: into a stroke's coverage, or straight onto a cleared layer, value and
// coverage alike keeping the strongest dab.
// With layers, the dabs are LayerDab and the target is all layers of the canvas at once.
gpu::RenderPipeline brush_pipeline(const GpuContext& context, const CanvasPipelines& p, bool onto_cleared,
                                   bool layers = false) {
    const std::string label = layers         ? "mask_brush_onto_cleared_layers"
                              : onto_cleared ? "mask_brush_onto_cleared"
                                             : "mask_brush_coverage";
    auto brush = layers ? render_modules(context, label, {"#define ONTO_CLEARED\n#define LAYERED\n", glsl::brush})
                 : onto_cleared ? render_modules(context, label, {"#define ONTO_CLEARED\n", glsl::brush})
                                : render_modules(context, "mask_brush", {glsl::brush});
    gpu::RenderPipelineDescriptor d;
    d.label = label;
    d.layout = context.device.create_pipeline_layout(label, {p.coverage_layout});
    d.vertex = brush.vertex;
    d.fragment = brush.fragment;
    // One record per instance: centre at byte 0, radii at byte 8, and hardness, flow and paint
    // value from byte 16. The vertex buffers filled further down must match this layout exactly.
    d.buffers = {{layers ? sizeof(LayerDab) : sizeof(Dab),
                  gpu::VertexStepMode::instance,
                  {{gpu::VertexFormat::float32x2, 0, 0},
                   {gpu::VertexFormat::float32x2, 8, 1},
                   {layers ? gpu::VertexFormat::float32x4 : gpu::VertexFormat::float32x3, 16, 2}}}};
    d.topology = gpu::PrimitiveTopology::triangle_strip;
    // With max, a texel keeps the strongest dab that covers it, so overlapping dabs of one stroke
    // do not add up and their order makes no difference. Values of 0.3 and 0.5 leave 0.5, not 0.8.
    gpu::BlendState max_blend;
    max_blend.color = {gpu::BlendFactor::one, gpu::BlendFactor::one, gpu::BlendOperation::max};
    max_blend.alpha = {gpu::BlendFactor::one, gpu::BlendFactor::zero, gpu::BlendOperation::add};
    d.target = onto_cleared ? gpu::ColorTargetState{gpu::TextureFormat::rg16float, max_blend,
                                                    gpu::ColorWrite::red | gpu::ColorWrite::green}
                            : gpu::ColorTargetState{gpu::TextureFormat::r16float, max_blend, gpu::ColorWrite::red};
    return context.device.create_render_pipeline(d);
}

// The once flag lives in the shared CanvasPipelines, so canvases that share them through resize()
// build these two pipelines a single time, and prepare_stroke() can call this on each stroke at
// little cost.
void make_stroke_pipelines(const GpuContext& context, CanvasPipelines& p) {
    std::call_once(p.strokes_once, [&] {
        p.coverage = brush_pipeline(context, p, false);
        p.composite = fullscreen_pipeline(context, "mask_brush_composite", p.composite_layout,
                                          {glsl::fullscreen, glsl::stroke}, gpu::ColorWrite::red | gpu::ColorWrite::green);
    });
}

// With `strokes`, the stroke's pipelines are made now rather than on the first stroke.
std::shared_ptr<CanvasPipelines> make_pipelines(const GpuContext& context, bool strokes) {
    // The static makes the registration run once per process, on the first call, ahead of the
    // pipelines that are built from these shaders.
    static const bool registered = (glsl::register_mask_shaders(), true);
    (void)registered;
    auto p = std::make_shared<CanvasPipelines>();
    // The placement record is bound at slot 0 for both shader stages; every dab pipeline uses this
    // one layout, so a canvas's placement_group fits all of them.
    gpu::BindGroupLayoutEntry placement{0, gpu::ShaderStage::vertex | gpu::ShaderStage::fragment};
    placement.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    p->coverage_layout = context.device.create_bind_group_layout("mask_brush_coverage", {placement});
    gpu::BindGroupLayoutEntry uniform{2, gpu::ShaderStage::fragment};
    uniform.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    // Bindings 0 and 1 are the stroke's snapshot and coverage. No sampler is part of this layout,
    // so the textures can be declared unfilterable. The groups made in prepare_stroke() must keep
    // this order.
    p->composite_layout = context.device.create_bind_group_layout(
        "mask_brush_composite", {fragment_texture(0, gpu::SampleType::float_unfilterable),
                                 fragment_texture(1, gpu::SampleType::float_unfilterable), uniform});
    if (strokes) make_stroke_pipelines(context, *p);
    return p;
}

// Has no guard of its own; draw_fill() calls it under fill_once. Unlike the stroke's textures, the
// mask is read through a linear sampler, because its size may differ from the canvas's, so its
// binding has to be filterable.
void make_fill_pipeline(const GpuContext& context, CanvasPipelines& p) {
    gpu::BindGroupLayoutEntry sampler{1, gpu::ShaderStage::fragment};
    sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    gpu::BindGroupLayoutEntry part{2, gpu::ShaderStage::fragment};
    part.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    p.fill_layout = context.device.create_bind_group_layout(
        "mask_fill", {fragment_texture(0, gpu::SampleType::float_filterable), sampler, part});
    p.fill = fullscreen_pipeline(context, "mask_fill", p.fill_layout, {glsl::fullscreen, glsl::part_uv, glsl::fill},
                                 gpu::ColorWrite::all);
    gpu::SamplerDescriptor s;
    s.label = "mask_fill";
    s.mag_filter = gpu::FilterMode::linear;
    s.min_filter = gpu::FilterMode::linear;
    p.fill_sampler = context.device.create_sampler(s);
}

gpu::Texture canvas_texture(const GpuContext& context, CanvasSize size, std::uint32_t layers) {
    // A texture needs at least one layer, so a canvas asked for with none still gets one.
    return context.device.create_texture({"mask_canvas",
                                          {size.width, size.height, std::max(layers, 1u)},
                                          1,
                                          1,
                                          gpu::TextureDimension::d2,
                                          gpu::TextureFormat::rg16float,
                                          kCanvasUsage});
}

// Asks for the array dimension explicitly, so that the view is an array even when the canvas has a
// single layer.
gpu::TextureView array_view(const gpu::Texture& texture) {
    gpu::TextureViewDescriptor view;
    view.label = "mask_canvas";
    view.dimension = gpu::ViewDimension::d2_array;
    return texture.create_view(view);
}

// NaN is caught first because std::clamp would hand it back unchanged.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// The texels of the whole canvas that dabs may change: x0 ≤ x < x1, y0 ≤ y < y1.
struct TexelRect {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The box around all the dabs in texels of the whole canvas, rounded outwards. On a canvas 1024
// wide, a dab at 0.5 with radius 0.125 spans 384 to 640. Without dabs the infinities stay in place
// and clamp to x0 = width and x1 = 0, which empty() reports as empty.
TexelRect dab_rect(std::span<const Dab> vertices, CanvasSize whole) {
    const float cw = static_cast<float>(whole.width), ch = static_cast<float>(whole.height);
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (const auto& v : vertices)
        for (int a = 0; a < 2; ++a) {
            // The order of the arguments matters: std::min and std::max return the first one when
            // the second is NaN, so a NaN dab leaves the box as it was.
            lo[a] = std::min(lo[a], v.center[a] - v.radius[a]);
            hi[a] = std::max(hi[a], v.center[a] + v.radius[a]);
        }
    // Clamped in float first so that far-off or NaN dabs never overflow the conversion.
    const auto texel = [](float v, float size) {
        return static_cast<std::uint32_t>(std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, size));
    };
    return {texel(std::floor(lo[0] * cw), cw), texel(std::floor(lo[1] * ch), ch), texel(std::ceil(hi[0] * cw), cw),
            texel(std::ceil(hi[1] * ch), ch)};
}

// The part of a whole-canvas rectangle in the texels drawn, in the window's texels.
TexelRect in_window(TexelRect r, const MaskCanvas::Box& drawn, const Window& across, const Window& down) {
    // `drawn` has to lie inside the window, or the subtraction would wrap. With a window at 1000
    // that is 512 wide and fully drawn, 900 to 1100 becomes 0 to 100. A rectangle wholly to one
    // side collapses onto an edge and comes out empty.
    const auto clip = [](std::uint32_t v, std::uint32_t lo, std::uint32_t hi, const Window& w) {
        return std::clamp(v, lo, hi) - w.origin;
    };
    return {clip(r.x0, drawn.x0, drawn.x1, across), clip(r.y0, drawn.y0, drawn.y1, down),
            clip(r.x1, drawn.x0, drawn.x1, across), clip(r.y1, drawn.y0, drawn.y1, down)};
}

MaskCanvas::Box window_box(const Window& across, const Window& down) {
    return {across.origin, down.origin, across.origin + across.size, down.origin + down.size};
}

// Takes the image's size and not the canvas's, since the radii depend on the image's exact
// proportions and the canvas's sides are rounded.
std::vector<Dab> dab_vertices(std::span<const BrushDab> dabs, const std::uint32_t image_size[2]) {
    std::vector<Dab> vertices;
    vertices.reserve(dabs.size());
    for (const auto& d : dabs) vertices.push_back(dab_vertex(d, image_size[0], image_size[1]));
    return vertices;
}

}  // namespace

// Divides both sides by the long side over 4096, but never by less than 1, so small images keep
// their size. 8192 × 5464 gives a divisor of 2 and a canvas of 4096 × 2732. A side that would
// round to 0 becomes 1.
CanvasSize canvas_size(std::uint32_t image_width, std::uint32_t image_height) {
    const double w = image_width, h = image_height;
    const double s = std::max(std::max(w, h) * std::ldexp(1.0, -12), 1.0);
    const auto side = [s](double v) { return std::max(static_cast<std::uint32_t>(std::round(v / s)), 1u); };
    return {side(w), side(h)};
}

// A dab's radius is a fraction of the long side, while the vertex needs a fraction of each axis.
// On a 4000 × 2000 image, radius 0.1 becomes 0.1 across and 0.2 down, 400 pixels both ways, so the
// dab stays round. The last value is what the dab paints towards: 1, or 0 when erasing.
Dab dab_vertex(const BrushDab& dab, std::uint32_t image_width, std::uint32_t image_height) {
    const float w = static_cast<float>(std::max(image_width, 1u)), h = static_cast<float>(std::max(image_height, 1u));
    const float l = std::max(w, h), radius = painted_radius(dab.radius);
    return {{dab.center[0], dab.center[1]},
            {radius * l / w, radius * l / h},
            {unit(dab.hardness), unit(dab.flow), dab.erase ? 0.0f : 1.0f}};
}

// A whole canvas is a window at the origin with the canvas's full size, flagged as whole, so the
// drawing code below serves both kinds.
std::shared_ptr<MaskCanvas> MaskCanvas::create(const GpuContext& context, std::uint32_t image_width,
                                               std::uint32_t image_height, std::uint32_t layer_count) {
    auto canvas = std::make_shared<MaskCanvas>();
    canvas->whole_ = canvas_size(image_width, image_height);
    canvas->across_ = {0, canvas->whole_.width, true};
    canvas->down_ = {0, canvas->whole_.height, true};
    canvas->drawn_ = window_box(canvas->across_, canvas->down_);
    canvas->make_resources(context, canvas->whole_, layer_count, image_width, image_height);
    return canvas;
}

std::shared_ptr<MaskCanvas> MaskCanvas::create_part(const GpuContext& context, std::uint32_t image_width,
                                                    std::uint32_t image_height, std::uint32_t layer_count,
                                                    std::uint32_t side) {
    return create_part(context, image_width, image_height, layer_count, side, side);
}

std::shared_ptr<MaskCanvas> MaskCanvas::create_part(const GpuContext& context, std::uint32_t image_width,
                                                    std::uint32_t image_height, std::uint32_t layer_count,
                                                    std::uint32_t side, std::uint32_t rows) {
    // The requested sides are raised to a power of two of at least 4: a side of 300 becomes 512,
    // and 0 becomes 4. The texture then takes the size of the windows that place_window() returns,
    // which also keep the whole canvas's size apart from the window's.
    auto canvas = std::make_shared<MaskCanvas>();
    canvas->whole_ = canvas_size(image_width, image_height);
    side = power_of_two_at_least(std::max(side, 4u));
    rows = power_of_two_at_least(std::max(rows, 4u));
    canvas->across_ = place_window(0, canvas->whole_.width, side);
    canvas->down_ = place_window(0, canvas->whole_.height, rows);
    canvas->drawn_ = window_box(canvas->across_, canvas->down_);
    canvas->make_resources(context, {canvas->across_.size, canvas->down_.size}, layer_count, image_width, image_height);
    return canvas;
}

// The windows must be set before this runs, since is_whole() and the placement record depend on
// them. Inside, the pipelines come before make_placement(), which needs their coverage layout for
// its bind group.
void MaskCanvas::make_resources(const GpuContext& context, CanvasSize size, std::uint32_t layer_count,
                                std::uint32_t image_width, std::uint32_t image_height) {
    texture = canvas_texture(context, size, layer_count);
    view = array_view(texture);
    // A canvas of the whole image is painted on stroke by stroke from the first; a window, drawn
    // anew for a render, draws most masks' strokes onto cleared layers, and a device that
    // compiles on the CPU would spend its time on pipelines it never uses.
    pipelines = make_pipelines(context, is_whole());
    image_size[0] = image_width;
    image_size[1] = image_height;
    make_placement(context);
}

void MaskCanvas::make_placement(const GpuContext& context) {
    placement = context.device.create_buffer(
        {"mask_canvas_placement", 16, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    placement_group = context.device.create_bind_group(
        {"mask_canvas_placement", pipelines->coverage_layout, {{0, gpu::BufferBinding{placement}}}});
    write_placement(context);
}

// Four floats, 16 bytes: the whole canvas's size, then the window's origin on it. It has to be
// written again whenever the origin changes, or dabs would be drawn against the old position.
void MaskCanvas::write_placement(const GpuContext& context) const {
    const float record[4] = {static_cast<float>(whole_.width), static_cast<float>(whole_.height),
                             static_cast<float>(across_.origin), static_cast<float>(down_.origin)};
    context.queue.write_record(placement, 0, record);
}

// Moves the window without touching the texels, so the layers still hold the old area until they
// are drawn again. Strokes are settled first because their snapshot belongs to the old position.
// An axis whose size or whole flag differs is left where it was, as the texture could not hold it.
// Any earlier limit() is lifted, so a new one has to come after this call.
void MaskCanvas::place(const GpuContext& context, Window across, Window down) {
    settle_strokes();
    if (across.size == across_.size && across.whole == across_.whole) across_ = across;
    if (down.size == down_.size && down.whole == down_.whole) down_ = down;
    drawn_ = window_box(across_, down_);
    write_placement(context);
}

// The spans include their last texel, whereas the box excludes its end, hence the + 1: in a window
// from 1000 to 1512, a span from 1100 to 1199 gives 1100 to 1200. Clipping goes against the window
// and not the current limit, so a later call may widen the area again.
void MaskCanvas::limit(TexelSpan across, TexelSpan down) {
    settle_strokes();
    const Box window = window_box(across_, down_);
    const auto clip = [](std::int64_t v, std::uint32_t lo, std::uint32_t hi) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, lo, hi));
    };
    drawn_ = {clip(across.lo, window.x0, window.x1), clip(down.lo, window.y0, window.y1),
              clip(across.hi + 1, window.x0, window.x1), clip(down.hi + 1, window.y0, window.y1)};
}

// Scissor coordinates count from the target's corner, so the window's origin is taken off. When
// the whole window is drawn, the pass keeps its default scissor.
void MaskCanvas::set_drawn_scissor(gpu::RenderPass& pass) const {
    if (drawn_ == window_box(across_, down_)) return;
    pass.set_scissor_rect(drawn_.x0 - across_.origin, drawn_.y0 - down_.origin, drawn_.x1 - drawn_.x0,
                          drawn_.y1 - drawn_.y0);
}

// Stretches the viewport over the whole canvas and shifts it by the window's origin, so that
// geometry in whole-canvas coordinates falls on the right texels. A window at 1000 gets a viewport
// starting at -1000, and canvas texel 1000 lands on target texel 0.
void MaskCanvas::set_viewport(gpu::RenderPass& pass) const {
    if (is_whole()) return;
    pass.set_viewport(-static_cast<float>(across_.origin), -static_cast<float>(down_.origin),
                      static_cast<float>(whole_.width), static_cast<float>(whole_.height), 0.0f, 1.0f);
}

// The same test that the painting methods make before they draw, so a caller can find out
// beforehand whether the dabs would change anything.
bool MaskCanvas::reaches(std::span<const BrushDab> dabs) const {
    if (dabs.empty()) return false;
    return !in_window(dab_rect(dab_vertices(dabs, image_size), whole_), drawn_, across_, down_).empty();
}

// Returns a new canvas and leaves this one as it is. Layers are never dropped: asking for 2 when
// there are 4 gives 4. The window, limit and pipelines are taken over, but an open or undoable
// stroke is not. The window must be copied before make_placement(), which writes its origin into
// the new buffer.
std::shared_ptr<MaskCanvas> MaskCanvas::resize(const GpuContext& context, std::uint32_t layer_count) const {
    auto canvas = std::make_shared<MaskCanvas>();
    const std::uint32_t old_layers = this->layer_count();
    const CanvasSize size{texture.width(), texture.height()};
    canvas->texture = canvas_texture(context, size, std::max(old_layers, layer_count));
    canvas->view = array_view(canvas->texture);
    canvas->pipelines = pipelines;
    canvas->whole_ = whole_;
    canvas->across_ = across_;
    canvas->down_ = down_;
    canvas->drawn_ = drawn_;
    canvas->image_size[0] = image_size[0];
    canvas->image_size[1] = image_size[1];
    canvas->make_placement(context);
    auto encoder = context.device.create_command_encoder("mask_canvas_resize");
    // Copies the old layers alone; the ones added behind them have no counterpart in the source.
    encoder.copy_texture_to_texture({texture, 0, {}}, {canvas->texture, 0, {}}, {size.width, size.height, old_layers});
    context.queue.submit(encoder.finish());
    return canvas;
}

// A two-dimensional view of exactly one layer, which lets a render pass draw to that layer and
// leave its neighbours alone.
gpu::TextureView MaskCanvas::layer_view(std::uint32_t layer) const {
    gpu::TextureViewDescriptor d;
    d.label = "mask_canvas_layer";
    d.dimension = gpu::ViewDimension::d2;
    d.base_array_layer = layer;
    d.array_layer_count = 1;
    return texture.create_view(d);
}

// The mask is one byte per texel in tight rows and may have any size, since drawing scales it to
// the canvas. A size that does not match the data, or a layer that does not exist, is silently
// ignored and the layer keeps its content.
void MaskCanvas::fill_layer(const GpuContext& context, std::uint32_t layer, std::uint32_t width,
                            std::uint32_t height, std::span<const std::uint8_t> mask) {
    if (width == 0 || height == 0 || mask.size() != std::uint64_t{width} * height || layer >= layer_count()) return;
    draw_fill(context, layer, width, height, mask, PartUv{});
}

// For a mask of which just a window is at hand: part.width and part.height describe the full mask,
// while the pixels cover across × down. part_uv() relates the two, so that the piece lands where
// it would in a fill from the full mask.
void MaskCanvas::fill_layer_part(const GpuContext& context, std::uint32_t layer, const FillPart& part) {
    const std::uint64_t texels = std::uint64_t{part.across.size} * part.down.size;
    if (part.width == 0 || part.height == 0 || texels == 0 || part.pixels.size() != texels || layer >= layer_count())
        return;
    draw_fill(context, layer, part.across.size, part.down.size, part.pixels,
              part_uv(part.across, part.width, part.down, part.height));
}

void MaskCanvas::draw_fill(const GpuContext& context, std::uint32_t layer, std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> mask, const PartUv& uv) {
    // The fill replaces the layer, so an undo afterwards would bring back a snapshot from before
    // it; settling rules that out.
    settle_strokes();
    auto& p = *pipelines;
    std::call_once(p.fill_once, [&] { make_fill_pipeline(context, p); });
    auto source = context.device.create_texture({"mask_fill_source",
                                                 {width, height, 1},
                                                 1,
                                                 1,
                                                 gpu::TextureDimension::d2,
                                                 gpu::TextureFormat::r8unorm,
                                                 gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding});
    // The rows are tight, so the row size given here is simply the width in bytes. As r8unorm, a
    // byte of 255 reads as 1 in the shader.
    context.queue.write_texture({source, 0, {}}, std::as_bytes(mask), {0, width, height}, {width, height, 1});
    struct {
        PartUv part;
        float canvas[4];
    } record{uv, {static_cast<float>(whole_.width), static_cast<float>(whole_.height), static_cast<float>(across_.origin),
                  static_cast<float>(down_.origin)}};
    // The part's coordinates come first, then the canvas's size and the window's origin; the
    // assertion catches a change of PartUv that would shift the record against the shader's.
    static_assert(sizeof(record) == 48);
    auto uniform = context.device.create_buffer(
        {"mask_fill", sizeof(record), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    context.queue.write_record(uniform, 0, record);
    auto group = context.device.create_bind_group(
        {"mask_fill", p.fill_layout, {{0, source.create_view()}, {1, p.fill_sampler}, {2, gpu::BufferBinding{uniform}}}});
    auto encoder = context.device.create_command_encoder("mask_fill");
    auto pass = encoder.begin_render_pass({"mask_fill", layer_view(layer), gpu::LoadOp::clear, {}});
    set_viewport(pass);
    set_drawn_scissor(pass);
    pass.set_pipeline(p.fill);
    pass.set_bind_group(0, group);
    pass.draw(3);
    pass.end();
    context.queue.submit(encoder.finish());
}

// Strokes are settled before the clear, as undoing one afterwards would bring back paint on a
// layer that is meant to be empty.
void MaskCanvas::clear_layer(const GpuContext& context, std::uint32_t layer) {
    if (layer >= layer_count()) return;
    settle_strokes();
    // A clear command, not an empty render pass: a software device fills the memory instead of
    // running its rasterizer's threads over the layer.
    auto encoder = context.device.create_command_encoder("mask_brush_clear");
    const gpu::RenderPassColorAttachment cleared[] = {{layer_view(layer), {}}};
    auto pass = encoder.begin_render_pass("mask_brush_clear", cleared);
    pass.end();
    context.queue.submit(encoder.finish());
}

// Gets a stroke ready on one layer. Its textures come from `handed` if given, else from the spare
// left by end_stroke(), and are created only when both are missing. Taking the spare gives up the
// undo of the stroke it belonged to, since its snapshot is overwritten below. An invalid layer
// returns nothing, and handed textures are released with it.
std::optional<CanvasStroke> MaskCanvas::prepare_stroke(const GpuContext& context, std::optional<CanvasStroke> handed,
                                                       std::uint32_t layer, bool erase) {
    if (layer >= layer_count()) return std::nullopt;
    make_stroke_pipelines(context, *pipelines);
    std::optional<CanvasStroke> stroke = std::move(handed);
    if (!stroke) {
        // swap leaves spare_ empty, whereas moving out of an optional would leave it holding a
        // moved-from stroke.
        std::scoped_lock lock(spare_mutex_);
        stroke.swap(spare_);
    }
    if (!stroke) {
        // Both textures are the size of the window and not of the whole canvas, so texel positions
        // match the layer's one to one.
        const auto w = texture.width(), h = texture.height();
        CanvasStroke s;
        s.base = context.device.create_texture({"mask_stroke_base",
                                                {w, h, 1},
                                                1,
                                                1,
                                                gpu::TextureDimension::d2,
                                                gpu::TextureFormat::rg16float,
                                                gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst |
                                                    gpu::TextureUsage::texture_binding});
        s.coverage = context.device.create_texture(
            {"mask_stroke_coverage",
             {w, h, 1},
             1,
             1,
             gpu::TextureDimension::d2,
             gpu::TextureFormat::r16float,
             gpu::TextureUsage::texture_binding | gpu::TextureUsage::render_attachment});
        s.uniform = context.device.create_buffer(
            {"mask_stroke", 16, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
        s.group = context.device.create_bind_group({"mask_stroke",
                                                    pipelines->composite_layout,
                                                    {{0, s.base.create_view()},
                                                     {1, s.coverage.create_view()},
                                                     {2, gpu::BufferBinding{s.uniform}}}});
        stroke = std::move(s);
    }
    stroke->layer = layer;
    stroke->erase = erase;
    stroke->restorable = false;
    // The first pass that draws the stroke's dabs clears its coverage.
    stroke->coverage_cleared = false;
    // The value the stroke pulls towards: 1 when painting, 0 when erasing.
    const float target[4] = {erase ? 0.0f : 1.0f, 0.0f, 0.0f, 0.0f};
    context.queue.write_buffer(stroke->uniform, 0, std::as_bytes(std::span(target)));
    auto encoder = context.device.create_command_encoder("mask_stroke_begin");
    // The layer as it was before the stroke. Compositing reads this copy, because a layer cannot
    // be sampled while it is being drawn to, and undo_stroke() copies it back.
    encoder.copy_texture_to_texture({texture, 0, {0, 0, layer}}, {stroke->base, 0, {}},
                                    {texture.width(), texture.height(), 1});
    context.queue.submit(encoder.finish());
    return stroke;
}

// A stroke that is still open is replaced: its paint stays on the layer, but its textures are
// reused, so it can no longer be undone. With an invalid layer no stroke is open afterwards.
void MaskCanvas::begin_stroke(const GpuContext& context, std::uint32_t layer, bool erase) {
    std::scoped_lock lock(stroke_mutex_);
    std::optional<CanvasStroke> current;
    current.swap(stroke_);
    stroke_ = prepare_stroke(context, std::move(current), layer, erase);
}

// Adds dabs to the open stroke, or begins one when none is open or the layer or mode differs. The
// first dab decides between painting and erasing for the whole call. The dabs raise the stroke's
// coverage, then the layer is composed anew from snapshot and coverage. Painting over the same
// spot within a stroke therefore does not build up, while a new stroke starts from the result of
// the last.
void MaskCanvas::paint_dabs(const GpuContext& context, std::uint32_t layer, std::span<const BrushDab> dabs) {
    if (dabs.empty() || layer >= layer_count()) return;
    std::scoped_lock lock(stroke_mutex_);
    const bool erase = dabs.front().erase;
    if (!stroke_ || stroke_->layer != layer || stroke_->erase != erase) {
        std::optional<CanvasStroke> current;
        current.swap(stroke_);
        stroke_ = prepare_stroke(context, std::move(current), layer, erase);
        if (!stroke_) return;
    }
    const std::vector<Dab> vertices = dab_vertices(dabs, image_size);
    const TexelRect rect = in_window(dab_rect(vertices, whole_), drawn_, across_, down_);
    // Returning here leaves coverage_cleared as it was, so the clear still happens with the first
    // dabs that reach the window.
    if (rect.empty()) return;

    const std::uint64_t bytes = vertices.size() * sizeof(Dab);
    auto buffer = context.device.create_buffer(
        {"mask_brush_dabs", bytes, gpu::BufferUsage::vertex | gpu::BufferUsage::copy_dst, false});
    context.queue.write_buffer(buffer, 0, std::as_bytes(std::span(vertices)));
    auto encoder = context.device.create_command_encoder("mask_brush");
    {
        // exchange hands back the old flag while setting it: the first pass clears what an earlier
        // stroke left in the reused texture, and later ones load and add to it.
        const gpu::LoadOp load = std::exchange(stroke_->coverage_cleared, true) ? gpu::LoadOp::load : gpu::LoadOp::clear;
        auto pass = encoder.begin_render_pass({"mask_brush_coverage", stroke_->coverage.create_view(), load, {}});
        set_viewport(pass);
        set_drawn_scissor(pass);
        pass.set_pipeline(pipelines->coverage);
        pass.set_bind_group(0, placement_group);
        pass.set_vertex_buffer(0, buffer);
        // Eight strip vertices for each dab, one instance per record.
        pass.draw(8, static_cast<std::uint32_t>(vertices.size()));
        pass.end();
    }
    {
        // Comes after the coverage pass in the same encoder, since it reads the coverage just
        // written.
        auto pass = encoder.begin_render_pass({"mask_brush_composite", layer_view(layer), gpu::LoadOp::load, {}});
        set_viewport(pass);
        pass.set_pipeline(pipelines->composite);
        pass.set_bind_group(0, stroke_->group);
        // Limits the compose step to the texels these dabs can change, which keeps a short
        // movement cheap on a large canvas. The rectangle is already clipped to the drawn area, so
        // set_drawn_scissor() is not needed.
        pass.set_scissor_rect(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
        pass.draw(3);
        pass.end();
    }
    context.queue.submit(encoder.finish());
}

// Draws dabs without a stroke, so there is no snapshot and no undo. `cleared` belongs to the
// caller and should be kept from call to call for the same layer: the first call that draws clears
// the layer and sets it, the following ones add to it. If no dab reaches the drawn area it stays
// unchanged, and a false value tells the caller that the layer still holds its old content.
void MaskCanvas::paint_onto_cleared(const GpuContext& context, std::uint32_t layer, std::span<const BrushDab> dabs,
                                    bool& cleared) {
    if (dabs.empty() || layer >= layer_count()) return;
    const std::vector<Dab> vertices = dab_vertices(dabs, image_size);
    if (in_window(dab_rect(vertices, whole_), drawn_, across_, down_).empty()) return;
    settle_strokes();
    auto& p = *pipelines;
    std::call_once(p.onto_cleared_once, [&] { p.onto_cleared = brush_pipeline(context, p, true); });
    draw_dabs_onto_cleared(context, "mask_brush_onto_cleared", layer_view(layer), p.onto_cleared,
                           std::as_bytes(std::span(vertices)), vertices.size(), cleared);
}

// layers[i] names the layer of dabs[i], so both spans need the same length; otherwise, or when
// paints_layers_at_once() says no, nothing is drawn and `cleared` is not changed. Dabs for layers
// that do not exist are left out.
void MaskCanvas::paint_layers_onto_cleared(const GpuContext& context, std::span<const std::uint32_t> layers,
                                           std::span<const BrushDab> dabs, bool& cleared) {
    if (dabs.empty() || layers.size() != dabs.size() || !paints_layers_at_once(context)) return;
    const std::vector<Dab> vertices = dab_vertices(dabs, image_size);
    if (in_window(dab_rect(vertices, whole_), drawn_, across_, down_).empty()) return;
    std::vector<LayerDab> records;
    records.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (layers[i] < layer_count()) records.push_back({vertices[i], static_cast<float>(layers[i])});
    if (records.empty()) return;
    settle_strokes();
    auto& p = *pipelines;
    std::call_once(p.onto_cleared_layers_once, [&] { p.onto_cleared_layers = brush_pipeline(context, p, true, true); });
    // The target is the view of the full array, so a first call with `cleared` false clears every
    // layer of the canvas, including those that receive no dab.
    draw_dabs_onto_cleared(context, "mask_brush_onto_cleared_layers", view, p.onto_cleared_layers,
                           std::as_bytes(std::span(records)), records.size(), cleared);
}

// The pass shared by both ways of painting onto cleared layers. `vertices` has to hold `count`
// records in the layout that `pipeline` was built for, Dab or LayerDab, since the bytes are passed
// on unchecked.
void MaskCanvas::draw_dabs_onto_cleared(const GpuContext& context, const std::string& label,
                                        const gpu::TextureView& target, const gpu::RenderPipeline& pipeline,
                                        std::span<const std::byte> vertices, std::size_t count, bool& cleared) {
    auto buffer = context.device.create_buffer(
        {"mask_brush_dabs", vertices.size(), gpu::BufferUsage::vertex | gpu::BufferUsage::copy_dst, false});
    context.queue.write_buffer(buffer, 0, vertices);
    auto encoder = context.device.create_command_encoder(label);
    {
        const gpu::LoadOp load = std::exchange(cleared, true) ? gpu::LoadOp::load : gpu::LoadOp::clear;
        auto pass = encoder.begin_render_pass({label, target, load, {}});
        set_viewport(pass);
        set_drawn_scissor(pass);
        pass.set_pipeline(pipeline);
        pass.set_bind_group(0, placement_group);
        pass.set_vertex_buffer(0, buffer);
        pass.draw(8, static_cast<std::uint32_t>(count));
        pass.end();
    }
    context.queue.submit(encoder.finish());
}

// Ends the stroke without any GPU work, as the layer is already up to date. The textures move to
// spare_, where the snapshot waits for undo_stroke() and the next stroke can reuse them. Without
// an open stroke nothing changes, so an earlier stroke stays undoable.
void MaskCanvas::end_stroke() {
    std::scoped_lock lock(stroke_mutex_);
    if (!stroke_) return;
    std::scoped_lock spare_lock(spare_mutex_);
    spare_ = std::move(stroke_);
    // The move leaves the optional engaged, and without the reset the next call would take the
    // emptied stroke for an open one.
    stroke_.reset();
    spare_->restorable = true;
}

// Restores the layer as it was before the last ended stroke. Just one step is kept: a second call
// returns false, as do a different layer and a stroke that was settled since. A stroke that is
// still open is not looked at, so end_stroke() has to come first.
bool MaskCanvas::undo_stroke(const GpuContext& context, std::uint32_t layer) {
    std::scoped_lock lock(spare_mutex_);
    if (!spare_ || !spare_->restorable || spare_->layer != layer) return false;
    auto encoder = context.device.create_command_encoder("mask_stroke_undo");
    encoder.copy_texture_to_texture({spare_->base, 0, {}}, {texture, 0, {0, 0, layer}},
                                    {texture.width(), texture.height(), 1});
    context.queue.submit(encoder.finish());
    spare_->restorable = false;
    return true;
}

// Ends the open stroke and gives up its undo, but keeps the textures for reuse. It runs before
// anything else changes the layers or the window. Callers must not hold either mutex, because both
// are taken here and in end_stroke().
void MaskCanvas::settle_strokes() {
    end_stroke();
    std::scoped_lock lock(spare_mutex_);
    if (spare_) spare_->restorable = false;
}

// The layer is written under the name "slot", and coverage_cleared is left out of the record.
void debug(vantrel_core::edit::DebugOut& out, const CanvasStroke& stroke) {
    vantrel_core::edit::DebugRecord(out, "Stroke")
        .field("slot", stroke.layer)
        .field("erase", stroke.erase)
        .field("base", stroke.base)
        .field("coverage", stroke.coverage)
        .field("uniform", stroke.uniform)
        .field("group", stroke.group)
        .field("restorable", stroke.restorable)
        .finish();
}

}  // namespace irisel::shaders

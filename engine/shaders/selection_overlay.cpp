/*
 * Draws the selected mask over the viewport in a single blended pass. update stores the new
 * selection, rebinds the paint when the canvas changes and tells the caller whether to redraw;
 * draw later turns the stored selection and the frame's view into a uniform record. The bind group
 * therefore has to match the stored canvas, and both change only in update.
 */
#include "engine/shaders/selection_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/render_modules.hpp"
#include "vantrel_shaders_glsl.hpp"

namespace irisel::shaders {
namespace {

// Uniform record whose field order and sizes the shader relies on. Four pairs of floats take 32
// bytes, and scale, outline and pad take 16 more, so layer starts at byte 48, a multiple of 16,
// and its 144 bytes end at 192.
struct Overlay {
    float image_size[2];
    float view_origin[2];
    float rotation[2];
    float pivot[2];
    float scale;
    std::uint32_t outline;
    std::uint32_t pad[2];
    Layer layer;
};
static_assert(sizeof(Overlay) == 192);

gpu::BindGroupLayout overlay_layout(const GpuContext& context) {
    // Binding numbers 2, 3 and 4 must agree with the entries in make_bind_group.
    gpu::BindGroupLayoutEntry uniform{2, gpu::ShaderStage::fragment};
    uniform.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, false, 0};
    gpu::BindGroupLayoutEntry paint{3, gpu::ShaderStage::fragment};
    paint.texture = gpu::TextureBindingLayout{gpu::SampleType::float_filterable, gpu::ViewDimension::d2_array, false};
    gpu::BindGroupLayoutEntry sampler{4, gpu::ShaderStage::fragment};
    sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    return context.device.create_bind_group_layout("selection_overlay", {uniform, paint, sampler});
}

bool same_layer(const std::optional<MaskLayer>& a, const std::optional<MaskLayer>& b) {
    // Two absent layers count as equal; one absent and one present do not.
    if (!a && !b) return true;
    return a && b && MaskLayer::eq(*a, *b);
}

}  // namespace

SelectionOverlay::SelectionOverlay(const GpuContext& context) {
    static const bool registered = (glsl::register_mask_shaders(), true);
    (void)registered;
    uniform_ = context.device.create_buffer(
        {"selection_overlay", sizeof(Overlay), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    layout_ = overlay_layout(context);
    auto modules = render_modules(context, "selection_overlay", {glsl::mask_common, glsl::selection});
    gpu::RenderPipelineDescriptor d;
    d.label = "selection_overlay";
    d.layout = context.device.create_pipeline_layout("selection_overlay", {layout_});
    d.vertex = modules.vertex;
    d.fragment = modules.fragment;
    // Colour is weighted by the source alpha, while alpha accumulates coverage: 0.4 drawn over 0.5
    // gives 0.4 + 0.5 × 0.6 = 0.7.
    const gpu::BlendState blend{
        {gpu::BlendFactor::src_alpha, gpu::BlendFactor::one_minus_src_alpha, gpu::BlendOperation::add},
        {gpu::BlendFactor::one, gpu::BlendFactor::one_minus_src_alpha, gpu::BlendOperation::add}};
    d.target = {gpu::TextureFormat::rgba8unorm, blend, gpu::ColorWrite::all};
    pipeline_ = context.device.create_render_pipeline(d);
    gpu::SamplerDescriptor s;
    s.label = "selection_overlay";
    s.mag_filter = gpu::FilterMode::linear;
    s.min_filter = gpu::FilterMode::linear;
    sampler_ = context.device.create_sampler(s);
    no_paint_ = no_paint_texture(context);
    // Binds the placeholder paint so that a layer without a canvas can be drawn before any
    // rebinding.
    make_bind_group(context, no_paint_.view);
}

void SelectionOverlay::make_bind_group(const GpuContext& context, const gpu::TextureView& paint) {
    group_ = context.device.create_bind_group(
        {"selection_overlay", layout_, {{2, gpu::BufferBinding{uniform_}}, {3, paint}, {4, sampler_}}});
}

bool SelectionOverlay::update(const GpuContext& context, SelectionParameters next) {
    // The comparisons come first because the move further down overwrites the stored parameters.
    const bool layer_same = same_layer(parameters_.layer, next.layer);
    const bool canvas_same = parameters_.canvas == next.canvas;
    if (layer_same && canvas_same && parameters_.canvas_revision == next.canvas_revision &&
        parameters_.outline == next.outline)
        return false;
    // Needed only when the canvas object changes; a new revision of the same canvas keeps its
    // binding.
    if (!canvas_same) make_bind_group(context, next.canvas ? next.canvas->view : no_paint_.view);
    // Checks the old layer as well as the new one: deselecting a mask needs one more redraw to
    // take its tint off the screen. With no layer before or after, the change is stored but
    // nothing visible differs.
    const bool redraw = parameters_.layer || next.layer;
    parameters_ = std::move(next);
    return redraw;
}

void SelectionOverlay::draw(const GpuContext& context, gpu::CommandEncoder& encoder,
                            const display::OverlayFrame& frame) {
    if (!parameters_.layer) return;
    Overlay record{};
    record.image_size[0] = static_cast<float>(frame.image_width);
    record.image_size[1] = static_cast<float>(frame.image_height);
    record.view_origin[0] = frame.view.origin_x;
    record.view_origin[1] = frame.view.origin_y;
    record.rotation[0] = std::cos(frame.view.angle);
    record.rotation[1] = std::sin(frame.view.angle);
    // The pivot is the image's centre, so a 6000 × 4000 image turns about (3000, 2000).
    record.pivot[0] = record.image_size[0] / 2.0f;
    record.pivot[1] = record.image_size[1] / 2.0f;
    // Keeps the scale above zero even when the view reports zero or less.
    record.scale = std::max(frame.view.scale, 1e-6f);
    record.outline = parameters_.outline ? 1u : 0u;
    record.layer = MaskLayer::to_gpu(*parameters_.layer, frame.image_width, frame.image_height);
    context.queue.write_buffer(uniform_, 0, std::as_bytes(std::span(&record, 1)));
    // Loads the target instead of clearing it, so the tint blends over the picture already there.
    auto pass = encoder.begin_render_pass({"selection_overlay", frame.target.create_view(), gpu::LoadOp::load, {}});
    pass.set_pipeline(pipeline_);
    pass.set_bind_group(0, group_);
    // Three vertices with no vertex buffer bound: the vertex stage has to work out their positions
    // itself.
    pass.draw(3, 1, 0, 0);
    pass.end();
}

}  // namespace irisel::shaders

#include "engine/shaders/masked_adjustments.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/glsl.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/paint_preview.hpp"
#include "engine/utils/shaders.hpp"
#include "vantrel_shaders_glsl.hpp"

namespace irisel::shaders {
namespace {

gpu::BindGroupLayoutEntry texture_entry(std::uint32_t binding, gpu::SampleType type, gpu::ViewDimension dimension) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.texture = gpu::TextureBindingLayout{type, dimension, false};
    return e;
}

gpu::BindGroupLayoutEntry uniform_entry(std::uint32_t binding, bool dynamic) {
    gpu::BindGroupLayoutEntry e{binding, gpu::ShaderStage::compute};
    e.buffer = gpu::BufferBindingLayout{gpu::BufferBindingType::uniform, dynamic, 0};
    return e;
}

gpu::BindGroupLayout stage_layout(const GpuContext& context) {
    using gpu::SampleType;
    using gpu::ViewDimension;
    gpu::BindGroupLayoutEntry output{1, gpu::ShaderStage::compute};
    output.storage_texture = gpu::StorageTextureBindingLayout{gpu::StorageAccess::write_only,
                                                              gpu::TextureFormat::rgba16float, ViewDimension::d2};
    gpu::BindGroupLayoutEntry paint_sampler{4, gpu::ShaderStage::compute};
    paint_sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    gpu::BindGroupLayoutEntry linear_sampler{7, gpu::ShaderStage::compute};
    linear_sampler.sampler = gpu::SamplerBindingLayout{gpu::SamplerBindingType::filtering};
    return context.device.create_bind_group_layout(
        "masked_adjustments",
        {texture_entry(0, SampleType::float_unfilterable, ViewDimension::d2), output, uniform_entry(2, false),
         texture_entry(3, SampleType::float_filterable, ViewDimension::d2_array), paint_sampler,
         uniform_entry(5, true), texture_entry(6, SampleType::float_filterable, ViewDimension::d2), linear_sampler});
}

bool layers_equal(const std::vector<MaskLayer>& a, const std::vector<MaskLayer>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!MaskLayer::eq(a[i], b[i])) return false;
    return true;
}

}  // namespace

bool is_active(const MaskLayer& layer) {
    if (!layer.visible || !(layer.opacity > 0.0f)) return false;
    const auto& a = layer.adjust;
    return (a.color_shift && a.hue_shift != 0.0f) || a.exposure != 0.0f || a.highlights != 0.0f ||
           a.shadows != 0.0f || a.brightness != 0.0f || a.contrast != 0.0f || a.temperature != 0.0f ||
           a.tint != 0.0f || a.saturation != 0.0f || a.vibrance != 0.0f || a.clarity != 0.0f;
}

std::vector<std::size_t> chosen_layers(std::span<const MaskLayer> layers) {
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < layers.size() && chosen.size() < kMaxMaskLayers; ++i)
        if (is_active(layers[i])) chosen.push_back(i);
    return chosen;
}

Masks masks_record(const MaskParameters& parameters, std::uint32_t width, std::uint32_t height, float clarity_step) {
    Masks record;
    bool clarity = false;
    for (const std::size_t i : chosen_layers(parameters.layers)) {
        const auto& layer = parameters.layers[i];
        record.layers[record.count++] = MaskLayer::to_gpu(layer, width, height);
        clarity = clarity || layer.adjust.clarity != 0.0f;
    }
    record.clarity_scale = clarity ? clarity_step : 0.0f;
    record.image_size[0] = static_cast<float>(width);
    record.image_size[1] = static_cast<float>(height);
    return record;
}

bool MaskedAdjustments::is_identity(const Parameters& parameters) {
    for (const auto& layer : parameters.layers)
        if (is_active(layer)) return false;
    return true;
}

bool MaskedAdjustments::parameters_differ(const Parameters& a, const Parameters& b) {
    return !layers_equal(a.layers, b.layers) || a.canvas != b.canvas || a.canvas_revision != b.canvas_revision;
}

MaskedAdjustments::MaskedAdjustments(const GpuContext& context, const pipeline::Image& input,
                                     const pipeline::Image& output)
    : local_contrast_(context, *input) {
    static const bool registered = (glsl::register_mask_shaders(), true);
    (void)registered;
    const std::string_view pieces[] = {irisel::glsl::color_common, irisel::glsl::adjust_common, glsl::mask_common,
                                       glsl::masked_adjust};
    module_ = utils::shader_module(context, "masked_adjustments", pieces);
    layout_ = stage_layout(context);
    uniform_ = context.device.create_buffer(
        {"masked_adjustments", sizeof(Masks), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    tile_origins_ = utils::tile_uniforms(context, "masked_adjustments_tiles", input->tiles);
    gpu::SamplerDescriptor sampler;
    sampler.label = "masked_adjustments";
    sampler.mag_filter = gpu::FilterMode::linear;
    sampler.min_filter = gpu::FilterMode::linear;
    sampler.mipmap_filter = gpu::FilterMode::nearest;
    sampler_ = context.device.create_sampler(sampler);
    dummy_paint_ = no_paint_texture(context);
    image_size_[0] = input->size.width;
    image_size_[1] = input->size.height;
    const std::size_t count = std::min(input->tiles.size(), output->tiles.size());
    for (std::size_t i = 0; i < count; ++i)
        tiles_.push_back({input->tiles[i].texture.create_view(), output->tiles[i].texture.create_view(),
                          input->tiles[i].width(), input->tiles[i].height()});
    bind_tiles(context, local_contrast_.view);
}

const gpu::ComputePipeline& MaskedAdjustments::pipeline_for(const GpuContext& context, const Masks& record) {
    bool shoulder = false, vibrance = false, clarity = false, tone = false, colour = false;
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(record.count, kMaxMaskLayers); ++i) {
        const Layer& l = record.layers[i];
        // The shader's own tests of the step.
        shoulder = shoulder || l.highlights < 0.0f;
        vibrance = vibrance || l.vibrance != 0.0f;
        clarity = clarity || l.clarity != 0.0f;
        tone = tone || l.brightness != 0.0f || l.contrast != 1.0f || l.highlights != 0.0f || l.shadows != 0.0f;
        colour = colour || l.saturation != 1.0f || l.vibrance != 0.0f || l.hue_shift[2] != 0.0f;
    }
    clarity = clarity && record.clarity_scale > 0.0f;
    // Constants 0 to 3 are the tone and colour steps shared with the develop pass; a layer's
    // tone has no gamma and its colour no depth. The last says the paint is a copy at the
    // image's size, read by pixel.
    const bool paint_at_pixels = canvas_ && PaintPreview::copies(*canvas_, image_size_[0], image_size_[1]);
    const bool steps[] = {false, shoulder, vibrance, false, clarity, tone, colour, paint_at_pixels};
    std::uint32_t bits = 0;
    for (std::uint32_t k = 0; k < std::size(steps); ++k) bits |= steps[k] ? 1u << k : 0u;
    auto& pipeline = pipelines_[bits];
    if (!pipeline.state()) {
        std::vector<gpu::PipelineConstant> constants;
        for (std::uint32_t k = 0; k < std::size(steps); ++k) constants.push_back({k, (bits >> k) & 1u});
        pipeline = utils::compute_pipeline(context, "masked_adjustments", module_, "main", {layout_}, std::move(constants));
    }
    return pipeline;
}

void MaskedAdjustments::bind_tiles(const GpuContext& context, const gpu::TextureView& clarity_view) {
    groups_.clear();
    const gpu::TextureView& paint = paint_view_.state() ? paint_view_ : dummy_paint_.view;
    for (const auto& t : tiles_)
        groups_.push_back(context.device.create_bind_group(
            {"mask_stage",
             layout_,
             {{0, t.input_view},
              {1, t.output_view},
              {2, gpu::BufferBinding{uniform_}},
              {3, paint},
              {4, sampler_},
              {5, gpu::BufferBinding{tile_origins_, 0, sizeof(utils::Tile)}},
              {6, clarity_view},
              {7, sampler_}}}));
}

void MaskedAdjustments::analyse(const GpuContext&) { analysis_due_ = true; }

void MaskedAdjustments::share_analysis(const GpuContext& context, MaskedAdjustments& other) {
    local_contrast_.adopt_shared(other.local_contrast_);
    bind_tiles(context, local_contrast_.view);
}

void MaskedAdjustments::encode(const GpuContext& context, const Parameters& parameters) {
    // A preview-sized image reads its own copy of the canvas, made again only when the paint changed.
    const gpu::TextureView paint =
        parameters.canvas ? paint_preview_.view_for(context, parameters.canvas, parameters.canvas_revision,
                                                    image_size_[0], image_size_[1], sampler_)
                          : gpu::TextureView{};
    if (parameters.canvas != canvas_ || paint.state() != paint_view_.state()) {
        canvas_ = parameters.canvas;
        paint_view_ = paint;
        bind_tiles(context, local_contrast_.view);
    }
    const Masks record = masks_record(parameters, image_size_[0], image_size_[1], local_contrast_.step);
    // The blurred luminance is made once a layer reads it (an adopted one is its donor's).
    if (record.clarity_scale > 0.0f && std::exchange(analysis_due_, false)) local_contrast_.encode(context);
    context.queue.write_record(uniform_, 0, record);
    pipeline_ = pipeline_for(context, record);

    auto encoder = context.device.create_command_encoder("masked_adjustments");
    auto pass = encoder.begin_compute_pass("masked_adjustments");
    pass.set_pipeline(pipeline_);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const std::uint32_t offset = static_cast<std::uint32_t>(i * utils::kUniformSlot);
        pass.set_bind_group(0, groups_[i], std::span(&offset, 1));
        pass.dispatch_workgroups((tiles_[i].width + 15) / 16, (tiles_[i].height + 15) / 16, 1);
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

void MaskedAdjustments::debug(vantrel_core::edit::DebugOut& out) const {
    using namespace vantrel_core::edit;
    DebugRecord(out, "MaskedAdjustments")
        .field("stage", DebugWith{[this](DebugOut& o) {
            DebugRecord(o, "MaskedStage")
                .field("pipeline", pipeline_)
                .field("layout", layout_)
                .field("sampler", sampler_)
                .field("uniform", uniform_)
                .field("tile_origins", tile_origins_)
                .field("groups", groups_)
                .field("canvas", DebugName{canvas_ ? "Some(MaskCanvas)" : "None"})
                .field("image_size", std::array{image_size_[0], image_size_[1]})
                .finish();
        }})
        .field("local_contrast", local_contrast_)
        .finish();
}

}  // namespace irisel::shaders

namespace irisel::pipeline::stages {

Modifier masked_adjustments() { return modifier<shaders::MaskedAdjustments>(); }

}  // namespace irisel::pipeline::stages

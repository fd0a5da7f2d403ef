/*
 * Applies the adjustments of the active mask layers to a tiled image in a compute pass, from each
 * input tile to its output tile. encode settles where the paint comes from, packs the layers into
 * one record, picks a pipeline specialised for the steps they use and dispatches the tiles. With a
 * canvas, or with no paint, one submission does it all; with a paint source alone, encode_windows
 * redraws a small canvas and submits block by block. The bind groups hold the paint and clarity
 * views, so a change of either must go through bind_tiles.
 */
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

// A dynamic entry takes its offset at set_bind_group. The tile origins use this, so one buffer
// serves all tiles.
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
    // The input is declared unfilterable, so the shader cannot read it through a filtering
    // sampler; paint and blurred luminance are filterable and have sampler bindings. The numbers
    // must match the entries in bind_tiles.
    return context.device.create_bind_group_layout(
        "masked_adjustments",
        {texture_entry(0, SampleType::float_unfilterable, ViewDimension::d2), output, uniform_entry(2, false),
         texture_entry(3, SampleType::float_filterable, ViewDimension::d2_array), paint_sampler,
         uniform_entry(5, true), texture_entry(6, SampleType::float_filterable, ViewDimension::d2), linear_sampler,
         uniform_entry(8, false)});
}

// Order counts: the same layers in another sequence compare as different.
bool layers_equal(const std::vector<MaskLayer>& a, const std::vector<MaskLayer>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!MaskLayer::eq(a[i], b[i])) return false;
    return true;
}

}  // namespace

// The negated comparison also rejects a NaN opacity, in line with to_gpu, which stores it as 0. A
// hue centre or range alone does not make a layer active, nor does a hue shift while color_shift
// is off. A new adjustment has to be added here, or a layer that uses nothing else is skipped.
bool is_active(const MaskLayer& layer) {
    if (!layer.visible || !(layer.opacity > 0.0f)) return false;
    const auto& a = layer.adjust;
    return (a.color_shift && a.hue_shift != 0.0f) || a.exposure != 0.0f || a.highlights != 0.0f ||
           a.shadows != 0.0f || a.brightness != 0.0f || a.contrast != 0.0f || a.temperature != 0.0f ||
           a.tint != 0.0f || a.saturation != 0.0f || a.vibrance != 0.0f || a.clarity != 0.0f;
}

// Returns positions in the full list, in order. The limit counts active layers, so hidden ones
// take no room: with layers 0 and 2 hidden and 1 and 3 active the result is {1, 3}. Active layers
// beyond kMaxMaskLayers are left out.
std::vector<std::size_t> chosen_layers(std::span<const MaskLayer> layers) {
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < layers.size() && chosen.size() < kMaxMaskLayers; ++i)
        if (is_active(layers[i])) chosen.push_back(i);
    return chosen;
}

// Packs the chosen layers without gaps, so an index in the record is not an index in the
// parameters. The cap in chosen_layers bounds the count.
Masks masks_record(const MaskParameters& parameters, std::uint32_t width, std::uint32_t height, float clarity_step) {
    Masks record;
    bool clarity = false;
    for (const std::size_t i : chosen_layers(parameters.layers)) {
        const auto& layer = parameters.layers[i];
        record.layers[record.count++] = MaskLayer::to_gpu(layer, width, height);
        clarity = clarity || layer.adjust.clarity != 0.0f;
    }
    // Zero says that no packed layer uses clarity. encode then leaves the blurred luminance
    // unmade, and pipeline_for leaves the clarity step out.
    record.clarity_scale = clarity ? clarity_step : 0.0f;
    record.image_size[0] = static_cast<float>(width);
    record.image_size[1] = static_cast<float>(height);
    return record;
}

// Uses the same test as chosen_layers, so the stage counts as identity when there is nothing to
// pack, including for an empty list.
bool MaskedAdjustments::is_identity(const Parameters& parameters) {
    for (const auto& layer : parameters.layers)
        if (is_active(layer)) return false;
    return true;
}

// Inactive layers are compared too, so editing a hidden one counts as a difference. The canvas
// needs both tests, as painting raises the revision but keeps the handle. A layer with a NaN field
// differs even from itself.
bool MaskedAdjustments::parameters_differ(const Parameters& a, const Parameters& b) {
    return !layers_equal(a.layers, b.layers) || a.canvas != b.canvas || a.canvas_revision != b.canvas_revision ||
           a.paint != b.paint;
}

MaskedAdjustments::MaskedAdjustments(const GpuContext& context, const pipeline::Image& input,
                                     const pipeline::Image& output)
    : local_contrast_(context, *input) {
    static const bool registered = (glsl::register_mask_shaders(), true);
    (void)registered;
    const std::string_view pieces[] = {irisel::glsl::color_common, irisel::glsl::adjust_common, glsl::mask_common,
                                       glsl::part_uv, glsl::masked_adjust};
    module_ = utils::shader_module(context, "masked_adjustments", pieces);
    layout_ = stage_layout(context);
    uniform_ = context.device.create_buffer(
        {"masked_adjustments", sizeof(Masks), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    // Each tile's record sits at its index times kUniformSlot, the offset that both encoding paths
    // pass.
    tile_origins_ = utils::tile_uniforms(context, "masked_adjustments_tiles", input->tiles);
    block_ = context.device.create_buffer(
        {"masked_adjustments_block", sizeof(PaintBlock), gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst, false});
    gpu::SamplerDescriptor sampler;
    sampler.label = "masked_adjustments";
    sampler.mag_filter = gpu::FilterMode::linear;
    sampler.min_filter = gpu::FilterMode::linear;
    sampler.mipmap_filter = gpu::FilterMode::nearest;
    sampler_ = context.device.create_sampler(sampler);
    dummy_paint_ = no_paint_texture(context);
    image_size_[0] = input->size.width;
    image_size_[1] = input->size.height;
    // Tiles are paired by index; a surplus on either side is ignored. Size and origin are taken
    // from the input tile.
    const std::size_t count = std::min(input->tiles.size(), output->tiles.size());
    for (std::size_t i = 0; i < count; ++i)
        tiles_.push_back({input->tiles[i].texture.create_view(), output->tiles[i].texture.create_view(),
                          input->tiles[i].width(), input->tiles[i].height(), input->tiles[i].origin[0],
                          input->tiles[i].origin[1]});
    // Needed before the first encode: with neither canvas nor paint, encode sees no change of view
    // and does not bind. The paint view is still empty here, so the groups get dummy_paint_.
    bind_tiles(context, local_contrast_.view);
}

// Finds which steps the packed layers need and keeps one pipeline for each combination met. Bit k
// of the key is shader constant k: a single layer with highlights at -0.5 and the rest neutral
// sets shoulder (bit 1) and tone (bit 5), key 2 + 32 = 34. The tests use the record's neutral
// values, 1 for contrast and saturation and 0 elsewhere.
const gpu::ComputePipeline& MaskedAdjustments::pipeline_for(const GpuContext& context, const Masks& record,
                                                            bool windows) {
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
    // A layer's clarity has no effect without a step size, so the step is dropped then as well.
    clarity = clarity && record.clarity_scale > 0.0f;
    // Constants 0 to 3 are the tone and colour steps shared with the develop pass; a layer's
    // tone has no gamma and its colour no depth. The last says the paint is a copy at the
    // image's size, read by pixel; the one after, the paint is a window of the whole canvas.
    const bool paint_at_pixels = !windows && canvas_ && PaintPreview::copies(*canvas_, image_size_[0], image_size_[1]);
    const bool steps[] = {false, shoulder, vibrance, false, clarity, tone, colour, paint_at_pixels, windows};
    std::uint32_t bits = 0;
    for (std::uint32_t k = 0; k < std::size(steps); ++k) bits |= steps[k] ? 1u << k : 0u;
    // Looking up a new key inserts an empty pipeline, which the state test recognises and fills.
    // Later calls with the same steps reuse it.
    auto& pipeline = pipelines_[bits];
    if (!pipeline.state()) {
        std::vector<gpu::PipelineConstant> constants;
        for (std::uint32_t k = 0; k < std::size(steps); ++k) constants.push_back({k, (bits >> k) & 1u});
        pipeline = utils::compute_pipeline(context, "masked_adjustments", module_, "main", {layout_}, std::move(constants));
    }
    return pipeline;
}

// Rebuilds the groups in the order of tiles_, since the encoding loops use one index for both. The
// paint binding cannot stay empty, so without a view it gets the 1 × 1 texture. Binding 5 spans a
// single tile record, which the dynamic offset moves along the buffer.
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
              {7, sampler_},
              {8, gpu::BufferBinding{block_}}}}));
}

// Only marks the blurred luminance as out of date. encode does the work when a layer first needs
// clarity, and until then the mark stays up.
void MaskedAdjustments::analyse(const GpuContext&) { analysis_due_ = true; }

// The groups must be rebuilt after the adoption, or they would go on reading the view they were
// made with.
void MaskedAdjustments::share_analysis(const GpuContext& context, MaskedAdjustments& other) {
    local_contrast_.adopt_shared(other.local_contrast_);
    bind_tiles(context, local_contrast_.view);
}

// Keeps the present window canvas if it still suits the source, otherwise makes a new one. The
// sides are rounded up to powers of two, so 300 asks for 512, and anything below 4 asks for 4. The
// comparison clips them to the whole canvas, because a window need not be larger than that. Spare
// layers do no harm, hence the >= on the layer count.
void MaskedAdjustments::prepare_window(const GpuContext& context, const PaintSource& paint) {
    const std::uint32_t side = power_of_two_at_least(std::max(paint.window_side, 4u));
    const std::uint32_t rows = power_of_two_at_least(std::max(paint.window_rows, 4u));
    const CanvasSize whole = canvas_size(paint.image_width(), paint.image_height());
    const bool fits = window_ && window_->image_size[0] == paint.image_width() &&
                      window_->image_size[1] == paint.image_height() && window_->layer_count() >= paint.layer_count() &&
                      window_->texture.width() == std::min(side, whole.width) &&
                      window_->texture.height() == std::min(rows, whole.height);
    if (fits) return;
    window_.reset();
    window_ = MaskCanvas::create_part(context, paint.image_width(), paint.image_height(), paint.layer_count(), side, rows);
    // Records the largest window so far rather than the current one, at 4 bytes a texel: 1024 ×
    // 1024 with 2 layers is 8388608 bytes.
    paint_window_bytes_ = std::max(paint_window_bytes_, std::uint64_t{window_->texture.width()} *
                                                            window_->texture.height() * window_->layer_count() * 4);
}

// Cuts each tile into blocks whose paint fits the window, then draws the paint and runs the shader
// for one block at a time. Each block needs its own submission, because the window, uniform_ and
// block_ are overwritten for the next one; recorded together, the blocks would all see the last
// values. encode must have prepared the window, bound its view and chosen pipeline_ beforehand.
void MaskedAdjustments::encode_windows(const GpuContext& context, const PaintSource& paint, const Masks& record) {
    const CanvasSize whole = window_->whole_size();
    const std::uint32_t side_x = window_->texture.width(), side_y = window_->texture.height();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const auto& t = tiles_[i];
        const auto across = split_row(t.x, t.width, image_size_[0], whole.width, side_x);
        const auto down = split_row(t.y, t.height, image_size_[1], whole.height, side_y);
        // The blocks of a tile share its origin record and bind group; their own position travels
        // in PaintBlock.
        const std::uint32_t offset = static_cast<std::uint32_t>(i * utils::kUniformSlot);
        for (const auto& row : down)
            for (const auto& column : across) {
                window_->place(context, column.window, row.window);
                // The block reads fewer texels than the window holds: only those are drawn.
                window_->limit(column.texels, row.texels);
                const std::vector<bool> painted = paint.draw(context, *window_);
                // A layer without paint in the window reads none, as it would read (0, 0) there.
                Masks block_record = record;
                // Works on a copy, so a slot switched off for this block is back for the next. The
                // range is tested before painted is indexed, and a slot the source did not report
                // counts as unpainted.
                for (std::uint32_t k = 0; k < std::min<std::uint32_t>(block_record.count, kMaxMaskLayers); ++k) {
                    auto& slot = block_record.layers[k].paint_slot;
                    if (slot >= 0 && (static_cast<std::size_t>(slot) >= painted.size() || !painted[slot])) slot = -1;
                }
                context.queue.write_record(uniform_, 0, block_record);
                PaintBlock block;
                block.origin[0] = column.first;
                block.origin[1] = row.first;
                block.end[0] = column.end;
                block.end[1] = row.end;
                block.window = part_uv(column.window, whole.width, row.window, whole.height);
                context.queue.write_record(block_, 0, block);
                auto encoder = context.device.create_command_encoder("masked_adjustments");
                auto pass = encoder.begin_compute_pass("masked_adjustments");
                pass.set_pipeline(pipeline_);
                pass.set_bind_group(0, groups_[i], std::span(&offset, 1));
                // Rounded up to groups of 16 so that a partial group at the edge is still run: 100
                // pixels take 7 groups.
                pass.dispatch_workgroups((column.end - column.first + 15) / 16, (row.end - row.first + 15) / 16, 1);
                pass.end();
                context.queue.submit(encoder.finish());
                // What the block made for its paint goes back for the next one to use.
                context.device.poll(true);
            }
    }
}

void MaskedAdjustments::encode(const GpuContext& context, const Parameters& parameters) {
    // Without a canvas the paint is drawn window by window; the window canvas is kept for the
    // next render.
    const bool windows = !parameters.canvas && parameters.paint && parameters.paint->layer_count() > 0;
    // A canvas takes precedence when both it and a paint source are given, and a source with no
    // layers counts as no paint. The window has to be ready before its view is taken below.
    if (windows)
        prepare_window(context, *parameters.paint);
    else
        window_.reset();
    // A preview-sized image reads its own copy of the canvas, made again only when the paint changed.
    const gpu::TextureView paint =
        windows ? window_->view
        : parameters.canvas ? paint_preview_.view_for(context, parameters.canvas, parameters.canvas_revision,
                                                      image_size_[0], image_size_[1], sampler_)
                            : gpu::TextureView{};
    // A window or preview copy made anew has another view and is caught here, while an unchanged
    // view keeps its groups. canvas_ must be updated before pipeline_for runs, since that reads it
    // to decide whether paint is read by pixel.
    if (parameters.canvas != canvas_ || paint.state() != paint_view_.state()) {
        canvas_ = parameters.canvas;
        paint_view_ = paint;
        bind_tiles(context, local_contrast_.view);
    }
    const Masks record = masks_record(parameters, image_size_[0], image_size_[1], local_contrast_.step);
    // The blurred luminance is made once a layer reads it (an adopted one is its donor's).
    if (record.clarity_scale > 0.0f && std::exchange(analysis_due_, false)) local_contrast_.encode(context);
    context.queue.write_record(uniform_, 0, record);
    pipeline_ = pipeline_for(context, record, windows);
    // The block loop writes its own uniforms and submits its own work, so the single pass below
    // must not follow it.
    if (windows) return encode_windows(context, *parameters.paint, record);

    // Replaces the block that an earlier windowed render may have left in the buffer.
    context.queue.write_record(block_, 0, PaintBlock{});
    auto encoder = context.device.create_command_encoder("masked_adjustments");
    auto pass = encoder.begin_compute_pass("masked_adjustments");
    pass.set_pipeline(pipeline_);
    // One pass can hold all tiles, because nothing but the bind group and the offset changes
    // between them. The group counts round up: a tile 1000 wide takes 63 groups, which reach 1008.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const std::uint32_t offset = static_cast<std::uint32_t>(i * utils::kUniformSlot);
        pass.set_bind_group(0, groups_[i], std::span(&offset, 1));
        pass.dispatch_workgroups((tiles_[i].width + 15) / 16, (tiles_[i].height + 15) / 16, 1);
    }
    pass.end();
    context.queue.submit(encoder.finish());
}

// The canvas is shown as present or absent, not by its content.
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

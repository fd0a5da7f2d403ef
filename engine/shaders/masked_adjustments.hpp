#pragma once
// The "MaskedAdjustments" stage: the local adjustments of every active mask layer, each applied
// to the result of the layers before it and blended by the layer's weight, in one pass a tile.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/context.hpp"
#include "engine/ops/local_contrast.hpp"
#include "engine/pipeline/adjustment.hpp"
#include "engine/pipeline/image.hpp"
#include "engine/shaders/mask_layer.hpp"
#include "engine/shaders/paint_part.hpp"
#include "engine/shaders/paint_preview.hpp"
#include "engine/shaders/paint_source.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::shaders {

inline constexpr std::size_t kMaxMaskLayers = 16;

// Wire format of the stage's uniform.
struct Masks {
    std::uint32_t count = 0;
    float clarity_scale = 0.0f;  // buffer pixels per pixel of the local-contrast base
    float image_size[2] = {0, 0};
    Layer layers[kMaxMaskLayers]{};
};
static_assert(sizeof(Masks) == 2320);

// Wire format of the block a dispatch covers: its pixels of the tile and the paint's window.
struct PaintBlock {
    std::uint32_t origin[2] = {0, 0};
    std::uint32_t end[2] = {0xffffffffu, 0xffffffffu};
    PartUv window;
};
static_assert(sizeof(PaintBlock) == 48);

// Takes part in the stage: visible, some opacity and at least one adjustment set.
bool is_active(const MaskLayer& layer);
// Where the layers the stage applies stand in `layers`: the first 16 active ones, in order.
// Only these read their paint.
std::vector<std::size_t> chosen_layers(std::span<const MaskLayer> layers);
// The first 16 active layers in order, encoded for an image of width × height pixels.
Masks masks_record(const MaskParameters& parameters, std::uint32_t width, std::uint32_t height, float clarity_step);

class MaskedAdjustments {
public:
    // The diagnostic form (for the log and the invariant texts).
    void debug(vantrel_core::edit::DebugOut& out) const;

    using Parameters = MaskParameters;
    static constexpr std::string_view name = "MaskedAdjustments";

    MaskedAdjustments(const GpuContext& context, const pipeline::Image& input, const pipeline::Image& output);

    void encode(const GpuContext& context, const Parameters& parameters);
    void analyse(const GpuContext& context);
    void share_analysis(const GpuContext& context, MaskedAdjustments& other);
    void bind_tiles(const GpuContext& context, const gpu::TextureView& clarity_view);

    static Parameters default_parameters() { return {}; }
    static bool is_identity(const Parameters& parameters);
    static bool parameters_differ(const Parameters& a, const Parameters& b);
    float reach(const Parameters&) const { return 0.0f; }

    const ops::LocalContrastBase& local_contrast() const { return local_contrast_; }
    // Copies of the paint canvas made for this stage's image so far.
    std::uint64_t paint_copies() const { return paint_preview_.copies_made(); }
    // Bytes of the largest window of paint this stage has drawn into (0 when it had none).
    std::uint64_t paint_window_bytes() const { return paint_window_bytes_; }

private:
    // The pipeline compiled for the steps the record's layers use.
    const gpu::ComputePipeline& pipeline_for(const GpuContext& context, const Masks& record, bool windows);
    // Paint drawn window by window: each tile dispatched block by block, the paint of each block
    // drawn into the one window canvas first.
    void encode_windows(const GpuContext& context, const PaintSource& paint, const Masks& record);
    // The window canvas for the paint, made again when it no longer fits.
    void prepare_window(const GpuContext& context, const PaintSource& paint);

    struct TileBinding {
        gpu::TextureView input_view;
        gpu::TextureView output_view;
        std::uint32_t width = 0, height = 0;
        std::uint32_t x = 0, y = 0;
    };

    gpu::ShaderModule module_;
    std::map<std::uint32_t, gpu::ComputePipeline> pipelines_;  // by the steps' bits
    gpu::ComputePipeline pipeline_;                             // the last one used
    gpu::BindGroupLayout layout_;
    gpu::Sampler sampler_;
    gpu::Buffer uniform_;
    gpu::Buffer tile_origins_;
    gpu::Buffer block_;
    std::vector<TileBinding> tiles_;
    std::vector<gpu::BindGroup> groups_;
    NoPaint dummy_paint_;
    std::shared_ptr<MaskCanvas> canvas_;
    PaintPreview paint_preview_;
    gpu::TextureView paint_view_;  // what the tiles bind for the paint: the canvas, its copy, a window or none
    std::shared_ptr<MaskCanvas> window_;
    std::uint64_t paint_window_bytes_ = 0;
    std::uint32_t image_size_[2] = {0, 0};
    ops::LocalContrastBase local_contrast_;
    // The input changed since the blurred luminance was made; only layers with clarity read it.
    bool analysis_due_ = true;
};

}  // namespace irisel::shaders

namespace irisel::pipeline::stages {

Modifier masked_adjustments();

}  // namespace irisel::pipeline::stages

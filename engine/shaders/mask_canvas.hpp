#pragma once
// The brush paint of all masks of one photo: one layer of an rg16float texture array per paint
// slot, r = painted value premultiplied by coverage, g = coverage. Strokes paint a layer dab by
// dab; the last finished stroke can be taken back once by restoring the layer from before it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "engine/context.hpp"
#include "engine/shaders/brush_dab.hpp"
#include "engine/shaders/paint_part.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::shaders {

struct CanvasSize {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
};

// The long side is capped at 4096 texels; images up to 4096 pixels map a texel to a pixel.
CanvasSize canvas_size(std::uint32_t image_width, std::uint32_t image_height);

// Vertex record of one dab (28 bytes, one instance a dab).
struct Dab {
    float center[2];  // canvas UV
    float radius[2];  // canvas UV
    float params[3];  // hardness, flow, target
};
static_assert(sizeof(Dab) == 28);

Dab dab_vertex(const BrushDab& dab, std::uint32_t image_width, std::uint32_t image_height);

struct CanvasPipelines {
    // The stroke's pipelines (coverage and composite), made once.
    std::once_flag strokes_once;
    gpu::RenderPipeline coverage;
    gpu::BindGroupLayout coverage_layout;
    gpu::RenderPipeline composite;
    gpu::BindGroupLayout composite_layout;
    // Made on the first fill, then kept.
    std::once_flag fill_once;
    gpu::RenderPipeline fill;
    gpu::BindGroupLayout fill_layout;
    gpu::Sampler fill_sampler;
    // Made on the first stroke painted onto a cleared layer, then kept.
    std::once_flag onto_cleared_once;
    gpu::RenderPipeline onto_cleared;
    std::once_flag onto_cleared_layers_once;
    gpu::RenderPipeline onto_cleared_layers;
};

struct CanvasStroke {
    gpu::Texture base;      // the layer as it was when the stroke began
    gpu::Texture coverage;  // the stroke's accumulated coverage
    gpu::Buffer uniform;
    gpu::BindGroup group;
    std::uint32_t layer = 0;
    bool erase = false;
    bool restorable = false;
    bool coverage_cleared = false;  // since the stroke began
};
// Printed as "Stroke", the brush stroke on the canvas, its layer as `slot`.
void debug(vantrel_core::edit::DebugOut& out, const CanvasStroke& stroke);

// A part of a fill's image (or of the image fitted to the layer): `pixels` are its texels in
// the window across and the window down of a source of width × height.
struct FillPart {
    std::uint32_t width = 0, height = 0;
    Window across, down;
    std::span<const std::uint8_t> pixels;
};

class MaskCanvas {
public:
    static std::shared_ptr<MaskCanvas> create(const GpuContext& context, std::uint32_t image_width,
                                              std::uint32_t image_height, std::uint32_t layer_count);
    // A canvas holding a window of the whole canvas of the image: `side` texels a side (a power of
    // two), or the whole canvas's side where that is smaller. Painting draws what the whole canvas
    // would hold at the window's texels.
    static std::shared_ptr<MaskCanvas> create_part(const GpuContext& context, std::uint32_t image_width,
                                                   std::uint32_t image_height, std::uint32_t layer_count,
                                                   std::uint32_t side);
    // The same with `side` texels across and `rows` down.
    static std::shared_ptr<MaskCanvas> create_part(const GpuContext& context, std::uint32_t image_width,
                                                   std::uint32_t image_height, std::uint32_t layer_count,
                                                   std::uint32_t side, std::uint32_t rows);
    // A new canvas with at least as many layers, the old content copied; this one stays as it is.
    std::shared_ptr<MaskCanvas> resize(const GpuContext& context, std::uint32_t layer_count) const;

    std::uint32_t layer_count() const { return texture.descriptor().size.depth_or_array_layers; }
    // The whole canvas's size, and whether this canvas is all of it.
    CanvasSize whole_size() const { return whole_; }
    bool is_whole() const { return texture.width() == whole_.width && texture.height() == whole_.height; }
    // Moves a part's window (its texels then hold nothing meaningful until painted again).
    void place(const GpuContext& context, Window across, Window down);
    Window across() const { return across_; }
    Window down() const { return down_; }
    // Until the next place, painting draws only the texels from lo to hi (both included, on the
    // whole canvas) of the window, for a reader of no others: the others then hold nothing meaningful.
    void limit(TexelSpan across, TexelSpan down);
    // The texels of the whole canvas that painting draws: x0 <= x < x1, y0 <= y < y1.
    struct Box {
        std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Box&) const = default;
    };
    Box drawn() const { return drawn_; }
    // Whether painting draws fewer texels than the whole canvas holds.
    bool draws_part() const { return drawn_ != Box{0, 0, whole_.width, whole_.height}; }
    // Whether dabs would change any texel of this canvas.
    bool reaches(std::span<const BrushDab> dabs) const;

    // Replaces the layer by a w × h grey mask; nothing when the bytes are not w × h or the
    // layer doesn't exist.
    void fill_layer(const GpuContext& context, std::uint32_t layer, std::uint32_t width, std::uint32_t height,
                    std::span<const std::uint8_t> mask);
    // The same from a part of the grey mask: what fill_layer draws at this canvas's texels when the
    // part holds every texel of the mask that sampling there reads.
    void fill_layer_part(const GpuContext& context, std::uint32_t layer, const FillPart& part);
    void clear_layer(const GpuContext& context, std::uint32_t layer);
    void begin_stroke(const GpuContext& context, std::uint32_t layer, bool erase);
    void paint_dabs(const GpuContext& context, std::uint32_t layer, std::span<const BrushDab> dabs);
    void end_stroke();
    // What clear_layer, begin_stroke, paint_dabs for each batch and end_stroke give the layer, in
    // one pass a batch (not four passes a stroke), for a stroke that can't be taken back: on a
    // cleared layer a stroke's paint is its coverage. The first batch drawn clears the layer
    // (`cleared` says whether one was); a batch that reaches no texel drawn draws nothing.
    void paint_onto_cleared(const GpuContext& context, std::uint32_t layer, std::span<const BrushDab> dabs, bool& cleared);
    // The same for the first strokes of many layers in one pass a batch, dabs[i] onto layers[i]:
    // the first batch drawn clears every layer. Only where the device draws to layers at once
    // and layers_at_once is left set.
    bool paints_layers_at_once(const GpuContext& context) const { return layers_at_once && context.device.draws_to_layers(); }
    void paint_layers_onto_cleared(const GpuContext& context, std::span<const std::uint32_t> layers,
                                   std::span<const BrushDab> dabs, bool& cleared);
    bool undo_stroke(const GpuContext& context, std::uint32_t layer);
    // Ends the current stroke and gives up taking it back.
    void settle_strokes();

    gpu::Texture texture;
    gpu::TextureView view;  // the whole array: what the mask shaders bind
    // The whole canvas's size and the window's origin, for the brush.
    gpu::Buffer placement;
    gpu::BindGroup placement_group;
    std::shared_ptr<CanvasPipelines> pipelines;
    std::uint32_t image_size[2] = {0, 0};
    // Cleared, each layer's first stroke is drawn in passes of its own instead of with the others'.
    bool layers_at_once = true;

private:
    std::optional<CanvasStroke> prepare_stroke(const GpuContext& context, std::optional<CanvasStroke> handed,
                                               std::uint32_t layer, bool erase);
    gpu::TextureView layer_view(std::uint32_t layer) const;
    // Draws in whole-canvas coordinates: a part's viewport is the whole canvas, shifted.
    void set_viewport(gpu::RenderPass& pass) const;
    void make_placement(const GpuContext& context);
    // The texture of `size` texels a layer, its view, pipelines and placement, once the windows are set.
    void make_resources(const GpuContext& context, CanvasSize size, std::uint32_t layer_count, std::uint32_t image_width,
                        std::uint32_t image_height);
    void write_placement(const GpuContext& context) const;
    void draw_fill(const GpuContext& context, std::uint32_t layer, std::uint32_t width, std::uint32_t height,
                   std::span<const std::uint8_t> pixels, const PartUv& uv);

    // Limits the pass to the texels drawn, where they are fewer than the target's.
    void set_drawn_scissor(gpu::RenderPass& pass) const;
    // One pass of `count` dab quads onto the target, the first drawn clearing it.
    void draw_dabs_onto_cleared(const GpuContext& context, const std::string& label, const gpu::TextureView& target,
                                const gpu::RenderPipeline& pipeline, std::span<const std::byte> vertices,
                                std::size_t count, bool& cleared);

    CanvasSize whole_;
    Window across_, down_;
    Box drawn_;

    std::mutex stroke_mutex_;  // taken before spare_mutex_ when both are needed
    std::optional<CanvasStroke> stroke_;
    std::mutex spare_mutex_;
    std::optional<CanvasStroke> spare_;
};

}  // namespace irisel::shaders

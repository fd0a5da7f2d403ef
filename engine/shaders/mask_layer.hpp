#pragma once
// A mask layer: the selection of one local adjustment, as the CPU describes it and as the mask
// shaders read it (the 144-byte Layer record of mask_common).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "records/edit/debug_form.hpp"
#include "records/edit/mask.hpp"
#include "engine/context.hpp"

namespace irisel::shaders {

class MaskCanvas;
class PaintSource;

// Wire format shared with mask_common.glsl.
struct Layer {
    std::uint32_t kind = 0;  // 0 empty, 1 whole, 2 linear, 3 radial
    std::int32_t paint_slot = -1;
    std::uint32_t invert = 0;
    float opacity = 0.0f;
    float a[2] = {0, 0};
    float b[2] = {0, 0};
    float rotation[2] = {1, 0};
    float feather = 0.0f;
    float exposure_gain = 1.0f;
    float wb0[4] = {1, 0, 0, 0};
    float wb1[4] = {0, 1, 0, 0};
    float wb2[4] = {0, 0, 1, 0};
    float brightness = 0.0f;
    float contrast = 1.0f;
    float highlights = 0.0f;
    float shadows = 0.0f;
    float saturation = 1.0f;
    float vibrance = 0.0f;
    float clarity = 0.0f;
    float _pad = 0.0f;
    float hue_shift[4] = {0, 0, 0, 0};
};
static_assert(sizeof(Layer) == 144);

struct MaskLayer {
    bool visible = true;
    vantrel_core::edit::MaskShape shape;
    std::optional<std::uint32_t> paint_slot;
    bool invert = false;
    float opacity = 1.0f;
    vantrel_core::edit::LocalAdjustments adjust;

    // The GPU record for an image of width × height pixels.
    static Layer to_gpu(const MaskLayer& layer, std::uint32_t width, std::uint32_t height);
    // Field by field with IEEE comparison of floats: a NaN field never compares equal.
    static bool eq(const MaskLayer& a, const MaskLayer& b);
};

struct MaskParameters {
    std::vector<MaskLayer> layers;
    std::shared_ptr<MaskCanvas> canvas;
    // Raised by the canvas's owner on every change of its content, the handle staying the same.
    std::uint64_t canvas_revision = 0;
    // Where there is no canvas: how to draw the paint, window by window (a render's way).
    std::shared_ptr<const PaintSource> paint;
};

// Bound in place of the canvas when there is none: 1 × 1, one layer, never written, reads (0, 0).
struct NoPaint {
    gpu::Texture texture;
    gpu::TextureView view;
};
NoPaint no_paint_texture(const GpuContext& context);

}  // namespace irisel::shaders

// Diagnostic forms for trace-level log lines.
namespace irisel::shaders {
void debug(vantrel_core::edit::DebugOut& out, const MaskLayer& value);
void debug(vantrel_core::edit::DebugOut& out, const MaskParameters& value);
}  // namespace irisel::shaders

template <>
struct fmt::formatter<irisel::shaders::MaskLayer> : vantrel_core::edit::DebugFormatter<irisel::shaders::MaskLayer> {};
template <>
struct fmt::formatter<irisel::shaders::MaskParameters> : vantrel_core::edit::DebugFormatter<irisel::shaders::MaskParameters> {};

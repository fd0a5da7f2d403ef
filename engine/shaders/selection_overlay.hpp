#pragma once
// The selected mask shown over the viewport: a red tint by its weight and, optionally, a dashed
// border along its 50 % contour.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/display/viewport_overlay.hpp"
#include "engine/shaders/mask_layer.hpp"

namespace irisel::shaders {

struct SelectionParameters {
    std::shared_ptr<MaskCanvas> canvas;
    std::uint64_t canvas_revision = 0;
    std::optional<MaskLayer> layer;  // none when no mask is selected
    bool outline = true;
};

class SelectionOverlay final : public display::ViewportOverlay {
public:
    explicit SelectionOverlay(const GpuContext& context);

    // True when the viewport must be redrawn.
    bool update(const GpuContext& context, SelectionParameters parameters);
    const SelectionParameters& parameters() const { return parameters_; }

    std::type_index type() const override { return typeid(SelectionOverlay); }
    void draw(const GpuContext& context, gpu::CommandEncoder& encoder, const display::OverlayFrame& frame) override;
    std::any as_any() override { return this; }

private:
    void make_bind_group(const GpuContext& context, const gpu::TextureView& paint);

    SelectionParameters parameters_;
    gpu::Buffer uniform_;
    gpu::BindGroupLayout layout_;
    gpu::RenderPipeline pipeline_;
    gpu::Sampler sampler_;
    NoPaint no_paint_;
    gpu::BindGroup group_;
};

}  // namespace irisel::shaders

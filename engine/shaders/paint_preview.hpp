#pragma once
// The paint canvas at the size of a smaller image (a preview chain's): sampling the whole canvas
// for every pixel of every frame costs a software device far more than the copy, which is made
// once per change of the canvas and read at its texel centres, where it holds what the whole
// canvas gives there. Images as large as the canvas read the canvas itself.
#include <cstdint>
#include <memory>

#include "engine/context.hpp"

namespace irisel::shaders {

class MaskCanvas;

class PaintPreview {
public:
    // The view the masked adjustments of a width × height image bind for the canvas at this
    // revision: the canvas's own, or the copy, made again when the canvas or its revision changed.
    const gpu::TextureView& view_for(const GpuContext& context, const std::shared_ptr<MaskCanvas>& canvas,
                                     std::uint64_t revision, std::uint32_t width, std::uint32_t height,
                                     const gpu::Sampler& sampler);

    // Whether an image of this size reads a copy of the canvas rather than the canvas.
    static bool copies(const MaskCanvas& canvas, std::uint32_t width, std::uint32_t height);

    // How many copies were made (each change of the canvas makes one).
    std::uint64_t copies_made() const { return copies_made_; }

private:
    gpu::ComputePipeline pipeline_;
    gpu::BindGroupLayout layout_;
    gpu::Texture copy_;
    gpu::TextureView copy_view_;
    std::shared_ptr<MaskCanvas> copied_canvas_;  // the canvas the copy was made of
    std::uint64_t copied_revision_ = 0;
    std::uint64_t copies_made_ = 0;
};

}  // namespace irisel::shaders

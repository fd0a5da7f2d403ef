#pragma once
// The paint of an edit's masks as a way to draw it rather than a drawn canvas: a render draws
// it again for each block of pixels into a canvas holding only the block's window of the whole
// canvas, so its cost in memory stays that window's whatever the photo's size.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/context.hpp"

namespace irisel::shaders {

class MaskCanvas;

class PaintSource {
public:
    virtual ~PaintSource() = default;
    // The image the paint lies on: the whole canvas is canvas_size of it.
    virtual std::uint32_t image_width() const = 0;
    virtual std::uint32_t image_height() const = 0;
    virtual std::uint32_t layer_count() const = 0;
    // Draws every layer anew into the canvas, at its window of the whole canvas, and says which
    // layers hold paint there. On a window canvas a layer without paint in the window is left as
    // it was, not cleared: a reader then takes it for unpainted.
    virtual std::vector<bool> draw(const GpuContext& context, MaskCanvas& canvas) const = 0;

    // Texels across and down of the windows a render draws into (powers of two): 32 MiB for 16
    // layers. A 24 MP photo's 2048-pixel tile reads about 1400 texels a side, 6 windows of these;
    // a window draws only the texels its block reads, and each window costs the device a round
    // of passes for every layer, so fewer and larger windows draw the same paint sooner.
    std::uint32_t window_side = 1024;
    std::uint32_t window_rows = 512;
};

// The whole canvas of the paint, drawn once.
std::shared_ptr<MaskCanvas> draw_whole(const GpuContext& context, const PaintSource& paint);

}  // namespace irisel::shaders

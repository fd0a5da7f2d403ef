#pragma once
// An edit's mask paint on the GPU: the masked-adjustments parameters of an edit's masks, with
// the strokes and fills of the painted masks they apply as a paint source that draws them anew
// for any window of the whole canvas.
#include <cstdint>
#include <vector>

#include "records/edit/mask.hpp"
#include "engine/context.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/mask_layer.hpp"

namespace vantrel_core::edit::masks {

// The painted masks among those the masked adjustments apply (the first 16 with an effect) take
// paint layers 0, 1, 2 ... in their order; other masks get none. The revision is 1; there is no
// canvas, and a paint source only when a mask that applies is painted.
irisel::shaders::MaskParameters replay_paint(std::uint32_t width, std::uint32_t height, const std::vector<Mask>& masks);

// Applies one paint operation to a canvas layer, over what the layer already holds; on a
// window canvas, what the whole canvas would hold at its texels.
void draw_paint_op(irisel::shaders::MaskCanvas& canvas, const irisel::GpuContext& context, std::uint32_t layer,
                  const PaintOp& op, std::uint32_t width, std::uint32_t height);

}  // namespace vantrel_core::edit::masks

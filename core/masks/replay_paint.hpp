#pragma once
// An edit's mask paint on the GPU: the masked-adjustments parameters of an edit's masks, with
// every painted mask's strokes and fills replayed onto a fresh canvas, one layer a painted mask.
#include <cstdint>
#include <vector>

#include "records/edit/mask.hpp"
#include "engine/context.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/mask_layer.hpp"

namespace vantrel_core::edit::masks {

// Painted masks take canvas layers 0, 1, 2 ... in their order; the revision is 1.
irisel::shaders::MaskParameters replay_paint(const irisel::GpuContext& context, std::uint32_t width,
                                             std::uint32_t height, const std::vector<Mask>& masks);

// Applies one paint operation to a canvas layer, over what the layer already holds.
void draw_paint_op(irisel::shaders::MaskCanvas& canvas, const irisel::GpuContext& context, std::uint32_t layer,
                  const PaintOp& op, std::uint32_t width, std::uint32_t height);

}  // namespace vantrel_core::edit::masks

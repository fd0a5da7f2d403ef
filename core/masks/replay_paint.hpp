#pragma once
// An edit's mask paint on the GPU: the masked-adjustments parameters of an edit's masks, with
// the strokes and fills of the painted masks they apply as a paint source that draws them anew
// for any window of the whole canvas.
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "records/edit/mask.hpp"
#include "engine/context.hpp"
#include "engine/shaders/brush_dab.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/mask_layer.hpp"

namespace vantrel_core::edit::masks {

// The painted masks among those the masked adjustments apply (the first 16 with an effect) take
// paint layers 0, 1, 2 ... in their order; other masks get none. The revision is 1; there is no
// canvas, and a paint source only when a mask that applies is painted.
irisel::shaders::MaskParameters replay_paint(std::uint32_t width, std::uint32_t height, const std::vector<Mask>& masks);

// Applies one paint operation to a canvas layer, over what the layer already holds; on a
// window canvas, what the whole canvas would hold at its texels. A stop set while a stroke draws
// ends it after the batch under way (the layer then holds part of it); one set before draws
// nothing.
void draw_paint_op(irisel::shaders::MaskCanvas& canvas, const irisel::GpuContext& context, std::uint32_t layer,
                  const PaintOp& op, std::uint32_t width, std::uint32_t height,
                  const std::atomic<bool>* stop = nullptr);

// The batches of dabs a stroke is drawn in, on a photo of width × height, handed to `batch` (if
// any); the number of dabs drawn. Dabs after one that gives its flow all over the canvas change
// nothing and are left out.
std::uint64_t for_each_drawn_batch(const Stroke& stroke, std::uint32_t width, std::uint32_t height,
                                   const std::function<void(std::span<const irisel::shaders::BrushDab>)>& batch = {});

}  // namespace vantrel_core::edit::masks

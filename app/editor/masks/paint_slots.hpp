#pragma once
// Keeping the paint canvas in line with the masks' paint lists: binding masks to canvas layers
// (at most 16, the canvas growing 4, 8, 16 layers) and redrawing only what changed.
#include "app/editor/masks/mask_editor.hpp"
#include "engine/context.hpp"
#include "engine/shaders/mask_layer.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel::image_develop::masks::paint_slots {

using vantrel_core::edit::Mask;

// The canvas layer of mask `layer`, binding a slot and creating or growing the canvas when
// needed; none when all 16 slots hold other masks. `width` × `height` is the photo's size.
std::optional<std::pair<std::shared_ptr<irisel::shaders::MaskCanvas>, std::uint32_t>> slot_for(
    PaintSlots& table, const irisel::GpuContext& gpu, std::uint32_t width, std::uint32_t height, std::uint64_t layer);

// The slot bound to mask `layer`, binding nothing.
std::optional<std::uint32_t> slot_of(const PaintSlots& table, std::uint64_t layer);

// What a sync did on the GPU.
struct SyncWork {
    std::size_t drawn = 0;    // operations drawn
    std::size_t undone = 0;   // strokes taken back from the canvas's copy
    std::size_t cleared = 0;  // layers cleared
};

// A layer's drawing that a sync leaves to be done: the layer cleared first or not, then the
// operations drawn over it.
struct LayerDraw {
    std::uint32_t slot = 0;
    bool clear = false;
    std::vector<SharedOp> ops;
};

// Brings the table in line with the paint lists of `masks` (the photo's list, in order) as if
// every layer were drawn: what is cheap (a layer cleared, the last stroke taken back, the canvas
// made or grown) is done now; the drawing of stored paint, which can take any time, is given back.
std::vector<LayerDraw> sync_without_drawing(PaintSlots& table, const irisel::GpuContext& gpu, std::uint32_t width,
                                            std::uint32_t height, const std::vector<Mask>& masks, SyncWork& work);

// Draws what a sync left on `canvas`, stopping between batches once `stop` is set.
void draw(irisel::shaders::MaskCanvas& canvas, const irisel::GpuContext& gpu, std::uint32_t width,
          std::uint32_t height, const std::vector<LayerDraw>& draws, const std::atomic<bool>* stop = nullptr);

// Brings every canvas layer in line with the paint lists of `masks`, drawing on this thread.
SyncWork sync(PaintSlots& table, const irisel::GpuContext& gpu, std::uint32_t width, std::uint32_t height,
              const std::vector<Mask>& masks);

// The engine's masked-adjustment layers of `masks` with their canvas layers, the canvas and its
// revision. Without local colour shifts when `color_shifts` is false.
irisel::shaders::MaskParameters mask_parameters(const PaintSlots& table, const std::vector<Mask>& masks,
                                                bool color_shifts = true);

}  // namespace vantrel::image_develop::masks::paint_slots

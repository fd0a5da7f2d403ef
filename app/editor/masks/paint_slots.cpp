/*
 * Binds masks to canvas layers and brings those layers in line with the masks' paint lists. A sync
 * frees the slots of masks that are gone or not kept, sizes the canvas, then compares each kept
 * mask's operations with those recorded for its slot and takes back, appends or redraws. The
 * record is updated at once while the drawing is handed back as LayerDraws, so whoever calls
 * sync_without_drawing has to pass them on to draw; sync does both on the calling thread.
 * table.revision tells users of the canvas that its content has changed.
 */
#include "app/editor/masks/paint_slots.hpp"

#include "core/masks/replay_paint.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/masked_adjustments.hpp"

#include <algorithm>

namespace vantrel::image_develop::masks::paint_slots {
namespace {

using irisel::shaders::MaskCanvas;
using vantrel_core::edit::PaintOp;
using vantrel_core::edit::Stroke;

// The first `count` operations of both lists are equal.
bool same_start(const std::vector<SharedOp>& a, const std::vector<SharedOp>& b, std::size_t count) {
    // Checking the sizes first keeps the indexing below in range.
    if (a.size() < count || b.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!PaintOp::eq(a[i], b[i])) return false;
    return true;
}

// Takes the last stroke back when `now` is `old` without it and the canvas still holds it.
bool undo_last(PaintSlots& table, const irisel::GpuContext& gpu, std::uint32_t slot, const std::vector<SharedOp>& old,
               const std::vector<SharedOp>& now, const std::optional<std::pair<std::uint32_t, SharedOp>>& last) {
    // Only the removal of exactly one operation at the end qualifies: [A, B] to [A] does, [A, B]
    // to [] does not.
    if (old.empty() || now.size() + 1 != old.size() || !same_start(now, old, now.size())) return false;
    // Compared by pointer, not by value: the record must be of this very operation object on this
    // slot. The canvas may still refuse below, and the caller then redraws the layer.
    if (!last || last->first != slot || last->second.get() != old.back().get()) return false;
    return table.canvas->undo_stroke(gpu, slot);
}

// The painted masks that hold slots: all of them while they fit. Past 16, those the masked
// adjustments apply come first, so that the photo shows what its export writes, then the others
// in list order.
std::vector<bool> kept_paint(const std::vector<Mask>& masks) {
    std::vector<bool> kept(masks.size(), false);
    std::size_t count = 0;
    const auto keep = [&](std::size_t i) {
        // The order of the calls decides who gets a slot; the kept[i] test stops the second pass
        // from counting a mask twice.
        if (masks[i].paint.empty() || kept[i] || count == PaintSlots::kMaxSlots) return;
        kept[i] = true;
        ++count;
    };
    std::vector<irisel::shaders::MaskLayer> layers(masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) {
        layers[i].visible = masks[i].visible;
        layers[i].opacity = masks[i].opacity;
        layers[i].adjust = masks[i].adjust;
    }
    // With 18 painted masks of which chosen_layers names only index 17, that one is kept first and
    // the second pass adds 0 to 14, which makes 16.
    for (const std::size_t i : irisel::shaders::chosen_layers(layers)) keep(i);
    for (std::size_t i = 0; i < masks.size(); ++i) keep(i);
    return kept;
}

// Makes or grows the canvas once to the layers that binding the kept masks one by one would
// reach: growing it 4, 8, 16 on the way holds each smaller canvas beside the next (a 24 MP photo's
// 8 layers are 358 MB).
void reserve_layers(PaintSlots& table, const irisel::GpuContext& gpu, std::uint32_t width, std::uint32_t height,
                    const std::vector<Mask>& masks, const std::vector<bool>& kept) {
    std::size_t unbound = 0;
    for (std::size_t m = 0; m < masks.size(); ++m)
        if (kept[m] && !slot_of(table, masks[m].id)) ++unbound;
    const auto free = static_cast<std::size_t>(std::count(table.entries.begin(), table.entries.end(), std::nullopt));
    // The free entries are enough, so slot_for will reuse them and the table does not get longer.
    if (unbound <= free) return;
    // With 5 entries, 1 of them free, and 3 unbound masks, 5 + 3 - 1 = 7 slots are needed.
    const auto slots = static_cast<std::uint32_t>(std::min(PaintSlots::kMaxSlots, table.entries.size() + unbound - free));
    std::uint32_t layers = table.canvas ? table.canvas->layer_count() : 0;
    // Runs the growth rule of slot_for on a plain number, and the two have to agree or slot_for
    // would resize again. With no canvas and 7 slots, needed = 1 gives 4 layers and needed = 5
    // gives 8, which also covers 6 and 7.
    for (std::uint32_t needed = 1; needed <= slots; ++needed)
        if (needed > layers) layers = layers == 0 ? std::max(4u, needed) : std::max(2 * layers, needed);
    if (!table.canvas)
        table.canvas = MaskCanvas::create(gpu, width, height, layers);
    else if (layers > table.canvas->layer_count())
        table.canvas = table.canvas->resize(gpu, layers);
}

}  // namespace

std::optional<std::uint32_t> slot_of(const PaintSlots& table, std::uint64_t layer) {
    // `layer` is a mask id here; the canvas layer is the index of the entry.
    for (std::size_t i = 0; i < table.entries.size(); ++i)
        if (table.entries[i] && table.entries[i]->layer == layer) return static_cast<std::uint32_t>(i);
    return std::nullopt;
}

std::optional<std::pair<std::shared_ptr<MaskCanvas>, std::uint32_t>> slot_for(
    PaintSlots& table, const irisel::GpuContext& gpu, std::uint32_t width, std::uint32_t height, std::uint64_t layer) {
    std::size_t index = table.entries.size();
    if (const auto bound = slot_of(table, layer)) {
        index = *bound;
    } else {
        const auto free = std::find_if(table.entries.begin(), table.entries.end(), [](const auto& s) { return !s; });
        // When no entry is free this equals the table's size, so the table grows by one entry, or
        // the call fails once 16 are taken.
        index = static_cast<std::size_t>(free - table.entries.begin());
        if (index >= PaintSlots::kMaxSlots) return std::nullopt;
        if (index >= table.entries.size()) table.entries.resize(index + 1);
        // The empty operation list marks the layer as holding none of the mask's paint yet, so a
        // sync will draw all of it.
        table.entries[index] = BoundSlot{layer, {}};
    }
    const auto needed = static_cast<std::uint32_t>(index + 1);
    if (!table.canvas) {
        table.canvas = MaskCanvas::create(gpu, width, height, std::max(4u, needed));
    } else if (needed > table.canvas->layer_count()) {
        table.canvas = table.canvas->resize(gpu, std::max(2 * table.canvas->layer_count(), needed));
    }
    // The canvas is read only now because growing it above replaces the pointer in the table.
    return std::pair{table.canvas, static_cast<std::uint32_t>(index)};
}

std::vector<LayerDraw> sync_without_drawing(PaintSlots& table, const irisel::GpuContext& gpu, std::uint32_t width,
                                            std::uint32_t height, const std::vector<Mask>& masks, SyncWork& work) {
    std::vector<LayerDraw> draws;
    const auto kept = kept_paint(masks);
    // Slots are released before any are bound, so that newly kept masks can take them; with a full
    // table slot_for would otherwise return none.
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        auto& slot = table.entries[i];
        if (!slot) continue;
        const auto mask = std::find_if(masks.begin(), masks.end(), [&](const Mask& m) { return m.id == slot->layer; });
        if (mask != masks.end() && kept[static_cast<std::size_t>(mask - masks.begin())]) continue;
        slot.reset();
        if (!table.canvas) continue;
        table.canvas->clear_layer(gpu, static_cast<std::uint32_t>(i));
        ++table.revision;
        ++work.cleared;
    }
    reserve_layers(table, gpu, width, height, masks, kept);
    for (std::size_t m = 0; m < masks.size(); ++m) {
        const auto& mask = masks[m];
        if (!kept[m]) continue;
        const auto bound = slot_for(table, gpu, width, height, mask.id);
        if (!bound) continue;
        const std::uint32_t index = bound->second;
        // The list is moved out for the comparison; the assignment at the end of the loop body
        // fills the entry again on every path.
        std::vector<SharedOp> old = std::move(table.entries[index]->ops);
        const auto& now = mask.paint;
        if (old.size() != now.size() || !same_start(old, now, now.size())) {
            // One record serves the whole table, so a change on any layer uses it up, even when it
            // names another slot. After a stroke is taken back the record is empty, and a second
            // undo in a row redraws the layer.
            const auto last = std::exchange(table.last_stroke, std::nullopt);
            if (undo_last(table, gpu, index, old, now, last)) {
                ++work.undone;
            } else {
                LayerDraw draw{index, true, {}};
                // From [A, B] to [A, B, C] only C is drawn over what is there. Any other change,
                // and a slot with nothing recorded, clears the layer and draws the full list.
                if (!old.empty() && old.size() <= now.size() && same_start(old, now, old.size())) {
                    draw.clear = false;
                    draw.ops.assign(now.begin() + static_cast<std::ptrdiff_t>(old.size()), now.end());
                } else {
                    draw.ops = now;
                }
                // Null operations are left out of the count because draw skips them.
                work.drawn += static_cast<std::size_t>(std::count_if(draw.ops.begin(), draw.ops.end(),
                                                                     [](const SharedOp& op) { return op != nullptr; }));
                draws.push_back(std::move(draw));
                // A kept mask has at least one operation, which makes back() valid. If the last
                // one is not a stroke, the record stays empty.
                if (now.back() && std::holds_alternative<Stroke>(now.back()->value)) table.last_stroke = std::pair{index, now.back()};
            }
            // Raised as soon as the lists differ, although returned drawing is still to be done;
            // replay_done raises it again after a replay.
            ++table.revision;
        }
        table.entries[index] = BoundSlot{mask.id, now};
    }
    return draws;
}

void draw(MaskCanvas& canvas, const irisel::GpuContext& gpu, std::uint32_t width, std::uint32_t height,
          const std::vector<LayerDraw>& draws, const std::atomic<bool>* stop) {
    for (const auto& layer : draws) {
        // Checked between layers; the flag is also passed down so that a single long operation can
        // end early.
        if (stop && stop->load()) return;
        if (layer.clear) canvas.clear_layer(gpu, layer.slot);
        for (const auto& op : layer.ops)
            if (op) vantrel_core::edit::masks::draw_paint_op(canvas, gpu, layer.slot, *op, width, height, stop);
    }
}

SyncWork sync(PaintSlots& table, const irisel::GpuContext& gpu, std::uint32_t width, std::uint32_t height,
              const std::vector<Mask>& masks) {
    SyncWork work;
    const auto draws = sync_without_drawing(table, gpu, width, height, masks, work);
    // Without kept paint there may be no canvas, and then there is nothing to draw either, since
    // binding a mask creates one.
    if (table.canvas) draw(*table.canvas, gpu, width, height, draws);
    return work;
}

irisel::shaders::MaskParameters mask_parameters(const PaintSlots& table, const std::vector<Mask>& masks,
                                                bool color_shifts) {
    irisel::shaders::MaskParameters parameters;
    parameters.canvas = table.canvas;
    parameters.canvas_revision = table.revision;
    parameters.layers.reserve(masks.size());
    // Every mask gets a layer in list order, hidden ones included; a mask without a slot is passed
    // with an empty paint_slot.
    for (const auto& mask : masks) {
        irisel::shaders::MaskLayer layer;
        layer.visible = mask.visible;
        layer.shape = mask.shape;
        layer.paint_slot = slot_of(table, mask.id);
        layer.invert = mask.invert;
        layer.opacity = mask.opacity;
        layer.adjust = mask.adjust;
        // Changes only the layer's copy; the mask keeps its setting.
        if (!color_shifts) layer.adjust.color_shift = false;
        parameters.layers.push_back(std::move(layer));
    }
    return parameters;
}

}  // namespace vantrel::image_develop::masks::paint_slots

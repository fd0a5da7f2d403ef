/*
 * Writes mask layers and mask parameters as records of named fields for logs, reducing the canvas
 * and paint pointers to whether they are set.
 */
#include "engine/shaders/mask_layer.hpp"
#include "records/edit/records_debug.hpp"

namespace irisel::shaders {

using vantrel_core::edit::DebugName;
using vantrel_core::edit::DebugOut;
using vantrel_core::edit::DebugRecord;

void debug(DebugOut& out, const MaskLayer& layer) {
    DebugRecord(out, "MaskLayer")
        .field("visible", layer.visible)
        .field("shape", layer.shape)
        .field("paint_slot", layer.paint_slot)
        .field("invert", layer.invert)
        .field("opacity", layer.opacity)
        .field("adjust", layer.adjust)
        .finish();
}

void debug(DebugOut& out, const MaskParameters& p) {
    // The revision matters beside the canvas: its content can change under the same handle, so two
    // lines that both say Some(MaskCanvas) may describe different paint.
    DebugRecord(out, "MaskParameters")
        .field("layers", p.layers)
        .field("canvas", DebugName{p.canvas ? "Some(MaskCanvas)" : "None"})
        .field("canvas_revision", p.canvas_revision)
        .field("paint", DebugName{p.paint ? "Some(PaintSource)" : "None"})
        .finish();
}

}  // namespace irisel::shaders

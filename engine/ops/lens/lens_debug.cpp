/*
 * Writes the three lens records to a DebugOut as named fields in declaration order, with finish()
 * closing each chain. A member added to a record shows up in the diagnostic form only once it gets
 * a field call here.
 */
#include "engine/ops/lens/lens_parameters.hpp"

namespace irisel::ops::lens {

using vantrel_core::edit::DebugOut;
using vantrel_core::edit::DebugRecord;

void debug(DebugOut& out, const LensKnot& knot) {
    DebugRecord(out, "LensKnot").field("radius", knot.radius).field("scale", knot.scale).field("gain", knot.gain).finish();
}

void debug(DebugOut& out, const Perspective& p) {
    DebugRecord(out, "Perspective").field("vertical", p.vertical).field("horizontal", p.horizontal).finish();
}

void debug(DebugOut& out, const LensParameters& p) {
    DebugRecord(out, "LensParameters")
        .field("knots", p.knots)
        .field("perspective", p.perspective)
        .field("zoom", p.zoom)
        .finish();
}

}  // namespace irisel::ops::lens

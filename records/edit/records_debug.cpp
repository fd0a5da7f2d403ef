#include "records/edit/records_debug.hpp"

namespace vantrel_core::edit {

void debug(DebugOut& out, const LocalAdjustments& a) {
    DebugRecord(out, "LocalAdjustments")
        .field("exposure", a.exposure)
        .field("highlights", a.highlights)
        .field("shadows", a.shadows)
        .field("brightness", a.brightness)
        .field("contrast", a.contrast)
        .field("temperature", a.temperature)
        .field("tint", a.tint)
        .field("saturation", a.saturation)
        .field("vibrance", a.vibrance)
        .field("clarity", a.clarity)
        .field("color_shift", a.color_shift)
        .field("hue_shift", a.hue_shift)
        .field("hue_center", a.hue_center)
        .field("hue_range", a.hue_range)
        .finish();
}

void debug(DebugOut& out, const CurvePoints& curve) { DebugSequence(out, "CurvePoints(", ")").entry(curve.points).finish(); }

void debug(DebugOut& out, const ToneCurve& curve) {
    DebugRecord(out, "ToneCurve")
        .field("master", curve.master)
        .field("red", curve.red)
        .field("green", curve.green)
        .field("blue", curve.blue)
        .finish();
}

void debug(DebugOut& out, HealMode mode) { debug_name(out, mode == HealMode::Heal ? "Heal" : "Clone"); }

void debug(DebugOut& out, const HealSpot& spot) {
    DebugRecord(out, "HealSpot")
        .field("center", spot.center)
        .field("source", spot.source)
        .field("radius", spot.radius)
        .field("feather", spot.feather)
        .field("opacity", spot.opacity)
        .field("mode", spot.mode)
        .finish();
}

void debug(DebugOut& out, const MaskShape& shape) {
    if (const auto* linear = std::get_if<MaskShape::Linear>(&shape.value)) {
        DebugRecord(out, "Linear").field("start", linear->start).field("end", linear->end).finish();
    } else if (const auto* radial = std::get_if<MaskShape::Radial>(&shape.value)) {
        DebugRecord(out, "Radial")
            .field("center", radial->center)
            .field("radius", radial->radius)
            .field("rotation", radial->rotation)
            .field("feather", radial->feather)
            .finish();
    } else {
        debug_name(out, shape.is_empty() ? "Empty" : "Whole");
    }
}

}  // namespace vantrel_core::edit

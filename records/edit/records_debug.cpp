/*
 * Writes edit records in a diagnostic form, as a type name followed by named fields. Each record
 * overload builds a temporary DebugRecord, chains its fields in output order and ends with finish
 * in the same statement, since the temporary does not outlive it. Types used as fields of other
 * records, such as ToneCurve, CurvePoints and HealMode, have overloads of their own here. Types
 * without named fields to show are written as a bare name or as a sequence.
 */
#include "records/edit/records_debug.hpp"

namespace vantrel_core::edit {

// The labels are plain strings with no tie to the members, so a member added to the struct stays
// out of the output until a line is added here.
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

// The whole list of points goes in as one entry, not one entry per point, so the name wraps the
// list as a single value.
void debug(DebugOut& out, const CurvePoints& curve) { DebugSequence(out, "CurvePoints(", ")").entry(curve.points).finish(); }

// The four channels are CurvePoints, so each takes the form defined just above.
void debug(DebugOut& out, const ToneCurve& curve) {
    DebugRecord(out, "ToneCurve")
        .field("master", curve.master)
        .field("red", curve.red)
        .field("green", curve.green)
        .field("blue", curve.blue)
        .finish();
}

void debug(DebugOut& out, const ColorBands& bands) {
    DebugRecord(out, "ColorBands")
        .field("hue", bands.hue)
        .field("saturation", bands.saturation)
        .field("luminance", bands.luminance)
        .finish();
}

// Every field is passed by value or record except look, for which only presence is shown:
// Some(Lut) when it is set, None otherwise. The contents of the table are thus kept out of the
// output. The text is wrapped in DebugName, the type for a name, instead of being passed as a
// string value.
void debug(DebugOut& out, const DevelopParameters& p) {
    DebugRecord(out, "DevelopParameters")
        .field("temperature", p.temperature)
        .field("white_reference", p.white_reference)
        .field("tint", p.tint)
        .field("exposure", p.exposure)
        .field("brightness", p.brightness)
        .field("contrast", p.contrast)
        .field("highlights", p.highlights)
        .field("shadows", p.shadows)
        .field("gamma", p.gamma)
        .field("tone_curve", p.tone_curve)
        .field("saturation", p.saturation)
        .field("vibrance", p.vibrance)
        .field("color_depth", p.color_depth)
        .field("blue_depth", p.blue_depth)
        .field("hue_shift", p.hue_shift)
        .field("hue_center", p.hue_center)
        .field("hue_range", p.hue_range)
        .field("color_bands", p.color_bands)
        .field("clarity", p.clarity)
        .field("dehaze", p.dehaze)
        .field("vignette_amount", p.vignette_amount)
        .field("vignette_midpoint", p.vignette_midpoint)
        .field("vignette_feather", p.vignette_feather)
        .field("vignette_frame", p.vignette_frame)
        .field("vignette_rotation", p.vignette_rotation)
        .field("grain_amount", p.grain_amount)
        .field("grain_size", p.grain_size)
        .field("look", DebugName{p.look ? "Some(Lut)" : "None"})
        .finish();
}

void debug(DebugOut& out, const BloomParameters& p) {
    DebugRecord(out, "BloomParameters")
        .field("amount", p.amount)
        .field("threshold", p.threshold)
        .field("radius", p.radius)
        .finish();
}

void debug(DebugOut& out, const NoiseParameters& p) {
    DebugRecord(out, "NoiseParameters")
        .field("luminance", p.luminance)
        .field("luminance_detail", p.luminance_detail)
        .field("color", p.color)
        .field("color_detail", p.color_detail)
        .finish();
}

void debug(DebugOut& out, const SharpenParameters& p) {
    DebugRecord(out, "SharpenParameters")
        .field("amount", p.amount)
        .field("radius", p.radius)
        .field("detail", p.detail)
        .field("masking", p.masking)
        .finish();
}

// Any value other than Heal prints as Clone, so a further mode would need its own case here.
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

// get_if gives null when the variant holds another alternative, so the tests run in turn until one
// matches. The record is named after the alternative, Linear or Radial, and the name MaskShape
// does not appear.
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
        // Reached by whatever is neither linear nor radial, and written as a name without fields.
        // A new alternative carrying data would also land here and print as Empty or Whole, so it
        // needs a branch above.
        debug_name(out, shape.is_empty() ? "Empty" : "Whole");
    }
}

}  // namespace vantrel_core::edit

#pragma once
#include <atomic>
// The JSON form of every record of an edit. Writers put the record's value at the writer's
// position, keys in declaration order: into text (json::Writer, pretty or compact) or into a
// value tree (json::ValueWriter, floats widened, keys sorted). Readers read from text
// (json::TextReader) or from a parsed tree (json::ValueReader). Both are templates
// instantiated in the source files for exactly these four classes.
#include "records/edit/develop_parameters.hpp"
#include "records/edit/edit.hpp"
#include "records/edit/effects.hpp"
#include "records/edit/geometry.hpp"
#include "records/edit/mask.hpp"
#include "records/json/error.hpp"
#include "records/json/value.hpp"
#include "records/json/value_reader.hpp"
#include "records/json/value_writer.hpp"
#include "records/json/writer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vantrel_core::edit {

template <class Out> void write_json(Out& out, const CurvePoints& curve);
template <class Out> void write_json(Out& out, const ToneCurve& curve);
template <class Out> void write_json(Out& out, const ColorBands& bands);
template <class Out> void write_json(Out& out, const DevelopParameters& develop);
template <class Out> void write_json(Out& out, const PresetCopy& copy);
template <class Out> void write_json(Out& out, const BloomParameters& bloom);
template <class Out> void write_json(Out& out, const NoiseParameters& noise);
template <class Out> void write_json(Out& out, const SharpenParameters& sharpening);
template <class Out> void write_json(Out& out, const LensSliders& sliders);
template <class Out> void write_json(Out& out, const LensEdit& lens);
template <class Out> void write_json(Out& out, const Rect& rect);
template <class Out> void write_json(Out& out, const Crop& crop);
template <class Out> void write_json(Out& out, const HealSpot& spot);
template <class Out> void write_json(Out& out, const LocalAdjustments& adjust);
template <class Out> void write_json(Out& out, const MaskShape& shape);
// Fails only when a kept subject fill cannot be encoded.
template <class Out> json::Result<void> write_json(Out& out, const Mask& mask);
template <class Out> json::Result<void> write_json(Out& out, const Edit& edit);

// A point as a two-number array.
template <class Out>
void write_pair(Out& out, const Pair& p) {
    out.begin_array();
    out.value_f32(p[0]);
    out.value_f32(p[1]);
    out.end_array();
}

template <class In> json::Result<CurvePoints> read_curve_points(In& in);
template <class In> json::Result<ToneCurve> read_tone_curve(In& in);
template <class In> json::Result<ColorBands> read_color_bands(In& in);
template <class In> json::Result<DevelopParameters> read_develop_parameters(In& in);
template <class In> json::Result<PresetCopy> read_preset_copy(In& in);
template <class In> json::Result<BloomParameters> read_bloom(In& in);
template <class In> json::Result<NoiseParameters> read_noise(In& in);
template <class In> json::Result<SharpenParameters> read_sharpening(In& in);
template <class In> json::Result<LensSliders> read_lens_sliders(In& in);
template <class In> json::Result<LensEdit> read_lens(In& in);
template <class In> json::Result<Rect> read_rect(In& in);
template <class In> json::Result<Crop> read_crop(In& in);
template <class In> json::Result<HealSpot> read_heal_spot(In& in);
template <class In> json::Result<LocalAdjustments> read_local_adjustments(In& in);
// `stop`, when given, ends the fills' decoding (a failure) once it is set. `text`, when given,
// is the text the reader reads, held: strokes read in place from it are kept packed.
template <class In> json::Result<std::vector<Mask>> read_masks(In& in, FillReading fills = FillReading::whole,
                                                               const std::atomic<bool>* stop = nullptr,
                                                               std::shared_ptr<const std::string> text = nullptr);
template <class In> json::Result<Edit> read_edit(In& in, FillReading fills = FillReading::whole,
                                                 const std::atomic<bool>* stop = nullptr,
                                                 std::shared_ptr<const std::string> text = nullptr);

// An edit as a value tree (the form of an edit inside a history step) and back.
json::Result<json::Value> edit_to_value(const Edit& edit);
json::Result<Edit> edit_from_value(json::Value value);

}  // namespace vantrel_core::edit

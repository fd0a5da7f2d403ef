#pragma once
// The JSON form of every record of an edit. Writers put the record's value at the writer's
// position, keys in declaration order. Readers are templates over the reader family
// (json::TextReader; a reader of parsed value trees can join it) and are instantiated in the
// source files for each family.
#include "core/edit/develop_parameters.hpp"
#include "core/edit/edit.hpp"
#include "core/edit/effects.hpp"
#include "core/edit/geometry.hpp"
#include "core/edit/mask.hpp"
#include "core/json/error.hpp"
#include "core/json/writer.hpp"

#include <vector>

namespace vantrel_core::edit {

void write_json(json::Writer& out, const CurvePoints& curve);
void write_json(json::Writer& out, const ToneCurve& curve);
void write_json(json::Writer& out, const ColorBands& bands);
void write_json(json::Writer& out, const DevelopParameters& develop);
void write_json(json::Writer& out, const PresetCopy& copy);
void write_json(json::Writer& out, const BloomParameters& bloom);
void write_json(json::Writer& out, const NoiseParameters& noise);
void write_json(json::Writer& out, const SharpenParameters& sharpening);
void write_json(json::Writer& out, const LensSliders& sliders);
void write_json(json::Writer& out, const LensEdit& lens);
void write_json(json::Writer& out, const Rect& rect);
void write_json(json::Writer& out, const Crop& crop);
void write_json(json::Writer& out, const HealSpot& spot);
void write_json(json::Writer& out, const LocalAdjustments& adjust);
void write_json(json::Writer& out, const MaskShape& shape);
// Fails only when a kept subject fill cannot be encoded.
json::Result<void> write_json(json::Writer& out, const Mask& mask);
json::Result<void> write_json(json::Writer& out, const Edit& edit);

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
template <class In> json::Result<std::vector<Mask>> read_masks(In& in);
template <class In> json::Result<Edit> read_edit(In& in);

}  // namespace vantrel_core::edit

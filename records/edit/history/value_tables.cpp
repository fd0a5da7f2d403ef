/*
 * Turns the stored fields of an edit or a mask into the numbers a user sees, and prints such
 * numbers as text. Small stateless readers pick one field and rescale it; constant tables pair the
 * address of a reader with a label and a print format. A caller walks a table, calls the row's
 * reader on its record, then hands the result with the row's decimals to the formatter. Detail
 * rows also take a RAW flag, since their records may be absent.
 */
#include "records/edit/history/value_tables.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <variant>

namespace vantrel_core::edit::history {
namespace {

using vantrel_core::edit::DevelopParameters;
using vantrel_core::edit::LocalAdjustments;
using vantrel_core::edit::MaskShape;

// The shown hue of a colour shift: (centre - 29) reduced into [0, 360).
float hue(float center) {
    // std::fmod keeps the sign of its first argument, so a centre below 29 gives a negative
    // remainder that the next line lifts by a turn: 10 gives -19, then 341, while 29 itself gives
    // 0.
    float r = std::fmod(center - 29.0f, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r;
}

// The field is a template argument, not a runtime one, so each instantiation is a plain function
// whose address fits a row's `value` pointer.
template <float LocalAdjustments::*F>
float mask_as_stored(const Mask& m) {
    return m.adjust.*F;
}
template <float LocalAdjustments::*F>
float mask_percent(const Mask& m) {
    return m.adjust.*F * 100.0f;
}
// One shown unit is 0.0002 stored: 0.01 shows as 50. The photo's tint uses the same scale.
float mask_tint(const Mask& m) { return m.adjust.tint / 0.0002f; }
float mask_hue(const Mask& m) { return hue(m.adjust.hue_center); }
float mask_opacity(const Mask& m) { return m.opacity * 100.0f; }
float mask_feather(const Mask& m) {
    // get_if gives null for the other shapes, so a mask without a radial shape shows a feather of
    // 0 and the row works for whatever shape a mask has.
    if (const auto* radial = std::get_if<MaskShape::Radial>(&m.shape.value)) return radial->feather * 100.0f;
    return 0.0f;
}

template <float DevelopParameters::*F>
float as_stored(const Edit& e) {
    return e.develop.*F;
}
template <float DevelopParameters::*F>
float percent(const Edit& e) {
    return e.develop.*F * 100.0f;
}
// A stored 0.3 shows as 100, so 0.15 shows as 50; a mask's brightness is a plain fraction instead.
float brightness(const Edit& e) { return e.develop.brightness / 0.3f * 100.0f; }
// Here contrast is a factor with 1 as neutral: 1 shows 0, 2 shows 200 and 0.5 shows -200. The
// floor of 0.001 keeps zero and negative factors out of the logarithm.
float contrast(const Edit& e) { return 200.0f * std::log2(std::max(e.develop.contrast, 0.001f)); }
float tint(const Edit& e) { return e.develop.tint / 0.0002f; }
// Also a factor around 1: 1.25 shows as 25. A mask stores an offset from 0, hence its plain
// percentage.
float saturation(const Edit& e) { return (e.develop.saturation - 1.0f) * 100.0f; }
float photo_hue(const Edit& e) { return hue(e.develop.hue_center); }
float dehaze(const Edit& e) { return e.develop.dehaze * 200.0f; }

// Colour mixer: channel 0 hue, 1 saturation, 2 luminance; band 0 Red to 7 Magenta.
template <int Channel, int Band>
float mixer(const Edit& e) {
    const auto& bands = e.develop.color_bands;
    // Channel is not range-checked: a value other than 0 or 1 reads luminance. Band indexes the
    // values directly.
    const auto& values = Channel == 0 ? bands.hue : Channel == 1 ? bands.saturation : bands.luminance;
    return values[Band] * 100.0f;
}

float bloom_amount(const Edit& e) { return e.bloom.amount * 100.0f; }
float bloom_threshold(const Edit& e) { return e.bloom.threshold * 100.0f; }
float bloom_radius(const Edit& e) { return e.bloom.radius * 100.0f; }
// The lens sliders are shown as stored, so these readers apply no scale.
float distortion(const Edit& e) { return e.lens.sliders.distortion; }
float fringe_red(const Edit& e) { return e.lens.sliders.red; }
float fringe_blue(const Edit& e) { return e.lens.sliders.blue; }
float corner_shading(const Edit& e) { return e.lens.sliders.vignetting; }
float vertical(const Edit& e) { return e.lens.sliders.vertical; }
float horizontal(const Edit& e) { return e.lens.sliders.horizontal; }

float raw_default(bool raw_photo, float raw, float other) { return raw_photo ? raw : other; }
// The fallback depends on the record's presence, not its amount: a recorded amount of 0 shows 0
// even for a RAW photo, while no record shows 40 for RAW and 0 otherwise.
float sharpening(const Edit& e, bool raw) {
    return e.sharpening ? e.sharpening->amount * 100.0f : raw_default(raw, 40.0f, 0.0f);
}
// The unnamed bool is there to match the signature that DetailValueRow holds; the default is the
// same for RAW and other photos.
float sharpen_radius(const Edit& e, bool) { return e.sharpening ? e.sharpening->radius : 1.0f; }
float sharpen_detail(const Edit& e, bool) { return e.sharpening ? e.sharpening->detail * 100.0f : 25.0f; }
float sharpen_masking(const Edit& e, bool raw) {
    return e.sharpening ? e.sharpening->masking * 100.0f : raw_default(raw, 40.0f, 0.0f);
}
float luminance_nr(const Edit& e, bool) { return e.noise ? e.noise->luminance * 100.0f : 0.0f; }
float luminance_detail(const Edit& e, bool) { return e.noise ? e.noise->luminance_detail * 100.0f : 50.0f; }
float color_nr(const Edit& e, bool raw) { return e.noise ? e.noise->color * 100.0f : raw_default(raw, 25.0f, 0.0f); }
float color_detail(const Edit& e, bool) { return e.noise ? e.noise->color_detail * 100.0f : 50.0f; }

using L = LocalAdjustments;
using D = DevelopParameters;

// Adjacent string literals join, so `name` must be a literal: "Red" with band 0 yields "Red hue",
// "Red saturation" and "Red luminance". The last row has no trailing comma; the place of use
// supplies it.
#define MIXER_BAND(name, band)                                      \
    ValueRow<Edit>{name " hue", mixer<0, band>, 0, true},           \
        ValueRow<Edit>{name " saturation", mixer<1, band>, 0, true}, \
        ValueRow<Edit>{name " luminance", mixer<2, band>, 0, true}

}  // namespace

// Keep the array size equal to the number of rows: too many fail to compile, but too few compile
// and leave trailing rows with a null `value`.
const std::array<ValueRow<Mask>, 15> MASK_VALUES = {{
    {"Exposure", mask_as_stored<&L::exposure>, 2, true},
    {"Highlights", mask_percent<&L::highlights>, 0, true},
    {"Shadows", mask_percent<&L::shadows>, 0, true},
    {"Brightness", mask_percent<&L::brightness>, 0, true},
    {"Contrast", mask_percent<&L::contrast>, 0, true},
    {"Temperature", mask_as_stored<&L::temperature>, 0, true},
    {"Tint", mask_tint, 0, true},
    {"Saturation", mask_percent<&L::saturation>, 0, true},
    {"Vibrance", mask_percent<&L::vibrance>, 0, true},
    {"Clarity", mask_percent<&L::clarity>, 0, true},
    {"Color shift", mask_as_stored<&L::hue_shift>, 0, true},
    {"Color shift hue", mask_hue, 0, false},
    {"Color shift range", mask_as_stored<&L::hue_range>, 0, false},
    {"Opacity", mask_opacity, 0, false},
    {"Feather", mask_feather, 0, false},
}};

// 55 is 15 rows up to the colour shift range, 24 mixer rows (8 bands of 3) and 16 after them. The
// size in the header must change along with a new row.
const std::array<ValueRow<Edit>, 55> PHOTO_VALUES = {{
    {"Exposure", as_stored<&D::exposure>, 2, true},
    {"Highlights", percent<&D::highlights>, 0, true},
    {"Shadows", percent<&D::shadows>, 0, true},
    {"Brightness", brightness, 0, true},
    {"Contrast", contrast, 0, true},
    {"Gamma", as_stored<&D::gamma>, 2, false},
    {"Temperature", as_stored<&D::temperature>, 0, true},
    {"Tint", tint, 0, true},
    {"Saturation", saturation, 0, true},
    {"Vibrance", percent<&D::vibrance>, 0, true},
    {"Color depth", percent<&D::color_depth>, 0, true},
    {"Blue depth", percent<&D::blue_depth>, 0, true},
    {"Color shift", as_stored<&D::hue_shift>, 0, true},
    {"Color shift hue", photo_hue, 0, false},
    {"Color shift range", as_stored<&D::hue_range>, 0, false},
    MIXER_BAND("Red", 0),
    MIXER_BAND("Orange", 1),
    MIXER_BAND("Yellow", 2),
    MIXER_BAND("Green", 3),
    MIXER_BAND("Aqua", 4),
    MIXER_BAND("Blue", 5),
    MIXER_BAND("Purple", 6),
    MIXER_BAND("Magenta", 7),
    {"Clarity", percent<&D::clarity>, 0, true},
    {"Dehaze", dehaze, 0, true},
    {"Vignette", percent<&D::vignette_amount>, 0, true},
    {"Vignette midpoint", percent<&D::vignette_midpoint>, 0, false},
    {"Vignette feather", percent<&D::vignette_feather>, 0, false},
    {"Grain", percent<&D::grain_amount>, 0, false},
    {"Grain size", as_stored<&D::grain_size>, 0, false},
    {"Bloom", bloom_amount, 0, false},
    {"Bloom threshold", bloom_threshold, 0, false},
    {"Bloom radius", bloom_radius, 0, false},
    {"Distortion", distortion, 0, true},
    {"Red / cyan fringes", fringe_red, 0, true},
    {"Blue / yellow fringes", fringe_blue, 0, true},
    {"Corner shading", corner_shading, 0, true},
    {"Vertical perspective", vertical, 0, true},
    {"Horizontal perspective", horizontal, 0, true},
}};

// These rows carry no plus-sign setting, so the caller chooses one when formatting.
const std::array<DetailValueRow, 8> DETAIL_VALUES = {{
    {"Sharpening", sharpening, 0},
    {"Sharpen radius", sharpen_radius, 1},
    {"Sharpen detail", sharpen_detail, 0},
    {"Sharpen masking", sharpen_masking, 0},
    {"Luminance NR", luminance_nr, 0},
    {"Luminance detail", luminance_detail, 0},
    {"Color NR", color_nr, 0},
    {"Color detail", color_detail, 0},
}};

void format_value(std::string& out, unsigned decimals, bool plus_sign, float v) {
    // Half a unit of the last printed decimal: 0.5 for 0 decimals, 0.005 for 2.
    const float half_unit = 0.5f * std::pow(10.0f, -static_cast<float>(decimals));
    // Must come before the sign is chosen: otherwise 0.3 with no decimals would print as "+0", and
    // -0.3 as "-0".
    if (std::fabs(v) < half_unit) v = 0.0f;
    if (plus_sign && v > 0.0f) out += '+';
    // The inner braces take `decimals` as the precision. Text already in `out` stays, and a minus
    // sign comes from fmt itself.
    fmt::format_to(std::back_inserter(out), "{:.{}f}", v, decimals);
}

// For a value wanted on its own: 2 decimals, a plus sign and 0.5 give "+0.50".
std::string formatted_value(unsigned decimals, bool plus_sign, float v) {
    std::string out;
    format_value(out, decimals, plus_sign, v);
    return out;
}

}  // namespace vantrel_core::edit::history

/*
 * Converts develop settings between the units the sliders show and the values the edit stores. A
 * table pairs each plain slider's getter and setter with an edit field and two conversion
 * functions. Writing and reading both loop over it, then handle temperature, lens profile, colour
 * shift and the two detail groups separately. Both directions need the same camera_make and the
 * same temperature base in the panel state, otherwise an unmoved slider would count as a change.
 */
#include "app/editor/develop/develop_scaling.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::editor::develop {
namespace {

using Get = float (DevelopState::*)() const;
using Set = void (DevelopState::*)(const float&);

constexpr SliderScale kSame{[](float v) { return v; }, [](float e) { return e; }};
// A slider at 25 is stored as 0.25, and 0.25 is shown as 25.
constexpr SliderScale kPercent{[](float v) { return v / 100; }, [](float e) { return e * 100; }};

// The written return type matters: a deduced one would be a plain float, while the read-back needs
// a reference to the field itself.
#define VANTREL_FIELD(path) [](const Edit& e) -> const float& { return e.path; }
// A scale written with braces must stand in parentheses at the call, because the preprocessor
// splits arguments at commas inside braces.
#define VANTREL_ROW(prop, path, scale) SliderRow{&DevelopState::prop, &DevelopState::set_##prop, VANTREL_FIELD(path), scale}
// The index must be the same band's place in all three arrays; eight colours of three rows make 24
// of the 54 rows.
#define VANTREL_BAND(colour, i)                                                     \
    VANTREL_ROW(mixer_##colour##_hue, develop.color_bands.hue[i], kPercent),        \
        VANTREL_ROW(mixer_##colour##_saturation, develop.color_bands.saturation[i], kPercent), \
        VANTREL_ROW(mixer_##colour##_luminance, develop.color_bands.luminance[i], kPercent)

// Valid only for a field of an Edit that isn't const itself, as in read_develop_values; writing
// through the cast into a const object is undefined behaviour.
float& writable(const float& field) { return const_cast<float&>(field); }

}  // namespace

// A multiplier of 1 gives 0, 2 gives 200 and 0.5 gives -200. The floor keeps log2 finite for zero
// or negative input, which shows as about -1993.
float contrast_slider(float contrast) { return 200.0f * std::log2(std::max(contrast, 0.001f)); }

float hue_center_slider(float hue_center) {
    // fmod keeps the sign of its first argument, so a centre below 29 comes out negative and needs
    // a full turn added: 20 gives -9, then 351.
    float d = std::fmod(hue_center - 29.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}

// The count must follow the rows: one too many fails to compile, but one too few leaves a row of
// null pointers that the loops would call.
const std::array<SliderRow, 54> kSliderRows{{
    VANTREL_ROW(exposure, develop.exposure, kSame),
    VANTREL_ROW(brightness, develop.brightness,
                (SliderScale{[](float v) { return v / 100 * 0.3f; }, [](float e) { return e / 0.3f * 100; }})),
    VANTREL_ROW(contrast, develop.contrast,
                (SliderScale{[](float v) { return std::exp2(v / 200); }, [](float e) { return contrast_slider(e); }})),
    VANTREL_ROW(highlights, develop.highlights, kPercent),
    VANTREL_ROW(shadows, develop.shadows, kPercent),
    VANTREL_ROW(gamma, develop.gamma, kSame),
    VANTREL_ROW(tint, develop.tint,
                (SliderScale{[](float v) { return v * 0.0002f; }, [](float e) { return e / 0.0002f; }})),
    VANTREL_ROW(saturation, develop.saturation,
                (SliderScale{[](float v) { return 1 + v / 100; }, [](float e) { return (e - 1) * 100; }})),
    VANTREL_ROW(vibrance, develop.vibrance, kPercent),
    VANTREL_ROW(color_depth, develop.color_depth, kPercent),
    VANTREL_ROW(blue_depth, develop.blue_depth, kPercent),
    VANTREL_ROW(hue_shift, develop.hue_shift, kSame),
    VANTREL_ROW(color_shift_center, develop.hue_center,
                (SliderScale{[](float v) { return v + 29; }, [](float e) { return hue_center_slider(e); }})),
    VANTREL_ROW(color_shift_range, develop.hue_range, kSame),
    VANTREL_BAND(red, 0),
    VANTREL_BAND(orange, 1),
    VANTREL_BAND(yellow, 2),
    VANTREL_BAND(green, 3),
    VANTREL_BAND(aqua, 4),
    VANTREL_BAND(blue, 5),
    VANTREL_BAND(purple, 6),
    VANTREL_BAND(magenta, 7),
    VANTREL_ROW(clarity, develop.clarity, kPercent),
    VANTREL_ROW(dehaze, develop.dehaze, (SliderScale{[](float v) { return v / 200; }, [](float e) { return e * 200; }})),
    VANTREL_ROW(vignette_amount, develop.vignette_amount, kPercent),
    VANTREL_ROW(vignette_midpoint, develop.vignette_midpoint, kPercent),
    VANTREL_ROW(vignette_feather, develop.vignette_feather, kPercent),
    VANTREL_ROW(grain_amount, develop.grain_amount, kPercent),
    VANTREL_ROW(grain_size, develop.grain_size, kSame),
    VANTREL_ROW(lens_distortion, lens.sliders.distortion, kSame),
    VANTREL_ROW(lens_red, lens.sliders.red, kSame),
    VANTREL_ROW(lens_blue, lens.sliders.blue, kSame),
    VANTREL_ROW(lens_vignetting, lens.sliders.vignetting, kSame),
    VANTREL_ROW(perspective_vertical, lens.sliders.vertical, kSame),
    VANTREL_ROW(perspective_horizontal, lens.sliders.horizontal, kSame),
    VANTREL_ROW(bloom_amount, bloom.amount, kPercent),
    VANTREL_ROW(bloom_threshold, bloom.threshold, kPercent),
    VANTREL_ROW(bloom_radius, bloom.radius, kPercent),
}};

#undef VANTREL_BAND
#undef VANTREL_ROW
#undef VANTREL_FIELD

DetailDefaults detail_defaults(bool camera_make) {
    const float colour = camera_make ? 25.0f : 0.0f;
    // Serves as both amount and masking, so the sharpening defaults are 40, 1, 25, 40 with a
    // camera make and 0, 1, 25, 0 without.
    const float sharpen = camera_make ? 40.0f : 0.0f;
    return {{0, 50, colour, 50}, {sharpen, 1, 25, sharpen}};
}

namespace {

std::array<float, 4> noise_sliders(const Edit& edit, const DetailDefaults& defaults) {
    // An absent group means "at the defaults", so the same edit shows different values with and
    // without a camera make.
    if (!edit.noise) return defaults.noise;
    const auto& n = *edit.noise;
    return {n.luminance * 100, n.luminance_detail * 100, n.color * 100, n.color_detail * 100};
}

std::array<float, 4> sharpen_sliders(const Edit& edit, const DetailDefaults& defaults) {
    if (!edit.sharpening) return defaults.sharpen;
    const auto& s = *edit.sharpening;
    // The radius is stored in slider units; the other three are fractions.
    return {s.amount * 100, s.radius, s.detail * 100, s.masking * 100};
}

std::array<float, 4> noise_in(const DevelopState& s) {
    return {s.noise_luminance(), s.noise_luminance_detail(), s.noise_color(), s.noise_color_detail()};
}

std::array<float, 4> sharpen_in(const DevelopState& s) {
    return {s.sharpen_amount(), s.sharpen_radius(), s.sharpen_detail(), s.sharpen_masking()};
}

}  // namespace

void write_develop_values(const Edit& edit, bool camera_make, DevelopState& s) {
    for (const SliderRow& row : kSliderRows) (s.*row.set)(row.scale.push(row.field(edit)));
    // The base must already be in the panel state. With a base of -5000, a stored 5300 shows as
    // 300.
    s.set_temperature(edit.develop.temperature + s.temperature_base());
    s.set_lens_profile(edit.lens.profile);
    s.set_color_shift(edit.color_shift);

    const DetailDefaults defaults = detail_defaults(camera_make);
    const auto noise = noise_sliders(edit, defaults);
    s.set_noise_luminance(noise[0]);
    s.set_noise_luminance_detail(noise[1]);
    s.set_noise_color(noise[2]);
    s.set_noise_color_detail(noise[3]);
    // Only the values that depend on the camera make get their reset targets set here: noise
    // colour, sharpening amount and masking.
    s.set_noise_color_reset(defaults.noise[2]);
    const auto sharpen = sharpen_sliders(edit, defaults);
    s.set_sharpen_amount(sharpen[0]);
    s.set_sharpen_radius(sharpen[1]);
    s.set_sharpen_detail(sharpen[2]);
    s.set_sharpen_masking(sharpen[3]);
    s.set_sharpen_amount_reset(defaults.sharpen[0]);
    s.set_sharpen_masking_reset(defaults.sharpen[3]);
}

void read_develop_values(const DevelopState& s, Edit& edit, bool camera_make) {
    for (const SliderRow& row : kSliderRows) {
        const float v = (s.*row.get)();
        float& field = writable(row.field(edit));
        // Exact comparison works because push gives the same float for the same field. Without the
        // test, a hue centre of 20, shown as 351, would be rewritten as 380 although nobody moved
        // the slider.
        if (row.scale.push(field) != v) field = row.scale.read(v);
    }
    auto& d = edit.develop;
    const float base = s.temperature_base();
    // The same guard as for the rows, since adding and then subtracting the base can change the
    // last bits of the float.
    if (d.temperature + base != s.temperature()) d.temperature = s.temperature() - base;
    // With an as-shot balance the reference is the negated base: base -5000 and slider 300 store
    // temperature 5300 and reference 5000. A base of zero falls back to the default reference.
    d.white_reference = s.has_as_shot() && base != 0 ? -base : vantrel_core::edit::default_white_reference;
    d.vignette_frame = {0, 0, 1, 1};
    d.vignette_rotation = 0;
    d.look.reset();
    edit.lens.profile = s.lens_profile();
    edit.color_shift = s.color_shift();

    const DetailDefaults defaults = detail_defaults(camera_make);
    // The four values are compared and replaced as one group, so moving a single slider stores all
    // four.
    const auto noise = noise_in(s);
    // A group at this photo's defaults is absent, however it was stored.
    if (noise == defaults.noise)
        edit.noise.reset();
    else if (noise != noise_sliders(edit, defaults))
        edit.noise = vantrel_core::edit::NoiseParameters{noise[0] / 100, noise[1] / 100, noise[2] / 100, noise[3] / 100};
    // With a camera make, 40, 1, 25, 40 removes the group, while an amount of 60 stores 0.6, 1,
    // 0.25, 0.4.
    const auto sharpen = sharpen_in(s);
    if (sharpen == defaults.sharpen)
        edit.sharpening.reset();
    else if (sharpen != sharpen_sliders(edit, defaults))
        edit.sharpening =
            vantrel_core::edit::SharpenParameters{sharpen[0] / 100, sharpen[1], sharpen[2] / 100, sharpen[3] / 100};
}

}  // namespace vantrel::editor::develop

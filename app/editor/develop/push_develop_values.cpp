#include "app/editor/develop/push_develop_values.hpp"

#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel::editor {
namespace {

using Setter = void (ui::globals::DevelopState::*)(const float&);

struct BandSetters {
    Setter hue, saturation, luminance;
};

constexpr std::array<BandSetters, 8> kBands{{
    {&ui::globals::DevelopState::set_mixer_red_hue, &ui::globals::DevelopState::set_mixer_red_saturation,
     &ui::globals::DevelopState::set_mixer_red_luminance},
    {&ui::globals::DevelopState::set_mixer_orange_hue, &ui::globals::DevelopState::set_mixer_orange_saturation,
     &ui::globals::DevelopState::set_mixer_orange_luminance},
    {&ui::globals::DevelopState::set_mixer_yellow_hue, &ui::globals::DevelopState::set_mixer_yellow_saturation,
     &ui::globals::DevelopState::set_mixer_yellow_luminance},
    {&ui::globals::DevelopState::set_mixer_green_hue, &ui::globals::DevelopState::set_mixer_green_saturation,
     &ui::globals::DevelopState::set_mixer_green_luminance},
    {&ui::globals::DevelopState::set_mixer_aqua_hue, &ui::globals::DevelopState::set_mixer_aqua_saturation,
     &ui::globals::DevelopState::set_mixer_aqua_luminance},
    {&ui::globals::DevelopState::set_mixer_blue_hue, &ui::globals::DevelopState::set_mixer_blue_saturation,
     &ui::globals::DevelopState::set_mixer_blue_luminance},
    {&ui::globals::DevelopState::set_mixer_purple_hue, &ui::globals::DevelopState::set_mixer_purple_saturation,
     &ui::globals::DevelopState::set_mixer_purple_luminance},
    {&ui::globals::DevelopState::set_mixer_magenta_hue, &ui::globals::DevelopState::set_mixer_magenta_saturation,
     &ui::globals::DevelopState::set_mixer_magenta_luminance},
}};

}  // namespace

float contrast_slider(float contrast) { return 200.0f * std::log2(std::max(contrast, 0.001f)); }

float hue_center_slider(float hue_center) {
    float d = std::fmod(hue_center - 29.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}

void write_develop_values(const vantrel_core::edit::Edit& edit, bool camera_make, ui::globals::DevelopState& s) {
    const auto& d = edit.develop;
    s.set_exposure(d.exposure);
    s.set_highlights(d.highlights * 100);
    s.set_shadows(d.shadows * 100);
    s.set_brightness(d.brightness / 0.3f * 100);
    s.set_contrast(contrast_slider(d.contrast));
    s.set_gamma(d.gamma);
    s.set_temperature(d.temperature + s.temperature_base());
    s.set_tint(d.tint / 0.0002f);
    s.set_saturation((d.saturation - 1) * 100);
    s.set_vibrance(d.vibrance * 100);
    s.set_color_depth(d.color_depth * 100);
    s.set_blue_depth(d.blue_depth * 100);
    s.set_clarity(d.clarity * 100);
    s.set_hue_shift(d.hue_shift);
    s.set_color_shift_center(hue_center_slider(d.hue_center));
    s.set_color_shift_range(d.hue_range);
    s.set_dehaze(d.dehaze * 2 * 100);
    s.set_vignette_amount(d.vignette_amount * 100);
    s.set_vignette_midpoint(d.vignette_midpoint * 100);
    s.set_vignette_feather(d.vignette_feather * 100);
    s.set_grain_amount(d.grain_amount * 100);
    s.set_grain_size(d.grain_size);
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        (s.*kBands[band].hue)(d.color_bands.hue[band] * 100);
        (s.*kBands[band].saturation)(d.color_bands.saturation[band] * 100);
        (s.*kBands[band].luminance)(d.color_bands.luminance[band] * 100);
    }
    s.set_bloom_amount(edit.bloom.amount * 100);
    s.set_bloom_threshold(edit.bloom.threshold * 100);
    s.set_bloom_radius(edit.bloom.radius * 100);
    s.set_lens_distortion(edit.lens.sliders.distortion);
    s.set_lens_red(edit.lens.sliders.red);
    s.set_lens_blue(edit.lens.sliders.blue);
    s.set_lens_vignetting(edit.lens.sliders.vignetting);
    s.set_perspective_vertical(edit.lens.sliders.vertical);
    s.set_perspective_horizontal(edit.lens.sliders.horizontal);
    s.set_lens_profile(edit.lens.profile);
    s.set_color_shift(edit.color_shift);

    const float colour_default = camera_make ? 25.0f : 0.0f;
    if (edit.noise) {
        s.set_noise_luminance(edit.noise->luminance * 100);
        s.set_noise_luminance_detail(edit.noise->luminance_detail * 100);
        s.set_noise_color(edit.noise->color * 100);
        s.set_noise_color_detail(edit.noise->color_detail * 100);
    } else {
        s.set_noise_luminance(0);
        s.set_noise_luminance_detail(50);
        s.set_noise_color(colour_default);
        s.set_noise_color_detail(50);
    }
    s.set_noise_color_reset(colour_default);
    const float sharpen_default = camera_make ? 40.0f : 0.0f;
    if (edit.sharpening) {
        s.set_sharpen_amount(edit.sharpening->amount * 100);
        s.set_sharpen_radius(edit.sharpening->radius);
        s.set_sharpen_detail(edit.sharpening->detail * 100);
        s.set_sharpen_masking(edit.sharpening->masking * 100);
    } else {
        s.set_sharpen_amount(sharpen_default);
        s.set_sharpen_radius(1);
        s.set_sharpen_detail(25);
        s.set_sharpen_masking(sharpen_default);
    }
    s.set_sharpen_amount_reset(sharpen_default);
    s.set_sharpen_masking_reset(sharpen_default);
}

void push_marks(ui::MainWindowRoot& window, std::uint8_t rating, std::uint8_t flag) {
    auto& library = ui::globals::UiGlobals::of(window).get<ui::globals::LibraryState>();
    library.set_photo_rating(rating);
    library.set_photo_flag(flag);
}

void push_develop_values(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    write_develop_values(editor.edit, editor.raw_engine_used.has_value(), state);
    push_marks(window, editor.edit.rating, static_cast<std::uint8_t>(editor.edit.flag));
    editor.edit_changed = true;
}

}  // namespace vantrel::editor

/*
 * Turns a point on the canvas into a colour and hue, using a reduced rendering of the edited photo
 * that is kept in `editor.picker_render` between calls. `sample_at` finds the photo position,
 * renders if nothing is kept, and hands one pixel to `classify`. `pick_color` then sends the hue
 * to the selected mask or the colour shift, while `hover_pick` only updates the swatch. The
 * rendering is reused until other code drops it, so a change to the edit has to reset it.
 */
#include "app/editor/curve/color_sample.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/viewport/view_point.hpp"
#include "app/ui/globals/auto_adjust_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/photo/export/photo_export.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel::editor::color_shift {
namespace {

// The pick target that sends the hue to the selected mask; with any other value it goes to the
// colour-shift centre.
constexpr int kMaskPick = 1;

// The OKLab matrices need linear light. Low values take the straight segment: 10 is 0.039 and
// becomes about 0.003.
double srgb_to_linear(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

ColorSample classify(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8) {
    const double r = srgb_to_linear(r8), g = srgb_to_linear(g8), b = srgb_to_linear(b8);
    // Linear sRGB to OKLab.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    const double a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    // The weights of both steps cancel out for equal r, g and b, so grays end up with a and bb
    // near 0.
    const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    ColorSample sample{std::nullopt, {r8, g8, b8}};
    if (std::hypot(a, bb) >= 0.02) {
        // atan2 gives -180 to 180 and fmod keeps the sign, so a negative result needs one more
        // turn: -10° becomes -39, then 321.
        double hue = std::fmod(std::atan2(bb, a) * 180.0 / std::numbers::pi - 29.0, 360.0);
        if (hue < 0) hue += 360.0;
        sample.hue = static_cast<float>(hue);
    }
    return sample;
}

// `editor.open` must be set, as rendering goes through the open photo; both callers check it
// first.
std::optional<ColorSample> sample_at(Editor& editor, float x, float y) {
    const auto point = viewport::photo_fraction(editor, x, y);
    if (!point) return std::nullopt;
    if (!editor.picker_render) {
        auto& photo = editor.open->photo;
        if (editor.looks) vantrel_core::photo::apply_edit(photo, editor.edit, *editor.looks);
        // Rendering has applied the edit to the open photo's own pipeline, so a frame is
        // requested; `hover_pick` returns this flag.
        editor.edit_changed = true;
        editor.picker_render = std::make_shared<const irisel::RgbaImage8>(photo.source.pipeline.render_fitting(
            kPickerSide, kPickerSide, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb));
    }
    const auto& image = *editor.picker_render;
    // Must come before the clamps below, where `width - 1` would wrap around for an empty image.
    if (image.width == 0 || image.height == 0) return std::nullopt;
    // The right edge, fraction 1.0, would give column 1024 of a 1024 wide image; the clamp makes
    // it 1023.
    const auto px = static_cast<std::uint32_t>(std::min((*point)[0] * static_cast<float>(image.width), static_cast<float>(image.width - 1)));
    const auto py = static_cast<std::uint32_t>(std::min((*point)[1] * static_cast<float>(image.height), static_cast<float>(image.height - 1)));
    const std::size_t at = (static_cast<std::size_t>(py) * image.width + px) * 4;
    if (at + 3 >= image.samples.size()) return std::nullopt;
    return classify(image.samples[at], image.samples[at + 1], image.samples[at + 2]);
}

bool pick_color(Editor& editor, ui::MainWindowRoot& window, float x, float y) {
    auto& globals = ui::globals::UiGlobals::of(window);
    globals.get<ui::globals::EditorState>().set_picked_color(QColor(0, 0, 0, 0));
    if (!editor.open) return false;
    const auto sample = sample_at(editor, x, y);
    if (!sample) return false;
    auto& picker = globals.get<ui::globals::AutoAdjustState>();
    // Disarmed only after a hit, so a click off the photo leaves the picker ready for another try.
    picker.set_picking(false);
    if (!sample->hue) {
        show_status(window, QStringLiteral("That's a neutral gray: pick a colored area"));
        return true;
    }
    const float hue = std::round(*sample->hue);
    if (picker.pick_target() == kMaskPick) {
        auto& masks = globals.get<ui::globals::MasksState>();
        const int layer = masks.selected_layer();
        // The selected layer may not exist in the edit, or the masks tool may be closed; the click
        // is then used up without setting a hue.
        if (editor.tool == Tool::Masks && layer >= 0 && layer < static_cast<int>(editor.edit.masks.size()))
            masks.set_hue(hue);
        return true;
    }
    globals.get<ui::globals::DevelopState>().set_color_shift_center(hue);
    return true;
}

bool hover_pick(Editor& editor, ui::MainWindowRoot& window, float x, float y) {
    if (!editor.open) return false;
    const auto sample = sample_at(editor, x, y);
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    state.set_picked_color(sample ? QColor(sample->rgb[0], sample->rgb[1], sample->rgb[2], 255) : QColor(0, 0, 0, 0));
    return editor.edit_changed;
}

}  // namespace vantrel::editor::color_shift

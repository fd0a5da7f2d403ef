#include "app/editor/color/color_sample.hpp"

#include "app/editor/edits/current_edit.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/masks/paint_slots.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/viewport/view_point.hpp"
#include "app/ui/globals/auto_adjust_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/stage_parameters.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel::image_develop::color_shift {

using editor::Editor;
using editor::show_status;
namespace {

constexpr int kMaskPick = 1;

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
    const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    ColorSample sample{std::nullopt, {r8, g8, b8}};
    if (std::hypot(a, bb) >= 0.02) {
        double hue = std::fmod(std::atan2(bb, a) * 180.0 / std::numbers::pi - 29.0, 360.0);
        if (hue < 0) hue += 360.0;
        sample.hue = static_cast<float>(hue);
    }
    return sample;
}

std::optional<ColorSample> block_mean(const irisel::RgbaImage8& image, std::int64_t col, std::int64_t row) {
    const std::int64_t w = image.width, h = image.height;
    if (col < 0 || row < 0 || col >= w || row >= h) return std::nullopt;
    if (image.samples.size() < static_cast<std::size_t>(w * h * 4)) return std::nullopt;
    std::array<std::uint64_t, 3> sum{0, 0, 0};
    std::uint64_t count = 0;
    for (std::int64_t y = std::max<std::int64_t>(row - 2, 0); y <= std::min(row + 2, h - 1); ++y) {
        for (std::int64_t x = std::max<std::int64_t>(col - 2, 0); x <= std::min(col + 2, w - 1); ++x) {
            const std::uint8_t* p = &image.samples[static_cast<std::size_t>((y * w + x) * 4)];
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++count;
        }
    }
    return classify(static_cast<std::uint8_t>(sum[0] / count), static_cast<std::uint8_t>(sum[1] / count),
                    static_cast<std::uint8_t>(sum[2] / count));
}

namespace {

// The edit as the picker renders it: no global hue shift, no local colour shifts.
vantrel_core::edit::Edit without_color_shifts(vantrel_core::edit::Edit edit) {
    edit.develop.hue_shift = 0;
    for (auto& mask : edit.masks) mask.adjust.color_shift = false;
    return edit;
}

// The picker's picture of the photo as edited now: the kept one while it still matches.
std::shared_ptr<const SampleImage> sample_image(Editor& editor) {
    auto& photo = editor.open->photo;
    auto& pipeline = photo.source.pipeline;
    const auto size = pipeline.image_size();
    const auto edit = without_color_shifts(editor::current_edit(editor));
    auto parameters = vantrel_core::look::look_parameters(photo.facts, edit, *editor.looks, size.width, size.height,
                                                          std::max(size.width, size.height));
    parameters.develop.hue_shift = 0;
    auto develop = parameters.develop;
    develop.look.reset();
    const std::uint64_t revision = editor.masks.paint_slots.revision;
    if (const auto& kept = editor.picker_render;
        kept && kept->paint_revision == revision && kept->develop == develop && kept->edit == edit)
        return kept;
    vantrel_core::look::set_edit_parameters(std::move(parameters), pipeline);
    pipeline.set_parameters(masks::paint_slots::mask_parameters(editor.masks.paint_slots, edit.masks, false));
    auto image = pipeline.render_fitting(kPickerSide, kPickerSide, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb);
    // The next frame puts the photo's own parameters back.
    editor.edit_changed = true;
    editor.picker_render = std::make_shared<const SampleImage>(SampleImage{std::move(image), edit, develop, revision});
    return editor.picker_render;
}

std::int64_t truncated(float v) {
    if (!std::isfinite(v)) return std::isnan(v) ? 0 : (v > 0 ? INT64_MAX : INT64_MIN);
    return static_cast<std::int64_t>(std::trunc(v));
}

}  // namespace

std::optional<ColorSample> sample_at(Editor& editor, float x, float y) {
    if (!editor.open || !editor.looks) return std::nullopt;
    const auto pixel = editor::viewport::photo_pixel(editor, x, y);
    if (!pixel) return std::nullopt;
    const auto sample = sample_image(editor);
    const auto& image = sample->image;
    const float w = static_cast<float>(std::max(editor.open->width(), 1u));
    const float h = static_cast<float>(std::max(editor.open->height(), 1u));
    return block_mean(image, truncated((*pixel)[0] / w * static_cast<float>(image.width)),
                      truncated((*pixel)[1] / h * static_cast<float>(image.height)));
}

bool pick_color(Editor& editor, ui::MainWindowRoot& window, float x, float y) {
    auto& globals = ui::globals::UiGlobals::of(window);
    globals.get<ui::globals::EditorState>().set_picked_color(QColor(0, 0, 0, 0));
    if (!editor.open) return false;
    const auto sample = sample_at(editor, x, y);
    if (!sample) return false;
    auto& picker = globals.get<ui::globals::AutoAdjustState>();
    picker.set_picking(false);
    if (!sample->hue) {
        show_status(window, QStringLiteral("That's a neutral gray: pick a colored area"));
        return true;
    }
    const float hue = std::round(*sample->hue);
    if (picker.pick_target() == kMaskPick) {
        auto& masks = globals.get<ui::globals::MasksState>();
        const int layer = masks.selected_layer();
        if (editor.masks.panel_open && layer >= 0 && layer < static_cast<int>(editor.edit.masks.size())) {
            masks.set_hue(hue);
            editor::masks::apply_adjustments(editor, window);
        }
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

}  // namespace vantrel::image_develop::color_shift

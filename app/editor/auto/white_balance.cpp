/*
 * Turns a menu row or a click on the photo into temperature and tint slider positions and a
 * white-balance mode in the edit. As Shot, Custom and the named presets are settled at once on the
 * UI thread. Auto and the picker differ only in how they sample a colour: both pass a sampler and
 * a completion step to the same measurement, which works on a copy of the edit on the render
 * worker. The completion step then runs on the UI thread, where it turns the measured shifts into
 * slider values against the slider base read at that moment. Rows, limits and rounding are worked
 * out in small functions that touch neither editor nor window.
 */
#include "app/editor/auto/white_balance.hpp"

#include "app/editor/auto/measure.hpp"
#include "app/editor/develop/develop_actions.hpp"
#include "app/editor/develop/white_balance_table.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/viewport/view_point.hpp"
#include "app/ui/globals/auto_adjust_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "core/look/auto.hpp"
#include "core/look/color_picker.hpp"
#include "engine/color/white_balance.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vantrel::editor::auto_ {
namespace {

using vantrel_core::edit::Edit;
using vantrel_core::edit::WhiteBalanceMode;
using Kind = WhiteBalanceMode::Kind;

constexpr const char* kNothingToBalance = "Nothing in the photo to balance by";
constexpr const char* kPickedBadPatch = "Too bright or too dark there: pick a grey or white area";

ui::globals::DevelopState& develop_state(ui::MainWindowRoot& window) {
    return ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
}

void set_sliders(ui::MainWindowRoot& window, const WhiteBalanceSliders& sliders) {
    auto& state = develop_state(window);
    state.set_temperature(sliders.temperature);
    state.set_tint(sliders.tint);
}

using Colour = vantrel_core::look::auto_::Colour;
using Sample = std::function<std::optional<Colour>(const irisel::RgbaImage8&)>;

// Two passes from the camera's white balance: render, measure, fit the white point; the copy's
// shifts after both, or none when a pass found nothing usable. On the render worker.
std::optional<std::pair<float, float>> measure_white(vantrel_core::photo::Photo& photo,
                                                     const vantrel_core::look::LookContext& looks, Edit copy,
                                                     const Sample& sample) {
    // Zeroing the copy's shifts makes the result an absolute shift from the reference, whatever
    // the sliders held when the measurement began.
    copy.develop.temperature = 0;
    copy.develop.tint = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const auto image = measuring_render(photo, looks, copy, Measure::WhiteBalance);
        if (!image) return std::nullopt;
        const auto colour = sample(*image);
        if (!colour) return std::nullopt;
        // The fit needs the white point the copy was just rendered with. It is the reference on
        // the first pass; if that pass adds 20 to the temperature, the second starts from the
        // reference minus 20.
        const double white = static_cast<double>(copy.develop.white_reference) - copy.develop.temperature;
        const auto [temperature, tint] = irisel::white_balance::fit_to_neutral(*colour, white);
        // Added rather than assigned: the second pass measures an already corrected rendering, so
        // it yields only the remainder.
        copy.develop.temperature += static_cast<float>(temperature);
        copy.develop.tint += static_cast<float>(tint);
    }
    base::log::info(kLogTarget, "White balance: {} mired, {} Δuv", copy.develop.temperature, copy.develop.tint);
    return std::pair{copy.develop.temperature, copy.develop.tint};
}

// Measures the editor's edit on the render worker; `done` gets the shifts (or none) on the UI
// thread.
using WhiteDone = std::function<void(Editor&, ui::MainWindowRoot&, std::optional<std::pair<float, float>>)>;
void measure_white_of(Editor& editor, Sample sample, WhiteDone done) {
    // The edit is copied here on the UI thread, so later slider moves can't change a measurement
    // under way. Without an open photo nothing starts and `done` is never called.
    measure_open_photo(editor, [copy = editor.edit, sample = std::move(sample), done = std::move(done)](
                                   vantrel_core::photo::Photo& photo, const vantrel_core::look::LookContext& looks) -> Outcome {
        const auto measured = measure_white(photo, looks, copy, sample);
        return [measured, done](Editor& e, ui::MainWindowRoot& w) { done(e, w, measured); };
    });
}

}  // namespace

std::optional<Colour> crop_neutral(const Edit& edit, const irisel::RgbaImage8& image) {
    // Also refuses a buffer shorter than its stated size, since the row copies below read by width
    // and height without further checks. Widening to size_t first keeps the product from wrapping
    // at 32 bits.
    if (image.width == 0 || image.height == 0 || image.samples.size() < std::size_t{image.width} * image.height * 4)
        return std::nullopt;
    const auto& crop = edit.crop;
    // The crop rectangle is in the units of crop.image, so this scales it to the rendering. A crop
    // without a size gives 0, and the whole rendering is then used.
    const float sx = crop.image[0] > 0 ? static_cast<float>(image.width) / crop.image[0] : 0;
    const float sy = crop.image[1] > 0 ? static_cast<float>(image.height) / crop.image[1] : 0;
    const auto at = [](float v, std::uint32_t limit) {
        return static_cast<std::uint32_t>(std::clamp(std::floor(v), 0.0f, static_cast<float>(limit)));
    };
    std::uint32_t x0 = 0, y0 = 0, x1 = image.width, y1 = image.height;
    if (sx > 0 && sy > 0) {
        // The start stops one pixel short of the edge, so that start + 1 below still lies inside
        // the image.
        x0 = at(crop.rect.x0 * sx, image.width - 1);
        y0 = at(crop.rect.y0 * sy, image.height - 1);
        // The end rounds up and is at least one pixel past the start. With a 512 wide rendering of
        // a 4096 wide photo the scale is 0.125: a crop from 1000 to 1000 gives 125 and 125,
        // widened to 126.
        x1 = std::max(at(std::ceil(crop.rect.x1 * sx), image.width), x0 + 1);
        y1 = std::max(at(std::ceil(crop.rect.y1 * sy), image.height), y0 + 1);
    }
    // The rendering is at most 512 × 512: a copy of the rectangle costs next to nothing.
    const std::uint32_t w = x1 - x0, h = y1 - y0;
    std::vector<std::uint8_t> cut(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y) {
        // Source rows are image.width pixels apart, while rows in the cut are only w apart.
        const auto from = image.samples.begin() + static_cast<std::ptrdiff_t>((std::size_t{y0 + y} * image.width + x0) * 4);
        std::copy(from, from + static_cast<std::ptrdiff_t>(std::size_t{w} * 4), cut.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * w * 4));
    }
    return vantrel_core::look::auto_::neutral_average({cut, w, h});
}

std::optional<Colour> picked_patch(const irisel::RgbaImage8& image, float x, float y) {
    return vantrel_core::look::color_picker::sample(view_of(image), x, y, kPickRadius);
}

std::pair<float, float> temperature_limits(bool has_as_shot) {
    return has_as_shot ? std::pair{-500.0f, -100.0f} : std::pair{-100.0f, 100.0f};
}

std::optional<WhiteBalanceSliders> preset_sliders(int row, double camera_tint) {
    // Rows before the first preset give a negative index, hence the signed type; the cast to
    // size_t comes only after the check.
    const int index = row - develop::kFirstPresetRow;
    if (index < 0 || index >= static_cast<int>(develop::kWhiteBalancePresets.size())) return std::nullopt;
    const auto& preset = develop::kWhiteBalancePresets[static_cast<std::size_t>(index)];
    // Temperature is in negative mired, so 5000 K becomes -200 and a warmer slider value is a
    // larger number of kelvin. Tint is relative to the camera's: a difference of 0.004 gives 20.
    return WhiteBalanceSliders{static_cast<float>(-1'000'000.0 / preset.kelvin),
                               static_cast<float>(std::round(std::clamp((preset.tint - camera_tint) / 0.0002, -100.0, 100.0)))};
}

WhiteBalanceSliders measured_sliders(float base, bool has_as_shot, float temperature, float tint) {
    const auto [low, high] = temperature_limits(has_as_shot);
    // With an as-shot base of -200, a shift of 12.34 gives -187.66, rounded to -187.7. The limits
    // are whole numbers, so rounding after the clamp can't leave the range.
    const float t = std::round(std::clamp(base + temperature, low, high) * 10) / 10;
    return {t, std::clamp(std::round(tint / 0.0002f), -100.0f, 100.0f)};
}

void choose_white_balance(Editor& editor, ui::MainWindowRoot& window, int row) {
    row = std::max(row, 0);
    auto& state = develop_state(window);
    const int presets_end = develop::kFirstPresetRow + static_cast<int>(develop::kWhiteBalancePresets.size());
    // These rows hold no choice: the edit and its changed flag stay as they are.
    if (row == develop::kSeparatorRow || row >= presets_end) {
        develop::push_white_balance_mode(editor, window);
        return;
    }
    const auto& camera = editor.as_shot_white_balance;
    if (row == develop::kAsShotRow) {
        editor.edit.white_balance = WhiteBalanceMode{Kind::AsShot, {}};
        // A missing or zero camera temperature puts the slider at 0 and avoids dividing by zero.
        set_sliders(window, {camera && camera->first != 0 ? static_cast<float>(-1'000'000.0 / camera->first) : 0.0f, 0});
    } else if (row == develop::kAutoRow) {
        editor.edit.white_balance = WhiteBalanceMode{Kind::Auto, {}};
        // The sliders follow when the measurement comes back, unless another choice came first.
        measure_white_of(editor, [edit = editor.edit](const irisel::RgbaImage8& image) { return crop_neutral(edit, image); },
                         [](Editor& e, ui::MainWindowRoot& w, std::optional<std::pair<float, float>> measured) {
                             // The measurement may return after the user chose another mode, whose
                             // sliders it must not overwrite.
                             if (e.edit.white_balance != WhiteBalanceMode{Kind::Auto, {}}) return;
                             auto& s = develop_state(w);
                             if (measured) {
                                 const auto sliders =
                                     measured_sliders(s.temperature_base(), s.has_as_shot(), measured->first, measured->second);
                                 e.auto_white_balance = std::pair{sliders.temperature, sliders.tint};
                             } else {
                                 show_status(w, QString::fromUtf8(kNothingToBalance));
                             }
                             // When this measurement found nothing, an earlier Auto result still
                             // held by the editor sets the sliders; without one they stay put.
                             if (e.auto_white_balance)
                                 set_sliders(w, {e.auto_white_balance->first, e.auto_white_balance->second});
                         });
    } else if (row == develop::kCustomRow) {
        editor.edit.white_balance = WhiteBalanceMode{Kind::Custom, {}};
    } else {
        // The index is valid only while every row below the first preset is handled by a branch
        // above.
        const auto& preset = develop::kWhiteBalancePresets[static_cast<std::size_t>(row - develop::kFirstPresetRow)];
        editor.edit.white_balance = WhiteBalanceMode::named(std::string(preset.name));
        // Without the camera's white balance only the preset's name is stored, and the sliders
        // don't move.
        if (camera)
            if (const auto sliders = preset_sliders(row, camera->second)) set_sliders(window, *sliders);
    }
    editor.edit_changed = true;
    state.set_white_balance_mode(row);
    state.set_white_balance_custom(row == develop::kCustomRow);
}

bool pick_white_balance(Editor& editor, ui::MainWindowRoot& window, float x, float y) {
    auto& globals = ui::globals::UiGlobals::of(window);
    globals.get<ui::globals::EditorState>().set_picked_color(QColor(0, 0, 0, 0));
    const auto point = viewport::photo_fraction(editor, x, y);
    if (!point) return false;
    // Disarmed once the click hits the photo, before the colour is judged, so a patch that proves
    // unusable needs the picker armed again.
    globals.get<ui::globals::AutoAdjustState>().set_picking(false);
    const auto fx = (*point)[0], fy = (*point)[1];
    // The sliders and the Custom choice follow when the measurement comes back.
    measure_white_of(
        editor,
        [fx, fy](const irisel::RgbaImage8& image) { return picked_patch(image, fx, fy); },
        [](Editor& e, ui::MainWindowRoot& w, std::optional<std::pair<float, float>> measured) {
            if (!measured) {
                show_status(w, QString::fromUtf8(kPickedBadPatch));
                return;
            }
            auto& state = develop_state(w);
            set_sliders(w, measured_sliders(state.temperature_base(), state.has_as_shot(), measured->first, measured->second));
            e.edit.white_balance = WhiteBalanceMode{Kind::Custom, {}};
            develop::push_white_balance_mode(e, w);
            e.edit_changed = true;
        });
    return true;
}

}  // namespace vantrel::editor::auto_

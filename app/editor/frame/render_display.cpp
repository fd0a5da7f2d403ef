#include "app/editor/frame/render_display.hpp"

#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/edits/current_edit.hpp"
#include "app/editor/frame/present.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/heal/push_heal.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/engine_masks.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "core/edit/crop/geometry.hpp"
#include "core/photo/export/photo_export.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace vantrel::editor::frame {
namespace {


double root_length(const ui::MainWindowRoot& window, const char* name) {
    bool ok = false;
    const double value = window.property(name).toDouble(&ok);
    return ok ? value : 0.0;
}

// The engine's crop hand-over: none for an untouched whole-photo crop.
std::optional<irisel::display::CropView> crop_view(const vantrel_core::edit::Crop& crop) {
    if (vantrel_core::edit::is_whole_photo(crop)) return std::nullopt;
    return irisel::display::CropView{crop.rect.x0, crop.rect.y0, crop.rect.x1 - crop.rect.x0, crop.rect.y1 - crop.rect.y0,
                                     crop_angle(crop)};
}

// 200 ms after the last size change the frame draws at full quality again.
void settle_refresh() {
    auto cell = current_editor();
    if (!cell) return;
    {
        auto editor = cell->borrow_mut();
        if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
        editor->deferred_refresh = false;
        editor->view_changed = true;
        editor->histogram_changed = true;
    }
    request_frame(cell);
}

void arm_settle_timer(Editor& editor) {
    editor.deferred_refresh = true;
    if (editor.deferred_refresh_timer) editor.deferred_refresh_timer->restart();
    else editor.deferred_refresh_timer = ui_timers().start(Millis{200}, false, settle_refresh);
}

// Brings the canvas and covered sizes up to date; refits or keeps the centre in place.
void update_canvas(Editor& editor, ui::MainWindowRoot& window, float factor) {
    const std::uint32_t covered_w = to_physical(root_length(window, "viewport_right_inset"), factor);
    const std::uint32_t covered_h = to_physical(root_length(window, "viewport_bottom_inset"), factor);
    const std::uint32_t canvas_w = to_physical(root_length(window, "viewport_width"), factor);
    const std::uint32_t canvas_h = to_physical(root_length(window, "viewport_height"), factor);
    auto& size = editor.viewport_size;
    if (covered_w != size[2] || covered_h != size[3]) {
        size[2] = covered_w, size[3] = covered_h;
        if (editor.fit) fit_view(editor);
        editor.view_changed = true;
    }
    if (canvas_w != size[0] || canvas_h != size[1]) {
        const std::uint32_t old_w = size[0], old_h = size[1];
        size[0] = canvas_w, size[1] = canvas_h;
        if (old_w != 0 && old_h != 0) arm_settle_timer(editor);
        if (old_w == 0 || old_h == 0 || editor.fit) {
            fit_view(editor);
        } else {
            editor.pan[0] += (static_cast<float>(old_w) - static_cast<float>(canvas_w)) * 0.5f * editor.zoom;
            editor.pan[1] += (static_cast<float>(old_h) - static_cast<float>(canvas_h)) * 0.5f * editor.zoom;
        }
        editor.view_changed = true;
        editor.histogram_changed = true;
    }
}

void hand_edit_to_engine(Editor& editor, ui::MainWindowRoot& window) {
    auto& open = *editor.open;
    const auto shown = current_edit(editor);
    if (editor.edit_changed) {
        editor.edit_changed = false;
        // The masks' paint comes from the editor's own canvas below.
        vantrel_core::photo::apply_look(open.photo, shown, *editor.looks);
        masks::sync_unless_painting(editor);
        auto crop = editor.edit.crop;
        if (crop.image[0] != static_cast<float>(open.width()) || crop.image[1] != static_cast<float>(open.height()))
            crop = crop.rescaled(open.width(), open.height());
        // The crop tool shows the whole turned photo, with its frame drawn over it.
        if (editor.tool == Tool::Crop) crop.rect = vantrel_core::edit::crop::rotated_bounds(crop);
        open.pipeline().set_view(crop_view(crop));
        editor.view_changed = true;
        editor.histogram_changed = true;
    }
    // The clipping warnings blink: drawn only in the "on" phase.
    open.pipeline().set_display_flag(editor.clipping_shown && editor.clipping_phase);
    const bool overlay_on = ui::globals::UiGlobals::of(window).get<ui::globals::MasksState>().mask_mode();
    if (masks::hand_masks_to_engine(editor, shown.masks, overlay_on)) editor.view_changed = true;
}

void update_preview(Editor& editor) {
    auto& pipeline = editor.open->pipeline();
    const std::uint32_t w = editor.viewport_size[0], h = editor.viewport_size[1];
    if (w != 0 && h != 0 && pipeline.preview_size() && editor.deferred_refresh) {
        // While the canvas is being resized the preview may stand in at up to half the pixels.
        pipeline.set_preview_allowance(2.0f);
    } else if (w != 0 && h != 0) {
        pipeline.set_preview_allowance(1.0f);
        const auto request = preview_request(w, h, editor.open->width(), editor.open->height());
        if (const auto current = pipeline.preview_size()) {
            const bool keep = request && request->first <= current->first &&
                              static_cast<float>(current->first) <= 1.25f * static_cast<float>(request->first);
            if (!keep) pipeline.set_preview_size(request);
        } else if (request) {
            pipeline.set_preview_size(request);
        }
    }
    if (pipeline.refresh_preview()) {
        editor.view_changed = true;
        editor.histogram_changed = true;
    }
}

void write_zoom_texts(Editor& editor, ui::globals::EditorState& state) {
    state.set_zoom_text(zoom_text(editor.zoom));
    state.set_fit(editor.fit);
    state.set_actual_pixels(std::abs(editor.zoom - 1) < 0.0001f);
}

void draw_histogram(Editor& editor, ui::MainWindowRoot& window, float factor) {
    const std::uint32_t w = to_physical(root_length(window, "histogram_width"), factor);
    const std::uint32_t h = to_physical(root_length(window, "histogram_height"), factor);
    if (!editor.settings.show_histogram || w == 0 || h == 0 || !editor.histogram_changed) return;
    editor.histogram_changed = false;
    auto& pipeline = editor.open->pipeline();
    // Drawn settled: frames come only when something changed, so no animation would finish.
    auto texture = pipeline.render_histogram(w, h, false);
    if (auto refused = show_texture(window, "histogram_image", pipeline.gpu(), std::move(texture)))
        base::log::error(kFrameTarget, "Histogram texture rejected by the UI: {}", refusal_text(*refused));
}

}  // namespace

std::uint32_t to_physical(double logical, float factor) {
    const double v = std::round(logical * factor);
    if (!(v > 0)) return 0;
    return static_cast<std::uint32_t>(std::min(v, 4'294'967'040.0));
}

QString zoom_text(float scale) {
    const float zoom = 100.0f / scale;
    return QString::fromStdString(zoom < 10 ? fmt::format("{:.1f}%", zoom) : fmt::format("{:.0f}%", zoom));
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> preview_request(std::uint32_t canvas_width,
                                                                        std::uint32_t canvas_height,
                                                                        std::uint32_t input_width,
                                                                        std::uint32_t input_height) {
    const float a = static_cast<float>(canvas_width) / static_cast<float>(std::max(1u, input_width));
    const float b = static_cast<float>(canvas_height) / static_cast<float>(std::max(1u, input_height));
    const float fit = std::isnan(b) ? a : std::min(a, b);
    if (!(fit <= 0.75f)) return std::nullopt;
    const float k = std::min(fit, 1.0f);
    const auto side = [k](std::uint32_t v) {
        return static_cast<std::uint32_t>(std::max(1.0f, std::round(static_cast<float>(v) * k)));
    };
    return std::pair{side(input_width), side(input_height)};
}

bool render_display(Editor& editor, ui::MainWindowRoot& window) {
    if (std::this_thread::get_id() != editor.ui_thread) return false;
    if (!window.property("editor_showing").toBool()) return false;
    const float factor = scale_factor(editor);
    window.set_narrow_window(static_cast<float>(window.width()) < 1050.0f);
    update_canvas(editor, window, factor);
    if (!editor.open) {
        editor.edit_changed = false;
        editor.view_changed = false;
        editor.histogram_changed = false;
        return false;
    }
    hand_edit_to_engine(editor, window);
    update_preview(editor);
    // The tools' marks follow the view: the crop frame and the spot rings sit on the photo.
    if (editor.view_changed && editor.tool == Tool::Crop) crop::push_crop(editor, window);
    if (editor.view_changed && editor.tool == Tool::Heal) heal::push_heal(editor, window);
    present(editor, window);
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    write_zoom_texts(editor, state);
    draw_histogram(editor, window, factor);
    return false;
}

}  // namespace vantrel::editor::frame

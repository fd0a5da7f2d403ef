#include "app/editor/frame/render_display.hpp"

#include "app/editor/edits/current_edit.hpp"
#include "app/editor/frame/drag.hpp"
#include "app/editor/frame/frame_rules.hpp"
#include "app/editor/frame/hue_strips.hpp"
#include "app/editor/frame/mask_hand_over.hpp"
#include "app/editor/frame/overlays.hpp"
#include "app/editor/frame/present.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/engine_masks.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/library/thumbnails/pipeline.hpp"
#include "app/library/thumbnails/render_config.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "records/edit/crop/geometry.hpp"
#include "records/edit/geometry.hpp"
#include "core/photo/export/photo_export.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace vantrel::editor::frame {
namespace {

using namespace std::chrono_literals;

double root_length(const ui::MainWindowRoot& window, const char* name) {
    bool ok = false;
    const double value = window.property(name).toDouble(&ok);
    return ok ? value : 0.0;
}

irisel::OutputSpace output_space(settings::OutputSpace space) {
    return space == settings::OutputSpace::DisplayP3 ? irisel::OutputSpace::display_p3 : irisel::OutputSpace::srgb;
}

// Thumbnails follow the settings they are rendered with; the store compares before it
// invalidates anything.
void push_render_config(Editor& editor) {
    if (!editor.thumbnail_pipeline) return;
    const std::uint64_t luts = editor.looks ? editor.looks->luts->generation() : 0;
    editor.thumbnail_pipeline->thumbnails()->set_render_config(
        library::thumbnails::render_config_from(editor.settings, luts));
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
    const auto before = size;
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
    }
    // The placeholder follows the layout until the photo itself is drawn.
    if (size != before) replace_placeholder(editor, window);
}

void update_histogram_size(Editor& editor, ui::MainWindowRoot& window, float factor) {
    const std::array<std::uint32_t, 2> size{to_physical(root_length(window, "histogram_width"), factor),
                                            to_physical(root_length(window, "histogram_height"), factor)};
    if (size == editor.histogram_size) return;
    editor.histogram_size = size;
    editor.histogram_changed = true;
}

// The edit, the display spaces and the crop go to the engine, each only when it changed.
void hand_edit_to_engine(Editor& editor) {
    auto& open = *editor.open;
    auto& pipeline = open.pipeline();
    if (editor.edit_changed) {
        editor.edit_changed = false;
        // The masks' paint comes from the editor's own canvas (hand_masks_to_engine).
        vantrel_core::photo::apply_look(open.photo, current_edit(editor), *editor.looks);
        masks::sync_unless_painting(editor);
    }
    const irisel::OutputSpace gamut = output_space(editor.settings.export_options.space);
    const irisel::OutputSpace display = output_space(editor.settings.display_space);
    if (pipeline.display_output().gamut != gamut || pipeline.display_output().display != display) {
        pipeline.set_display_mode(gamut, display);
        editor.view_changed = true;
        editor.histogram_changed = true;
    }
    auto crop = editor.edit.crop;
    if (crop.image[0] != static_cast<float>(open.width()) || crop.image[1] != static_cast<float>(open.height()))
        crop = crop.rescaled(open.width(), open.height());
    // The crop tool shows the whole turned photo, with its frame drawn over it.
    if (editor.tool == Tool::Crop) crop.rect = vantrel_core::edit::crop::rotated_bounds(crop);
    const auto view = crop_view(crop);
    if (open.crop_key != view) {
        open.crop_key = view;
        pipeline.set_view(view);
        editor.view_changed = true;
        editor.histogram_changed = true;
    }
    // The clipping warnings blink: drawn only in the "on" phase.
    pipeline.set_display_flag(editor.clipping_shown && editor.clipping_phase);
    if (hand_masks_to_engine(editor, pipeline)) editor.view_changed = true;
}

void update_preview(Editor& editor, bool dragging) {
    auto& pipeline = editor.open->pipeline();
    const std::uint32_t w = editor.viewport_size[0], h = editor.viewport_size[1];
    if (w != 0 && h != 0 && pipeline.preview_size() && (editor.deferred_refresh || dragging)) {
        // While the canvas is being resized or values are dragged the preview stays and may
        // stand in at up to half the pixels.
        pipeline.set_preview_allowance(2.0f);
    } else if (w != 0 && h != 0) {
        pipeline.set_preview_allowance(1.0f);
        // At the size the photo is shown: the canvas's covered strips and margins show none of it.
        const auto fit = viewport_transform(editor);
        const auto request = fit && fit->scale > 0
                                 ? preview_at_fit(1.0f / fit->scale, editor.open->width(), editor.open->height())
                                 : preview_request(w, h, editor.open->width(), editor.open->height());
        if (const auto change = preview_change(pipeline.preview_size(), request)) pipeline.set_preview_size(*change);
    }
    if (pipeline.refresh_preview()) {
        editor.view_changed = true;
        editor.histogram_changed = true;
        editor.preview_changed = true;
    }
}

// The chain the photo is drawn from now: the preview chain while the pipeline draws from it.
irisel::pipeline::Pipeline& drawing_chain(irisel::pipeline::Pipeline& pipeline) {
    irisel::pipeline::Pipeline* chain = &pipeline;
    while (chain->display_path() != irisel::pipeline::Pipeline::DisplayPath::full && chain->preview_size())
        chain = &chain->preview_chain();
    return *chain;
}

void draw_navigator(Editor& editor, ui::MainWindowRoot& window, const std::optional<ViewTransform>& fit,
                    const Bounds& bounds, float factor) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    const auto size = navigator_size(bounds);
    const bool visible = size && navigator_shown(editor.tool == Tool::Crop, fit, editor.zoom);
    state.set_navigator_visible(visible);
    if (!visible) return;
    state.set_navigator_width(size->width);
    state.set_navigator_height(size->height);
    const auto [pw, ph] = navigator_pixels(*size, factor);

    auto& pipeline = editor.open->pipeline();
    const bool from_preview =
        pipeline.preview_size() && pipeline.display_path() != irisel::pipeline::Pipeline::DisplayPath::full;
    auto& chain = drawing_chain(pipeline);
    const float angle = crop_angle(editor.edit.crop);
    const NavigatorKeyFields key{editor.load_generation,
                                 chain.input_revision() | (from_preview ? (1ull << 63) : 0),
                                 chain.output_generation(),
                                 pw,
                                 ph,
                                 {bounds.min_x, bounds.min_y, bounds.max_x, bounds.max_y},
                                 angle,
                                 static_cast<std::uint8_t>(editor.settings.export_options.space),
                                 static_cast<std::uint8_t>(editor.settings.display_space)};
    if (editor.navigator_key != key) {
        editor.navigator_key = key;
        const float bw = bounds.max_x - bounds.min_x;
        auto texture = pipeline.render_to_viewport(pw, ph, {bounds.min_x, bounds.min_y, bw / static_cast<float>(pw), angle});
        if (auto refused = show_texture(window, "navigator_image", pipeline.gpu(), std::move(texture)))
            base::log::error(kFrameTarget, "Navigator texture rejected by the UI: {}", refusal_text(*refused));
    }
    const auto rect = navigator_rect(current_view(editor), bounds, static_cast<float>(editor.viewport_size[0]),
                                     static_cast<float>(editor.viewport_size[1]), *size);
    state.set_navigator_view_x(rect.x);
    state.set_navigator_view_y(rect.y);
    state.set_navigator_view_width(rect.width);
    state.set_navigator_view_height(rect.height);
}

void write_zoom_texts(Editor& editor, ui::globals::EditorState& state) {
    state.set_zoom_text(zoom_text(editor.zoom));
    state.set_fit(editor.fit);
    state.set_actual_pixels(shows_actual_pixels(editor.zoom));
}

// While a drag is under way the histograms are counted and drawn at most every 100 ms: on a
// software device they cost about a third of the frame's GPU work. True when a count waits for
// a later frame.
bool draw_histogram(Editor& editor, ui::MainWindowRoot& window, bool dragging) {
    const auto [w, h] = editor.histogram_size;
    if (!editor.settings.show_histogram || w == 0 || h == 0 || !editor.histogram_changed) return false;
    const auto now = std::chrono::steady_clock::now();
    if (dragging && now - editor.drag_histogram_at < 100ms) return true;
    editor.drag_histogram_at = dragging ? now : std::chrono::steady_clock::time_point{};
    editor.histogram_changed = false;
    auto& pipeline = editor.open->pipeline();
    auto texture = pipeline.render_histogram(w, h, true);
    if (auto refused = show_texture(window, "histogram_image", pipeline.gpu(), std::move(texture)))
        base::log::error(kFrameTarget, "Histogram texture rejected by the UI: {}", refusal_text(*refused));
    return false;
}

// The histogram eases towards new counts for a while after they changed: the one thing that
// asks for frames by itself.
bool histogram_animating(Editor& editor) {
    const auto* histogram = drawing_chain(editor.open->pipeline()).histogram();
    if (!histogram || histogram->animation_deadline() <= irisel::display::Histogram::Clock::now()) return false;
    editor.histogram_changed = true;
    return true;
}

}  // namespace

bool render_chain_ahead(Editor& editor, ui::MainWindowRoot& window) {
    if (std::this_thread::get_id() != editor.ui_thread || !editor.open || !editor.gpu) return false;
    if (!window.property("editor_showing").toBool()) return false;
    // The preview size follows the canvas.
    update_canvas(editor, window, scale_factor(editor));
    {
        irisel::gpu::SlicedSubmissions slices(editor.gpu->device);
        hand_edit_to_engine(editor);
        update_preview(editor, false);
    }
    return editor.gpu->device.has_sliced_work();
}

QString zoom_text(float scale) { return QString::fromStdString(zoom_label(scale)); }

bool render_display(Editor& editor, ui::MainWindowRoot& window) {
    if (std::this_thread::get_id() != editor.ui_thread) return false;
    push_render_config(editor);
    if (!window.property("editor_showing").toBool()) return false;
    if ((editor.edit_changed || editor.view_changed || editor.histogram_changed) && editor.thumbnail_pipeline)
        editor.thumbnail_pipeline->thumbnails()->pause_for(250ms);
    const float factor = scale_factor(editor);
    // Qt reports the window's size in logical pixels.
    window.set_narrow_window(compact_layout(window.width() * static_cast<double>(factor), factor));
    update_canvas(editor, window, factor);
    update_histogram_size(editor, window, factor);
    if (!editor.open) {
        editor.edit_changed = false;
        editor.view_changed = false;
        editor.histogram_changed = false;
        return false;
    }
    const auto fit = viewport_transform(editor);
    const Bounds bounds = photo_bounds(editor);
    hand_edit_to_engine(editor);
    push_hue_strips(editor, window);
    const bool dragging = drag_under_way(editor, window);
    auto& pipeline = editor.open->pipeline();
    // A drag's histograms count coarsely; the frame after it counts them in full again.
    if (pipeline.coarse_histogram() != dragging) {
        pipeline.set_coarse_histogram(dragging);
        editor.histogram_changed = true;
    }
    update_preview(editor, dragging);
    push_overlays(editor, window, overlay_frame(editor));
    present(editor, window);
    draw_navigator(editor, window, fit, bounds, factor);
    write_zoom_texts(editor, ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>());
    const bool histogram_waits = draw_histogram(editor, window, dragging);
    return histogram_animating(editor) || histogram_waits;
}

}  // namespace vantrel::editor::frame

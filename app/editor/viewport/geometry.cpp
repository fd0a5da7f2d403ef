/*
 * Ties the view arithmetic to the editor: it gathers bounds, canvas and scale factor from Editor,
 * and set_view stores the result in pan, zoom and rotation. The fit flag marks a fitted view;
 * fit_view and a snapping zoom_to set it, and clamp_pan clears it. zoom_to and clamp_pan raise
 * view_changed when the view or that flag changes, while fit_view leaves this to its caller. The
 * placeholder functions use the same canvas and margin, with the placement kept in
 * viewport_geometry when there is one.
 */
#include "app/editor/viewport/geometry.hpp"

#include "app/editor/frame/present.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <algorithm>
#include <thread>

namespace vantrel::editor {
namespace {

bool crop_tool_open(const Editor& editor) { return editor.tool == Tool::Crop; }

// Writes only the view itself; callers must bring fit and view_changed in line with it.
void set_view(Editor& editor, const ViewTransform& view) {
    editor.pan = {view.origin_x, view.origin_y};
    editor.zoom = view.scale;
    editor.rotation = view.angle;
}

}  // namespace

float scale_factor(const Editor& editor) {
    // The window is asked for its ratio on the UI thread only. Elsewhere, or without a window, the
    // factor is 1 and logical and physical pixels count as equal.
    if (std::this_thread::get_id() != editor.ui_thread || !editor.window) return 1.0f;
    return static_cast<float>(editor.window->devicePixelRatio());
}

float crop_angle(const vantrel_core::edit::Crop& crop) { return view::photo_angle(crop.quarter, crop.straighten); }

Bounds photo_bounds(const Editor& editor) {
    const auto& crop = editor.edit.crop;
    // With the crop tool closed the crop rectangle is the whole visible photo, so fits and pan
    // limits go by it; with the tool open they go by the full turned photo.
    if (!crop_tool_open(editor)) return {crop.rect.x0, crop.rect.y0, crop.rect.x1, crop.rect.y1};
    return view::turned_bounds(crop.image[0], crop.image[1], crop_angle(crop));
}

CanvasArea canvas_area(const Editor& editor) {
    const auto& size = editor.viewport_size;
    // viewport_size holds width, height, the strip covered at the right and the one covered at the
    // bottom, in the order of CanvasArea's fields.
    return {static_cast<float>(size[0]), static_cast<float>(size[1]), static_cast<float>(size[2]),
            static_cast<float>(size[3])};
}

std::optional<ViewTransform> viewport_transform(const Editor& editor) {
    if (!editor.open) return std::nullopt;
    return view::fit_view(photo_bounds(editor), canvas_area(editor),
                          view::margin_pixels(crop_tool_open(editor), scale_factor(editor)), crop_angle(editor.edit.crop));
}

bool fit_view(Editor& editor) {
    // Without an open photo there is nothing to fit, and the view and the flag stay as they were.
    const auto fitted = viewport_transform(editor);
    if (!fitted) return false;
    set_view(editor, *fitted);
    editor.fit = true;
    return true;
}

ViewTransform current_view(const Editor& editor) {
    return {editor.pan[0], editor.pan[1], editor.zoom, editor.rotation};
}

view::OverlayFrame overlay_frame(const Editor& editor) {
    // A size of 1 × 1 stands in when no photo is open, which keeps divisions by the frame's width
    // and height defined.
    const float w = editor.open ? static_cast<float>(editor.open->width()) : 1.0f;
    const float h = editor.open ? static_cast<float>(editor.open->height()) : 1.0f;
    return {current_view(editor), scale_factor(editor), w, h, crop_angle(editor.edit.crop)};
}

void zoom_to(Editor& editor, float scale, float x, float y) {
    const auto fitted = viewport_transform(editor);
    if (!fitted) return;
    // The fitted scale is the limit for zooming out. With a fit of 4, a request for 10 becomes 4
    // and then snaps to the fit below.
    const float clamped = view::clamped_scale(fitted->scale, scale);
    const ViewTransform old = current_view(editor);
    if (view::snaps_to_fit(fitted->scale, clamped)) {
        const bool was_fit = editor.fit;
        // A snap takes the fitted origin too, so the anchor point (x, y) no longer counts.
        set_view(editor, *fitted);
        editor.fit = true;
        if (!(view::same_view(old, *fitted) && was_fit)) editor.view_changed = true;
        return;
    }
    clamp_pan(editor, view::zoomed_about(old, clamped, x, y));
}

void clamp_pan(Editor& editor, const ViewTransform& proposed) {
    if (!editor.open) return;
    const auto [x, y] = view::clamped_origin(photo_bounds(editor), static_cast<float>(editor.viewport_size[0]),
                                             static_cast<float>(editor.viewport_size[1]), proposed.scale,
                                             proposed.origin_x, proposed.origin_y);
    // The angle comes from the crop and not from the proposal, so a caller may pass an outdated
    // rotation.
    const ViewTransform next{x, y, proposed.scale, crop_angle(editor.edit.crop)};
    // Has to be worked out before the view and the flag are overwritten. Leaving a fit counts as a
    // change even when the numbers stay equal.
    const bool unchanged = view::same_view(current_view(editor), next) && !editor.fit;
    set_view(editor, next);
    editor.fit = false;
    if (!unchanged) editor.view_changed = true;
}

void carry_view(Editor& editor, const KeepView& kept) {
    if (!editor.open) return;
    const auto [x, y] = view::carried_origin({kept.centre_x, kept.centre_y, kept.width, kept.height, kept.zoom},
                                             editor.open->width(), editor.open->height(), photo_bounds(editor),
                                             canvas_area(editor));
    // The kept zoom is used without the limits zoom_to applies. Going through clamp_pan also
    // clears fit, so the carried view isn't taken for a fitted one.
    clamp_pan(editor, {x, y, kept.zoom, editor.rotation});
}

Placement place_picture(const Editor& editor, std::uint32_t width, std::uint32_t height, float factor) {
    std::optional<OpeningPlacement> opening;
    if (const auto& kept = editor.viewport_geometry)
        opening = OpeningPlacement{kept->centre_x, kept->centre_y, kept->width, kept->height, kept->zoom};
    // With no kept placement, opening is empty and the picture is fitted with the margin.
    return view::place_picture(width, height, opening, canvas_area(editor),
                               view::margin_pixels(crop_tool_open(editor), factor), factor);
}

void push_viewport_geometry(Editor& editor, ui::MainWindowRoot& window, const QImage& image) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    // A null image has size 0 and is placed as 1 × 1. The placeholder's position is set even then;
    // only the texture upload below needs a GPU and a real image.
    const auto place = place_picture(editor, static_cast<std::uint32_t>(std::max(image.width(), 1)),
                                     static_cast<std::uint32_t>(std::max(image.height(), 1)), scale_factor(editor));
    state.set_placeholder_x(place.x);
    state.set_placeholder_y(place.y);
    state.set_placeholder_width(place.width);
    state.set_placeholder_height(place.height);
    if (editor.gpu && !image.isNull())
        frame::show_texture(window, "placeholder_image", *editor.gpu, frame::upload_image(*editor.gpu, image));
}

void replace_placeholder(Editor& editor, ui::MainWindowRoot& window) {
    // Works from the size of the image already shown, so the placeholder can be placed again after
    // the canvas changes without another upload. With no size to go by, the old position stays.
    const auto size = frame::image_size(window, "placeholder_image");
    if (!size) return;
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    const auto place = place_picture(editor, size->first, size->second, scale_factor(editor));
    state.set_placeholder_x(place.x);
    state.set_placeholder_y(place.y);
    state.set_placeholder_width(place.width);
    state.set_placeholder_height(place.height);
}

}  // namespace vantrel::editor

#pragma once
// Where the open photo lies on the canvas: the fitted view, zooming about a point, clamped
// pans, and placing a picture (the placeholder) where the photo will appear.
#include "app/editor/editor.hpp"
#include "app/editor/view/overlay_paths.hpp"
#include "app/editor/view/view_geometry.hpp"

#include <QImage>

#include <optional>

namespace vantrel::editor {

// Physical pixels per logical pixel of the main window; 1 off the UI thread or without a window.
float scale_factor(const Editor& editor);
// The photo's bounds: the crop rectangle, or with the crop tool open the whole turned photo.
Bounds photo_bounds(const Editor& editor);
// The angle the crop turns the photo by, in radians.
float crop_angle(const vantrel_core::edit::Crop& crop);
// The fitted view for the canvas; none without an open photo.
std::optional<ViewTransform> viewport_transform(const Editor& editor);
// Puts the fitted view in place and sets `fit`; false without an open photo.
bool fit_view(Editor& editor);
// Zooms to `scale` (photo pixels per canvas pixel) about the canvas point (x, y).
void zoom_to(Editor& editor, float scale, float x, float y);
// Takes the proposed view with its origin clamped (its angle is ignored).
void clamp_pan(Editor& editor, const ViewTransform& proposed);
// Shows the open photo at the view kept from the last one: its zoom, its centre on the same
// fraction of this photo, and the photo filling the view wherever it can.
void carry_view(Editor& editor, const KeepView& kept);
ViewTransform current_view(const Editor& editor);
// The view, scale factor, photo size and angle the canvas overlays are drawn with.
view::OverlayFrame overlay_frame(const Editor& editor);

// The canvas and its covered strips as the last frame found them, in physical pixels.
CanvasArea canvas_area(const Editor& editor);
// Where a picture of the given pixel size is shown, in logical pixels of the canvas.
Placement place_picture(const Editor& editor, std::uint32_t width, std::uint32_t height, float factor);
// Shows the image as the placeholder at the photo's place.
void push_viewport_geometry(Editor& editor, ui::MainWindowRoot& window, const QImage& image);
// Places the placeholder picture shown now (if any) again, after the canvas changed.
void replace_placeholder(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor

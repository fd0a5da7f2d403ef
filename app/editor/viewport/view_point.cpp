/*
 * Turns a canvas point into view space by pan, scale and scale factor, then rotates it about the
 * photo's centre to undo the turn; the fraction form adds a bounds test to the pixel form.
 */
#include "app/editor/viewport/view_point.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/viewport/geometry.hpp"

#include <cmath>

namespace vantrel::editor::viewport {

std::optional<std::array<float, 2>> photo_pixel(const Editor& editor, float x, float y) {
    if (!editor.open) return std::nullopt;
    const float w = static_cast<float>(editor.open->width()), h = static_cast<float>(editor.open->height());
    const ViewTransform view = current_view(editor);
    const float f = scale_factor(editor);
    // View space is the photo turned about its centre; turn the point back.
    const float vx = view.origin_x + x * f * view.scale, vy = view.origin_y + y * f * view.scale;
    const float cx = w / 2, cy = h / 2, c = std::cos(view.angle), s = std::sin(view.angle);
    const float dx = vx - cx, dy = vy - cy;
    // For a 400 x 200 photo at a quarter turn (c = 0, s = 1), view point (200, 150) has dx = 0 and
    // dy = 50 and gives pixel (250, 100).
    return std::array<float, 2>{cx + dx * c + dy * s, cy - dx * s + dy * c};
}

std::optional<std::array<float, 2>> photo_fraction(const Editor& editor, float x, float y) {
    const auto pixel = photo_pixel(editor, x, y);
    if (!pixel) return std::nullopt;
    const float w = static_cast<float>(editor.open->width()), h = static_cast<float>(editor.open->height());
    if (!(w > 0 && h > 0)) return std::nullopt;
    const float fx = (*pixel)[0] / w, fy = (*pixel)[1] / h;
    // The negated test also turns away NaN; the edges 0 and 1 count as inside.
    if (!(fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1)) return std::nullopt;
    return std::array<float, 2>{fx, fy};
}

}  // namespace vantrel::editor::viewport

/*
 * Turns pointer phases on the selected mask into brush strokes or shape edits. on_pointer maps the
 * point to photo pixels and hands it to press, which chooses a gesture and stores it in the mask
 * session, or to move, which extends that gesture. A stroke is normally drawn on its canvas slot
 * at once, but enters the edit through commit_stroke, on release or at the next press. Shape drags
 * change the edit's mask directly.
 */
#include "app/editor/masks/gestures.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/paint_slots.hpp"
#include "app/editor/viewport/view_point.hpp"
#include "engine/shaders/brush_dab.hpp"
#include "engine/shaders/mask_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::image_develop::masks::gestures {
namespace {

using vantrel_core::edit::Mask;
using vantrel_core::edit::MaskKind;
using vantrel_core::edit::MaskShape;
using vantrel_core::edit::Stroke;

using irisel::shaders::BrushDab;
using Point = irisel::shaders::stroke::Point;

// Maps 0 to 65535 onto 0 to 1: 65535 gives 1 and 13107 gives 0.2.
Point unquantised(const Stroke::Point& q) { return {q[0] / 65535.0f, q[1] / 65535.0f}; }

BrushDab brush_of(const Stroke& stroke) { return {{0, 0}, stroke.radius, stroke.hardness, stroke.flow, stroke.erase}; }

struct Photo {
    std::uint32_t width = 1, height = 1;
    const irisel::GpuContext* gpu = nullptr;
};

void paint(MaskEditor& session, const Photo& photo, std::uint32_t slot, const Stroke& stroke,
           const std::optional<Point>& from, const Point& to) {
    const auto dabs = irisel::shaders::stroke::segment_dabs(brush_of(stroke), from, to, photo.width, photo.height);
    session.paint_slots.canvas->paint_dabs(*photo.gpu, slot, dabs);
    // The revision goes to the engine along with the canvas, so it has to rise whenever the paint
    // changes.
    ++session.paint_slots.revision;
}

void press(editor::Editor& editor, const Photo& photo, Mask& mask, const Brush& brush, std::array<float, 2> pixel,
           float x, float y) {
    auto& session = editor.masks;
    // A press can come while an earlier stroke is still unfinished; committing that one first
    // keeps the new gesture from overwriting its points.
    if (commit_stroke(editor.edit.masks, session)) editor.edit_changed = true;
    if (mask.kind != MaskKind::Brush && session.refine == kRefineOff) {
        session.gesture = ShapeDrag{pixel, {x, y}, false};
        return;
    }
    // While a replay holds the canvas the stroke is only recorded; the sync after it draws it.
    const bool replaying = session.paint_slots.replay != nullptr;
    const auto bound = replaying ? std::nullopt
                                 : paint_slots::slot_for(session.paint_slots, *photo.gpu, photo.width, photo.height, mask.id);
    if (!bound && !replaying) return;
    Stroke stroke;
    // Brush settings become stroke units: size 50 gives radius 0.05, and hardness 80 gives 0.8.
    stroke.radius = brush.size * 0.001f;
    stroke.hardness = brush.hardness / 100.0f;
    stroke.flow = brush.flow / 100.0f;
    stroke.erase = mask.kind == MaskKind::Brush ? brush.erase : session.refine == kRefineSubtract;
    const Stroke::Point q{quantise(pixel[0] / static_cast<float>(photo.width)),
                          quantise(pixel[1] / static_cast<float>(photo.height))};
    stroke.points = {q};
    if (replaying) {
        session.gesture = Painting{std::move(stroke), true};
        return;
    }
    bound->first->begin_stroke(*photo.gpu, bound->second, stroke.erase);
    // Draws from the rounded point that the stroke stores, so a redraw from the stored points
    // starts at the same place.
    paint(session, photo, bound->second, stroke, std::nullopt, unquantised(q));
    session.gesture = Painting{std::move(stroke)};
}

void move(editor::Editor& editor, const Photo& photo, Mask& mask, std::array<float, 2> pixel, float x, float y) {
    auto& session = editor.masks;
    const float w = static_cast<float>(photo.width), h = static_cast<float>(photo.height);
    if (auto* painting = std::get_if<Painting>(&session.gesture)) {
        auto& points = painting->stroke.points;
        const Stroke::Point q{quantise(pixel[0] / w), quantise(pixel[1] / h)};
        // The choice made at the press holds for the whole stroke: points are recorded and not
        // drawn here, even if the replay has ended since.
        if (painting->unpainted) {
            if (!points.empty() && q != points.back()) points.push_back(q);
            return;
        }
        const auto bound = paint_slots::slot_for(session.paint_slots, *photo.gpu, photo.width, photo.height, mask.id);
        if (!bound) return;
        // A point that rounds to the same position as the last one adds nothing and is skipped.
        if (points.empty() || q == points.back()) return;
        // Read before push_back, after which back() is the new point.
        const Point from = unquantised(points.back());
        points.push_back(q);
        paint(session, photo, bound->second, painting->stroke, from, unquantised(q));
    } else if (auto* drag = std::get_if<ShapeDrag>(&session.gesture)) {
        // The dead zone is in pointer units, not photo pixels: from a press at (100, 100), a move
        // to (102, 102) is about 2.8 away and ignored, while (103, 103) is about 4.2 away and
        // starts the drag. Once started, shorter distances count too.
        if (!drag->dragging && std::hypot(x - drag->press[0], y - drag->press[1]) < 4.0f) return;
        drag->dragging = true;
        const vantrel_core::edit::Pair anchor{drag->anchor[0] / w, drag->anchor[1] / h};
        if (auto* linear = std::get_if<MaskShape::Linear>(&mask.shape.value)) {
            linear->start = anchor;
            linear->end = {pixel[0] / w, pixel[1] / h};
        } else if (auto* radial = std::get_if<MaskShape::Radial>(&mask.shape.value)) {
            // A fraction of the long side: in a 6000 by 4000 photo, 600 pixels give 0.1. The floor
            // of 0.002 below is 12 pixels there and keeps the radius from reaching zero.
            const float r = std::hypot(pixel[0] - drag->anchor[0], pixel[1] - drag->anchor[1]) / std::max(w, h);
            radial->center = anchor;
            radial->radius = {std::max(r, 0.002f), std::max(r, 0.002f)};
            radial->rotation = 0;
        } else {
            return;
        }
        editor.edit_changed = true;
    }
}

}  // namespace

void on_pointer(editor::Editor& editor, float x, std::uint8_t phase, float y, const Brush& brush) {
    if (!editor.open || !editor.gpu) return;
    auto& session = editor.masks;
    Mask* mask = selected_mask(editor.edit.masks, session);
    if (!mask) return;
    // Handled before the point is mapped, so that a release off the photo still commits the
    // stroke.
    if (phase == kRelease) {
        if (commit_stroke(editor.edit.masks, session)) editor.edit_changed = true;
        return;
    }
    const auto pixel = editor::viewport::photo_pixel(editor, x, y);
    if (!pixel) return;
    // Sizes of at least 1 keep the divisions in press and move defined.
    const Photo photo{std::max(editor.open->width(), 1u), std::max(editor.open->height(), 1u), editor.gpu.get()};
    if (phase == kPress)
        press(editor, photo, *mask, brush, *pixel, x, y);
    else if (phase == kMove)
        move(editor, photo, *mask, *pixel, x, y);
}

}  // namespace vantrel::image_develop::masks::gestures

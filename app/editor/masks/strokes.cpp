/*
 * Turns the stroke of a finished gesture into a stored operation of the selected mask. For a
 * stroke already on the canvas, commit_stroke shares one operation object between the mask's list,
 * the slot's list and last_stroke, so the next sync finds both lists equal and an undo can
 * recognise the stroke by its pointer.
 */
#include "app/editor/masks/strokes.hpp"

#include "app/editor/masks/paint_slots.hpp"
#include "engine/shaders/mask_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::image_develop::masks {

using vantrel_core::edit::Mask;
using vantrel_core::edit::PaintOp;

std::uint16_t quantise(float fraction) {
    const float clamped = fraction > 0 ? std::min(fraction, 1.0f) : 0.0f;
    return static_cast<std::uint16_t>(std::lround(clamped * 65535.0f));
}

// The pointer leads into the vector, so it holds only until the list is changed.
Mask* selected_mask(std::vector<Mask>& masks, const MaskEditor& session) {
    if (!session.selected) return nullptr;
    const auto it = std::find_if(masks.begin(), masks.end(), [&](const Mask& m) { return m.id == *session.selected; });
    return it == masks.end() ? nullptr : &*it;
}

bool commit_stroke(std::vector<Mask>& masks, MaskEditor& session) {
    // Taken out first, so the session is idle again on every return below.
    auto gesture = std::exchange(session.gesture, GestureIdle{});
    auto* painting = std::get_if<Painting>(&gesture);
    if (!painting) return false;
    if (session.paint_slots.canvas && !painting->unpainted) session.paint_slots.canvas->end_stroke();
    Mask* mask = selected_mask(masks, session);
    if (!mask) return false;
    // Not on the canvas yet: only the mask's list gets the stroke, and the next sync sees the
    // difference and draws it.
    if (painting->unpainted) {
        mask->paint.push_back(std::make_shared<const PaintOp>(PaintOp{std::move(painting->stroke)}));
        return true;
    }
    const auto slot = paint_slots::slot_of(session.paint_slots, mask->id);
    if (!slot) return false;
    auto op = std::make_shared<const PaintOp>(PaintOp{std::move(painting->stroke)});
    mask->paint.push_back(op);
    session.paint_slots.entries[*slot]->ops.push_back(op);
    session.paint_slots.last_stroke = std::pair{*slot, std::move(op)};
    return true;
}

}  // namespace vantrel::image_develop::masks

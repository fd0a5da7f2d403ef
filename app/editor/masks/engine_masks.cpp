/*
 * Turns the session's masks into what the engine draws in a frame. hand_masks_to_engine sends the
 * adjustment layers first, then asks selection for the overlay's parameters, which carry the
 * shared paint canvas and its revision. Its result comes from the overlay's update, so false also
 * covers having no open photo, no GPU or no overlay of the expected type.
 */
#include "app/editor/masks/engine_masks.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/masks/paint_slots.hpp"

#include <algorithm>

namespace vantrel::editor::masks {

using irisel::shaders::SelectionOverlay;
namespace paint_slots = image_develop::masks::paint_slots;

irisel::shaders::SelectionParameters selection(const Editor& editor, const std::vector<vantrel_core::edit::Mask>& shown,
                                               bool overlay_on) {
    const auto& session = editor.masks;
    irisel::shaders::SelectionParameters parameters;
    // Set before the early returns, so the canvas is passed on even with no layer to show.
    parameters.canvas = session.paint_slots.canvas;
    parameters.canvas_revision = session.paint_slots.revision;
    parameters.outline = false;
    if (!overlay_on || !session.selected) return parameters;
    // Searched in the rendered masks, not in the edit, so a mask that is not in this frame gets no
    // layer.
    const auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& m) { return m.id == *session.selected; });
    if (it == shown.end()) return parameters;
    irisel::shaders::MaskLayer layer;
    layer.visible = it->visible;
    layer.shape = it->shape;
    layer.paint_slot = paint_slots::slot_of(session.paint_slots, it->id);
    layer.invert = it->invert;
    layer.opacity = it->opacity;
    layer.adjust = it->adjust;
    parameters.layer = std::move(layer);
    parameters.outline = it->kind != vantrel_core::edit::MaskKind::Brush && session.refine == image_develop::masks::kRefineOff;
    return parameters;
}

void sync_unless_painting(Editor& editor) {
    if (!std::holds_alternative<image_develop::masks::Painting>(editor.masks.gesture)) sync_slots(editor);
}

bool hand_masks_to_engine(Editor& editor, const std::vector<vantrel_core::edit::Mask>& shown, bool overlay_on) {
    if (!editor.open || !editor.gpu) return false;
    auto& pipeline = editor.open->pipeline();
    pipeline.set_parameters(paint_slots::mask_parameters(editor.masks.paint_slots, shown));
    auto selected = selection(editor, shown, overlay_on);
    // Once made, the overlay is also updated with no layer, which tells it that no mask is to be
    // shown.
    if (!pipeline.overlay()) {
        // Made when first needed: building its shader costs the first frame of every photo.
        if (!selected.layer) return false;
        pipeline.set_overlay(std::make_unique<SelectionOverlay>(*editor.gpu));
    }
    // The exact type test is what makes the static_cast below valid; another kind of overlay is
    // left as it is.
    if (pipeline.overlay()->type() != typeid(SelectionOverlay)) return false;
    auto* overlay = static_cast<SelectionOverlay*>(pipeline.overlay());
    return overlay->update(*editor.gpu, std::move(selected));
}

}  // namespace vantrel::editor::masks

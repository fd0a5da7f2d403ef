/*
 * Looks up the mask that a list row or the selection names and edits it in the open edit. Commands
 * that touch paint or the selection first commit the stroke under way, while the old selection
 * still stands, and then read or change the masks. edit_changed is raised when the edit itself
 * changed, not for a mere change of selection. Duplicating and removing strokes end in a full
 * reconcile, clearing paint in sync_slots alone; the switches and the reordering call neither.
 */
#include "app/editor/masks/layer_commands.hpp"

#include "app/editor/masks/gestures.hpp"
#include "app/editor/masks/mask_actions.hpp"

#include <algorithm>

namespace vantrel::image_develop::masks::layers {

using editor::masks::position_of_row;
using editor::masks::selected_position;
using vantrel_core::edit::Mask;
using vantrel_core::edit::MaskKind;

void toggle_first_switch(editor::Editor& editor, int row) {
    if (const auto at = position_of_row(editor.edit.masks, row)) {
        editor.edit.masks[*at].visible = !editor.edit.masks[*at].visible;
        editor.edit_changed = true;
    }
}

void toggle_second_switch(editor::Editor& editor, int row) {
    if (const auto at = position_of_row(editor.edit.masks, row)) {
        editor.edit.masks[*at].invert = !editor.edit.masks[*at].invert;
        editor.edit_changed = true;
    }
}

void duplicate_layer(editor::Editor& editor, int row) {
    auto& masks = editor.edit.masks;
    const auto at = position_of_row(masks, row);
    if (masks.size() >= editor::masks::kMaxMasks || !at || editor.masks.pending_detection.contains(masks[*at].id))
        return;
    // The copy is taken after the commit so that it includes a stroke still being painted.
    editor::masks::commit_stroke(editor);
    Mask copy = masks[*at];
    copy.id = ++editor.masks.next_id;
    copy.name += " copy";
    // Rows count from the end of the vector, so the position after the original is the row above
    // it.
    masks.insert(masks.begin() + static_cast<std::ptrdiff_t>(*at + 1), std::move(copy));
    editor.masks.selected = editor.masks.next_id;
    editor.masks.refine = kRefineOff;
    editor.edit_changed = true;
    editor::masks::reconcile(editor);
}

void select_layer(editor::Editor& editor, int row, std::uint8_t mode) {
    auto& masks = editor.edit.masks;
    auto& session = editor.masks;
    editor::masks::commit_stroke(editor);
    const auto at = position_of_row(masks, row);
    const std::size_t before = masks.size();
    if (at) {
        // Kept by value: dropping the old selection can erase a mask and shift positions, after
        // which `at` may name another mask.
        const std::uint64_t id = masks[*at].id;
        const MaskKind kind = masks[*at].kind;
        if (session.selected != id) {
            editor::masks::drop_if_empty(masks, session);
            session.selected = id;
            session.drag.reset();
        }
        session.refine = kind == MaskKind::Brush ? kRefineOff : mode;
    } else {
        editor::masks::drop_if_empty(masks, session);
        session.selected.reset();
        session.drag.reset();
        session.refine = mode;
    }
    if (masks.size() != before) editor.edit_changed = true;
}

void move_layer(editor::Editor& editor, int row, int delta) {
    auto& masks = editor.edit.masks;
    const auto i = position_of_row(masks, row);
    if (!i) return;
    // Rows run against positions, so moving down the list lowers the position: of 5 masks, row 1
    // is position 3 and a delta of 1 swaps it with position 2. Signed arithmetic lets a step below
    // zero show up as out of range.
    const auto j = static_cast<std::int64_t>(*i) - delta;
    if (j < 0 || j >= static_cast<std::int64_t>(masks.size()) || static_cast<std::size_t>(j) == *i) return;
    std::swap(masks[*i], masks[static_cast<std::size_t>(j)]);
    editor.edit_changed = true;
}

void clear_layer_paint(editor::Editor& editor) {
    const auto at = selected_position(editor.edit.masks, editor.masks);
    if (!at) return;
    // Committed first, so that a stroke under way is cleared with the rest.
    editor::masks::commit_stroke(editor);
    if (editor.edit.masks[*at].paint.empty()) return;
    editor.edit.masks[*at].paint.clear();
    editor.edit_changed = true;
    editor::masks::sync_slots(editor);
}

}  // namespace vantrel::image_develop::masks::layers

namespace vantrel::image_develop::masks::parts {

void remove_part(editor::Editor& editor, std::uint8_t part) {
    const auto at = editor::masks::selected_position(editor.edit.masks, editor.masks);
    if (!at || part == 0) return;
    editor::masks::commit_stroke(editor);
    auto& paint = editor.edit.masks[*at].paint;
    // Part 2 names the subtracting strokes, any other part the adding ones; fills always stay.
    const bool gone_erase = part == 2;
    const std::size_t before = paint.size();
    // A null operation yields no stroke and is kept.
    std::erase_if(paint, [&](const SharedOp& op) {
        const auto* stroke = op ? std::get_if<vantrel_core::edit::Stroke>(&op->value) : nullptr;
        return stroke && stroke->erase == gone_erase;
    });
    if (paint.size() != before) editor.edit_changed = true;
    editor.masks.refine = kRefineOff;
    editor::masks::reconcile(editor);
}

}  // namespace vantrel::image_develop::masks::parts

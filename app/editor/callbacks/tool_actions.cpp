/*
 * Connects the callbacks of the crop, spot and mask tools to the operations that change the
 * editor. An installer takes its callback from the globals in `Wiring` and gives it a handler
 * through `install_framed`, often by way of a wrapper that runs the operation and then pushes tool
 * state back to the window. The wrappers differ in how much they push: the crop one refreshes all
 * three tools, the spot and mask ones only their own. Sizes, feather and brush settings live in
 * the window's state and are read from there when a handler runs.
 */
#include "app/editor/callbacks/tool_actions.hpp"

#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/frame/framed_handler.hpp"
#include "app/editor/heal/push_heal.hpp"
#include "app/editor/heal/spot_actions.hpp"
#include "app/editor/is_idle.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/gestures.hpp"
#include "app/editor/masks/layer_commands.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/masks_state.hpp"

#include <fmt/format.h>

namespace vantrel::editor::callbacks::tool_actions {
namespace {

using namespace ui::globals;
using frame::install_framed;

// Every tool change ends with all tools shown as they now are: opening one closes another.
void push_tools(Editor& editor, ui::MainWindowRoot& window) {
    crop::push_crop(editor, window);
    heal::push_heal(editor, window);
    masks::push_masks(editor, window);
}

// Wraps an operation that needs only the editor and the callback's own arguments; `A...` is
// deduced from the callback, so one without arguments and one with several share this code.
// Whatever the operation returns is dropped, so the push follows even when it changed nothing.
template <class... A, class Action>
void install_crop(const Wiring& w, Callback<A...>& callback, Action action) {
    install_framed(callback, w.cell, [action](Editor& editor, ui::MainWindowRoot& window, A... args) {
        action(editor, args...);
        push_tools(editor, window);
    });
}

// Unlike the crop wrapper, this passes the window to the action, because spot actions read their
// settings from it and write some back. An early return inside an action leaves only the action:
// `push_heal` still runs. The other tools are not pushed, so a handler that also closes one of
// them has to use `push_tools` itself.
template <class... A, class Action>
void install_spots(const Wiring& w, Callback<A...>& callback, Action action) {
    install_framed(callback, w.cell, [action](Editor& editor, ui::MainWindowRoot& window, A... args) {
        action(editor, window, args...);
        heal::push_heal(editor, window);
    });
}

CropState& crop_state(const Wiring& w) { return w.globals.get<CropState>(); }
HealState& heal_state(const Wiring& w) { return w.globals.get<HealState>(); }

// The settings step and the spot follow in the same handler: asking the settings callback from
// here would re-enter the editor while it is borrowed.
void apply_steps(Editor& editor, ui::MainWindowRoot& window) { heal::apply_settings(editor, heal::read_heal_settings(window)); }

}  // namespace

// Closing the tool runs the same operation as the apply callback, `crop::done`, and not
// `crop::cancel`.
void install_toggle_crop(const Wiring& w) {
    install_crop(w, crop_state(w).open_tool_callback, crop::open_tool);
    install_crop(w, crop_state(w).close_tool_callback, crop::done);
}
void install_crop_done(const Wiring& w) { install_crop(w, crop_state(w).apply_callback, crop::done); }
void install_crop_cancel(const Wiring& w) { install_crop(w, crop_state(w).cancel_callback, crop::cancel); }
void install_crop_reset(const Wiring& w) { install_crop(w, crop_state(w).reset_callback, crop::reset); }
// Two separate callbacks share one toggle, so calling one and then the other toggles twice.
void install_crop_orientation(const Wiring& w) {
    install_crop(w, crop_state(w).toggle_portrait_callback, crop::toggle_orientation);
    install_crop(w, crop_state(w).swap_orientation_callback, crop::toggle_orientation);
}
void install_crop_straighten(const Wiring& w) {
    // A local callback, not one of the window's: it holds the framed handler, and the handler
    // installed at the end keeps a copy of it to invoke once the editor is known to be free.
    Callback<float> framed;
    install_framed(framed, w.cell, [](Editor& editor, ui::MainWindowRoot& window, float angle) {
        // When the crop doesn't take the angle, the handler ends before the push and reports
        // false.
        if (!crop::set_straighten(editor, angle)) return false;
        crop::push_crop(editor, window);
        return true;
    });
    // A crop handler pushing the crop (cancel, reset, undo) writes the angle, and the window's
    // link hands it straight back here while that handler still holds the editor: the angle is
    // the crop's own by then, so there is nothing to do.
    crop_state(w).set_straighten_callback.install([weak = std::weak_ptr<EditorCell>(w.cell), framed](float angle) mutable {
        // Any state but 0 means that the cell is borrowed, for reading or writing, and the angle
        // is dropped, not queued. The check has to come before `invoke`, since the framed handler
        // needs the editor for itself.
        if (const auto cell = weak.lock(); cell && cell->borrow_state() != 0) return;
        framed.invoke(angle);
    });
}
void install_crop_rotate(const Wiring& w) { install_crop(w, crop_state(w).rotate_quarter_callback, crop::rotate); }
void install_crop_locked(const Wiring& w) { install_crop(w, crop_state(w).set_aspect_locked_callback, crop::set_locked); }
void install_crop_aspect(const Wiring& w) { install_crop(w, crop_state(w).choose_aspect_callback, crop::choose_aspect); }
void install_crop_handle(const Wiring& w) { install_crop(w, crop_state(w).drag_handle_callback, crop::drag_handle); }
// The callback for dragging the crop drives the straightening drag; the crop's handles have a
// callback of their own.
void install_crop_straighten_drag(const Wiring& w) {
    install_crop(w, crop_state(w).drag_crop_callback, crop::drag_straighten);
}

void install_toggle_spots(const Wiring& w) {
    // Framed directly, without `install_spots`, because opening this tool also closes the mask
    // panel and so every tool has to be pushed.
    install_framed(heal_state(w).open_tool_callback, w.cell, [](Editor& editor, ui::MainWindowRoot& window) {
        if (editor.tool == Tool::Heal) {
            heal::close_tool(editor);
        } else {
            // Opening needs a photo, an idle editor and a tool other than crop; closing, above,
            // has no such conditions. This return also skips the push, as nothing has changed.
            if (!editor.open || editor.tool == Tool::Crop || !is_idle(editor)) return;
            masks::close_panel(editor);
            heal::open_tool(editor);
        }
        push_tools(editor, window);
    });
}
void install_close_spots(const Wiring& w) {
    install_spots(w, heal_state(w).done_callback, [](Editor& editor, ui::MainWindowRoot&) { heal::close_tool(editor); });
}

void install_spot_pointer(const Wiring& w) {
    // One callback carries the whole gesture, with `phase` standing between the two coordinates.
    // Press and move are tested by value, and any other phase is taken as the release.
    install_spots(w, heal_state(w).add_spot_callback, [](Editor& editor, ui::MainWindowRoot& window, float x, quint8 phase, float y) {
        if (!editor.open || !is_idle(editor)) return;
        // Spots are placed and hit by fractions of the photo, while the raw `x` and `y` stay as
        // the pointer gave them; press and move are handed both.
        const auto p = heal::fraction_at(editor, x, y);
        if (phase == crop::kPress) {
            // A part cropped away is not on the photo shown either: a press there only picks.
            const float w = static_cast<float>(editor.open->width()), h = static_cast<float>(editor.open->height());
            if (!heal::on_shown_photo(editor, x, y) && !heal::hit_at(editor.edit.spots, p, w, h)) return;
            // The new spot takes its settings from the window as they stand at the press, and the
            // finder is there to choose where it copies from.
            const auto pressed = heal::press(editor, p, x, y, heal::read_heal_settings(window), heal::source_finder(editor));
            if (pressed == heal::Press::Full)
                show_status(window, QString::fromStdString(
                                        fmt::format("That's as many spots as a photo can have ({})", heal::kMaxSpots)));
            // This follows every press that gets this far, also a refused one, and brings the
            // brush values in the window up to date. Moves leave them alone.
            heal::push_heal_brush(editor, window);
        } else if (phase == crop::kMove) {
            // The settings are not read again here, so a change to them in the window doesn't
            // enter the gesture through this call.
            heal::move(editor, p, x, y);
        } else if (const auto size = heal::release(editor, heal::source_finder(editor))) {
            // Only a release that yields a size changes the window's size, which later spots then
            // start from.
            UiGlobals::of(window).get<HealState>().set_size(*size);
        }
    });
}

void install_spot_select_at(const Wiring& w) {
    // Hovering only marks the part under the pointer: nothing to draw on the photo.
    auto hover = [](Editor& editor, ui::MainWindowRoot& window, float x, float y) {
        // During a drag the marked part stays as it is, even when the pointer passes over another
        // spot.
        if (!editor.open || editor.tool != Tool::Heal || editor.spot_gesture) return false;
        const auto p = heal::fraction_at(editor, x, y);
        const auto real = heal::hit_at(editor.edit.spots, p, static_cast<float>(editor.open->width()),
                                       static_cast<float>(editor.open->height()));
        // 0 stands for no part, so moving off the spots clears the mark.
        UiGlobals::of(window).get<HealState>().set_selected_part(real ? real->part : 0);
        return false;
    };
    // Both callbacks get the same handler; it writes to the window's state alone, and picking a
    // spot is left to the press.
    install_framed(heal_state(w).select_spot_at_callback, w.cell, hover);
    install_framed(heal_state(w).pointer_hover_callback, w.cell, hover);
}

void install_spot_settings(const Wiring& w) { install_spots(w, heal_state(w).settings_changed_callback, apply_steps); }
void install_spot_scale(const Wiring& w) {
    install_spots(w, heal_state(w).scale_spot_callback, [](Editor& editor, ui::MainWindowRoot& window, float factor) {
        auto& state = UiGlobals::of(window).get<HealState>();
        // The new size goes into the window first, because `apply_steps` reads the settings back
        // from there. In the other order the spot would get the size from before the scaling.
        state.set_size(heal::scaled_size(state.size(), factor));
        apply_steps(editor, window);
    });
}
void install_spot_feather(const Wiring& w) {
    install_spots(w, heal_state(w).adjust_spot_softness_callback, [](Editor& editor, ui::MainWindowRoot& window, float step) {
        auto& state = UiGlobals::of(window).get<HealState>();
        // As with the size, the window is written before `apply_steps` reads it.
        state.set_feather(heal::stepped_feather(state.feather(), step));
        apply_steps(editor, window);
    });
}
void install_spot_delete_selected(const Wiring& w) {
    install_spots(w, heal_state(w).delete_selected_spot_callback,
                  [](Editor& editor, ui::MainWindowRoot&) { heal::delete_selected(editor); });
}
void install_spot_clear(const Wiring& w) {
    install_spots(w, heal_state(w).clear_spots_callback, [](Editor& editor, ui::MainWindowRoot&) { heal::clear(editor); });
}
void install_spot_select(const Wiring& w) {
    install_spots(w, heal_state(w).select_spot_callback, [](Editor& editor, ui::MainWindowRoot& window, int row) {
        heal::select_row(editor, row);
        // Picking a row, like a press on the photo, also brings the brush values in the window up
        // to date.
        heal::push_heal_brush(editor, window);
    });
}
void install_spot_delete(const Wiring& w) {
    install_spots(w, heal_state(w).delete_spot_callback, [](Editor& editor, ui::MainWindowRoot& window, int row) {
        heal::delete_row(editor, row);
        // A highlight kept from before could name the deleted row or, once later rows move up, a
        // different spot: with row 1 of three deleted, the old row 2 becomes row 1. -1 names no
        // row.
        UiGlobals::of(window).get<HealState>().set_highlighted_spot(-1);
    });
}

MasksState& masks_state(const Wiring& w) { return w.globals.get<MasksState>(); }

// Adds up the paint operations of all masks: two masks with 2 and 3 give 5. The gesture handler
// compares the total before and after an event to learn whether a stroke was committed.
std::size_t painted_ops(const Editor& editor) {
    std::size_t n = 0;
    for (const auto& mask : editor.edit.masks) n += mask.paint.size();
    return n;
}

// The mask counterpart of the two wrappers above: the action doesn't see the window, and only the
// masks are pushed afterwards.
template <class... A, class Action>
void install_masks(const Wiring& w, Callback<A...>& callback, Action action) {
    install_framed(callback, w.cell, [action](Editor& editor, ui::MainWindowRoot& window, A... args) {
        action(editor, args...);
        masks::push_masks(editor, window);
    });
}

void install_add_mask(const Wiring& w) {
    install_framed(masks_state(w).add_mask_callback, w.cell, [](Editor& editor, ui::MainWindowRoot& window, quint8 kind) {
        // The kind arrives as a bare number, so it is checked against `Background`, the highest
        // one accepted, before the cast. A larger number changes nothing.
        if (kind > static_cast<quint8>(masks::MaskKind::Background)) return false;
        const auto k = static_cast<masks::MaskKind>(kind);
        // The result is kept because the push happens either way, while the search below is only
        // for a mask that was really added.
        const bool added = masks::add_mask(editor, k);
        masks::push_masks(editor, window);
        // A background mask needs the subject search as much as a subject mask does. It starts
        // after the push, so the panel is updated before the search begins.
        if (added && (k == masks::MaskKind::Subject || k == masks::MaskKind::Background))
            masks::start_subject_search(editor, editor.masks.next_id);
        return true;
    });
}
void install_mask_panel(const Wiring& w) {
    install_framed(masks_state(w).open_tool_callback, w.cell, [](Editor& editor, ui::MainWindowRoot& window) {
        // Closing works even while the editor is busy; opening waits for it to be idle. A press
        // that does neither still pushes the tools.
        if (editor.masks.panel_open)
            masks::close_panel(editor);
        else if (is_idle(editor))
            masks::open_panel(editor);
        push_tools(editor, window);
    });
}
void install_close_masks(const Wiring& w) { install_masks(w, masks_state(w).close_tool_callback, masks::close_panel); }
void install_select_mask(const Wiring& w) {
    install_masks(w, masks_state(w).select_layer_callback, image_develop::masks::layers::select_layer);
}
// The layer's switches are numbered, not named: this is the second, and `install_show_mask`
// connects the first.
void install_invert_mask(const Wiring& w) {
    install_masks(w, masks_state(w).toggle_second_switch_callback, image_develop::masks::layers::toggle_second_switch);
}
void install_delete_mask(const Wiring& w) { install_masks(w, masks_state(w).delete_layer_callback, masks::delete_mask); }
void install_move_mask(const Wiring& w) { install_masks(w, masks_state(w).move_layer_callback, image_develop::masks::layers::move_layer); }
void install_show_mask(const Wiring& w) {
    install_masks(w, masks_state(w).toggle_first_switch_callback, image_develop::masks::layers::toggle_first_switch);
}
void install_duplicate_mask(const Wiring& w) {
    install_masks(w, masks_state(w).duplicate_layer_callback, image_develop::masks::layers::duplicate_layer);
}
void install_clear_paint(const Wiring& w) {
    install_masks(w, masks_state(w).clear_layer_paint_callback, image_develop::masks::layers::clear_layer_paint);
}
void install_remove_part(const Wiring& w) {
    install_masks(w, masks_state(w).remove_part_callback, image_develop::masks::parts::remove_part);
}
// Only the press changes what the panel shows; moves and releases ask for a frame alone.
void install_mask_gesture(const Wiring& w) {
    // Framed directly, because `install_masks` would push the whole panel after every move of the
    // pointer.
    install_framed(masks_state(w).gesture_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, float x, quint8 phase, float y) {
                       auto& state = UiGlobals::of(window).get<MasksState>();
                       // The erase key held flips the brush mask's Paint / Erase choice.
                       const bool erase = state.brush_erase() != UiGlobals::of(window).get<EditorState>().key_held();
                       // With Erase chosen and the key held, `erase` is true != true, so false,
                       // and the stroke paints. The brush is built anew for every event, so a key
                       // pressed in mid-stroke is already seen by the next move.
                       const image_develop::masks::gestures::Brush brush{state.brush_size(), state.brush_hardness(),
                                                                         state.brush_flow(), erase};
                       // Has to be counted before `on_pointer`, which is what may add to it.
                       const std::size_t strokes_before = painted_ops(editor);
                       if (phase == image_develop::masks::gestures::kPress) masks::push_masks_flag(editor, window);
                       image_develop::masks::gestures::on_pointer(editor, x, phase, y, brush);
                       // A committed stroke may list a strokes part under the mask.
                       if (painted_ops(editor) != strokes_before) masks::push_masks(editor, window);
                   });
}
void install_mask_handle(const Wiring& w) { install_masks(w, masks_state(w).drag_handle_callback, masks::drag_handle); }
void install_mask_adjustments(const Wiring& w) {
    // The operation is installed as it is: it takes the window itself, and no push is added here.
    install_framed(masks_state(w).adjustments_changed_callback, w.cell, masks::apply_adjustments);
}
// The overlay switch flips what the panel shows now: after a slider hid it, one click shows it.
void install_mask_overlay(const Wiring& w) {
    install_framed(masks_state(w).toggle_mask_mode_callback, w.cell, [](Editor& editor, ui::MainWindowRoot& window) {
        auto& state = UiGlobals::of(window).get<MasksState>();
        // The choice is turned round from what the window shows, not from the editor's own flag.
        // If the overlay is on but a slider hid it, `mask_mode` is false and both become true;
        // flipping the editor's flag would give false and cost a second click.
        editor.masks.overlay = !state.mask_mode();
        state.set_mask_mode(editor.masks.overlay);
    });
}

}  // namespace vantrel::editor::callbacks::tool_actions

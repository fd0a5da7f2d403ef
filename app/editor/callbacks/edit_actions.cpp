/*
 * Connects the window's develop, curve, view and history callbacks to the functions that carry
 * them out. An installer finds its callback in one of the state globals behind Wiring and hands
 * it, with the editor cell, to install_framed, so a handler receives the Editor and the window by
 * reference and has no borrowing of its own to do. The curve handlers work in two steps: they
 * change the curve held by the editor, then push it to the window, so the panel shows the state
 * after the change. A handler whose target function already has the right signature is passed
 * directly; the others are lambdas that adapt arguments or results.
 */
#include "app/editor/callbacks/edit_actions.hpp"

#include "app/editor/tools/tool_panels.hpp"

#include "app/editor/auto/auto_tone.hpp"
#include "app/editor/auto/white_balance.hpp"
#include "app/editor/color/color_sample.hpp"
#include "app/editor/curve/curve_editor.hpp"
#include "app/editor/develop/develop_actions.hpp"
#include "app/editor/frame/framed_handler.hpp"
#include "app/editor/history/history_actions.hpp"
#include "app/editor/history/show_in_ui.hpp"
#include "app/editor/viewport/view_toggles.hpp"
#include "app/ui/globals/auto_adjust_state.hpp"
#include "app/ui/globals/curve_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "records/edit/history/step.hpp"


namespace vantrel::editor::callbacks::edit_actions {

using namespace ui::globals;
using frame::install_framed;

// The pick_target value that sends a click to the white balance picker. Any other value, zero
// included, goes to the colour shift.
constexpr int kWhiteBalancePick = 2;

// The change pass runs on its own turn of the event loop, never inside a setter or a handler that
// wrote the sliders; every moved value reads the whole panel back (the last read sees the final
// values) and the frame requests of one pass make one frame.
void install_values_changed(const Wiring& w) {
    install_framed(w.globals.get<DevelopState>().changed_callback, w.cell, develop::on_values_changed);
}

// The photo menu's reset: the default edit under the default look, the crop kept.
void install_reset(const Wiring& w) {
    install_framed(w.globals.get<DevelopState>().reset_callback, w.cell, [](Editor& editor, ui::MainWindowRoot& window) {
        // The name of the pending history step is set before the edit changes, so code reached
        // from reset_edit already finds it.
        editor.history_pending = "Reset";
        develop::reset_edit(editor, window);
    });
}

// The develop panel's reset: the chosen preset's values, the photo's own work kept.
void install_reset_adjustments(const Wiring& w) {
    install_framed(w.globals.get<DevelopState>().reset_adjustments_callback, w.cell, develop::reset_develop);
}

void install_auto_tone(const Wiring& w) {
    install_framed(w.globals.get<DevelopState>().auto_tone_callback, w.cell, auto_::auto_tone);
}

void install_choose_white_balance(const Wiring& w) {
    install_framed(w.globals.get<DevelopState>().white_balance_chosen_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, int row) { auto_::choose_white_balance(editor, window, row); });
}

// One click of an armed picker: the white point, or a colour for the colour shift.
void install_pick_at(const Wiring& w) {
    install_framed(w.globals.get<EditorState>().pick_at_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, float x, float y) {
                       // With no photo open the click ends here, before the window is asked for
                       // its target or either picker samples anything.
                       if (!editor.open) return false;
                       // The target is read from the window at the click, not captured at install,
                       // so one handler serves both pickers.
                       if (UiGlobals::of(window).get<AutoAdjustState>().pick_target() == kWhiteBalancePick)
                           return auto_::pick_white_balance(editor, window, x, y);
                       return image_develop::color_shift::pick_color(editor, window, x, y);
                   });
}

void install_hover_pick(const Wiring& w) {
    install_framed(w.globals.get<EditorState>().sample_at_callback, w.cell, image_develop::color_shift::hover_pick);
}

void install_choose_channel(const Wiring& w) {
    install_framed(w.globals.get<CurveState>().select_channel_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, int channel) {
                       curve::choose_channel(editor, channel);
                       // Pushed without a test, even when the channel was already the chosen one;
                       // choose_channel gets no window and can't refresh the panel itself.
                       curve::push_tone_curve(editor, window);
                   });
}

void install_drag_point(const Wiring& w) {
    install_framed(w.globals.get<CurveState>().drag_point_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, float x, quint8 phase, float y) {
                       // The phase stands between the two coordinates, here and in the callback's
                       // signature. All three are numbers that convert silently, so a changed
                       // order would still compile.
                       const bool changed = curve::drag_point(editor, x, phase, y);
                       // The window is written only when the drag altered the curve; the same flag
                       // is the handler's result.
                       if (changed) curve::push_tone_curve(editor, window);
                       return changed;
                   });
}

void install_remove_point(const Wiring& w) {
    install_framed(w.globals.get<CurveState>().remove_point_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, float x, float y) {
                       // False means that the curve stayed as it was, for which the panel needs no
                       // push.
                       const bool changed = curve::remove_point(editor, x, y);
                       if (changed) curve::push_tone_curve(editor, window);
                       return changed;
                   });
}

void install_reset_channel(const Wiring& w) {
    install_framed(w.globals.get<CurveState>().reset_curve_callback, w.cell, [](Editor& editor, ui::MainWindowRoot& window) {
        curve::reset_channel(editor);
        // Has to follow the reset: pushed earlier, the panel would keep showing the old points.
        curve::push_tone_curve(editor, window);
    });
}

void install_toggle_zoom(const Wiring& w) {
    install_framed(w.globals.get<EditorState>().zoom_fit_toggle_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot&) { viewport::toggle_zoom(editor); });
}

void install_navigator_pointer(const Wiring& w) {
    install_framed(w.globals.get<EditorState>().navigator_pointer_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, float x, quint8 phase, float y) {
                       // Read at each pointer event, so a navigator resized since the install is
                       // measured at its present width.
                       const double width = UiGlobals::of(window).get<EditorState>().navigator_width();
                       viewport::navigator_pointer(editor, x, phase, y, static_cast<float>(width));
                   });
}

void install_show_before(const Wiring& w) {
    install_framed(w.globals.get<EditorState>().set_show_original_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, quint8 on) {
                       // The flag arrives as a byte: 0 turns the original off, and any other
                       // value, 1 or 2 alike, turns it on.
                       set_show_original(editor, window, on != 0);
                   });
}

void install_show_clipping(const Wiring& w) {
    // show_clipping wants the cell as well as the editor. The handler keeps it weakly, so an
    // installed callback doesn't prolong the cell's life.
    install_framed(w.globals.get<EditorState>().set_show_clipping_callback, w.cell,
                   [weak = std::weak_ptr<EditorCell>(w.cell)](Editor& editor, ui::MainWindowRoot& window, bool on) {
                       if (auto cell = weak.lock()) viewport::show_clipping(editor, window, on, cell);
                   });
}

void install_undo(const Wiring& w) {
    install_framed(w.globals.get<HistoryState>().undo_callback, w.cell, history::undo);
}

void install_redo(const Wiring& w) {
    install_framed(w.globals.get<HistoryState>().redo_callback, w.cell, history::redo);
}

void install_select_step(const Wiring& w) {
    install_framed(w.globals.get<HistoryState>().select_step_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, int row) { return history::select_step(editor, window, row); });
}

void install_clear_history(const Wiring& w) {
    install_framed(w.globals.get<HistoryState>().clear_callback, w.cell, [](Editor& editor, ui::MainWindowRoot& window) {
        // The time is taken when the click is handled, in milliseconds, and passed in rather than
        // read by clear.
        history::clear(editor, window, vantrel_core::edit::now_in_milliseconds());
        // The result is a fixed false, whatever clear did.
        return false;
    });
}

void install_refresh_history(const Wiring& w) {
    install_framed(w.globals.get<HistoryState>().refresh_callback, w.cell, [](Editor& editor, ui::MainWindowRoot& window) {
        history::show_in_ui(editor, window);
        return false;
    });
}

}  // namespace vantrel::editor::callbacks::edit_actions

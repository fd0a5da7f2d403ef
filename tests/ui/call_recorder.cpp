/*
 * Puts handlers on the callbacks of the UI's global state objects, so that what the QML side asks
 * of the application ends up in `calls_` as text such as `EditorState.set_show_original(1)`. Each
 * of the `start` methods that records covers the callbacks of one part of the UI and clears
 * `calls_`, so it has to run before the actions a test wants to see. `start` takes the main
 * window, while the others find the QML engine as the recorder's parent. The handlers keep
 * references to the recorder and to state objects, which must outlive any call. Key presses can be
 * sent to a window and counted at an item as well.
 */
#include "ui/call_recorder.hpp"

#include "app/keymap/bindings.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/curve_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/profiling_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/viewport_state.hpp"
#include "app/ui/globals/window_state.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "app/window/keymap_install.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QQmlEngine>

namespace vantrel::tests {
namespace {

// These overloads fix how each argument type is written in a recorded call. They have to stand
// above `call_text`: for built-in types a template finds only the overloads declared before it.
QString text(int v) { return QString::number(v); }
QString text(quint8 v) { return QString::number(v); }
// Without this overload a bool would be promoted to int and recorded as 1 or 0. So
// `set_show_clipping`, which takes a bool, reads `true`, while `set_show_original`, which takes a
// quint8, reads `1`.
QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// Seven significant digits hide the rounding of a float: 0.1f is written as `0.1`, where the ten
// digits used for doubles would give `0.1000000015`.
QString text(float v) { return QString::number(v, 'g', 7); }
QString text(double v) { return QString::number(v, 'g', 10); }
// Strings are written without quotes, so a call with one empty string reads `name()`, just like a
// call without arguments.
QString text(const QString& v) { return v; }

// The fold over the comma operator appends the arguments from left to right, so the text keeps the
// order of the call. With no arguments the list stays empty and the result is `name()`. An
// argument type that converts to none of the `text` overloads, or to several equally well, doesn't
// compile.
template <class... A>
QString call_text(const char* name, A... args) {
    QStringList parts;
    ((parts << text(args)), ...);
    return QString::fromLatin1(name) + "(" + parts.join(", ") + ")";
}

// Installs a handler on `callback` that records its calls under `name`.
template <class... A>
void record_calls(CallRecorder& recorder, ui::globals::Callback<A...>& callback, const char* name) {
    // The handler keeps the pointer `name` and not a copy of its characters, so callers have to
    // pass a string literal or something else that lives as long as the handler.
    callback.install([&recorder, name](A... args) { recorder.record(call_text(name, args...)); });
}

// The editor writes the two switches back; the shortcuts and buttons toggle from what they show.
void record_switches(CallRecorder& recorder, ui::globals::EditorState& editor) {
    // A handler that only recorded would leave the switch as it was, and a second press would then
    // ask for the same value again. With the write-back two presses record `set_show_original(1)`
    // and then `set_show_original(0)`.
    editor.set_show_original_callback.install([&recorder, &editor](quint8 on) {
        recorder.record(call_text("EditorState.set_show_original", on));
        editor.write_show_original(on != 0);
    });
    editor.set_show_clipping_callback.install([&recorder, &editor](bool on) {
        recorder.record(call_text("EditorState.set_show_clipping", on));
        editor.write_show_clipping(on);
    });
}

}  // namespace

// Prepares a whole main window: the key bindings are installed as well as the handlers, so
// shortcuts sent with `send_key` can be followed to the calls they make.
void CallRecorder::start(QObject* window) {
    auto* root = qobject_cast<ui::MainWindowRoot*>(window);
    QQmlEngine* engine = qmlEngine(window);
    // `qmlEngine` gives null for an object that QML didn't create. Either failure is a mistake in
    // the test's setup, and `qFatal` ends the process before a null pointer is used below.
    if (!root || !engine) qFatal("CallRecorder::start needs the main window made by QML");
    using namespace ui::globals;
    UiGlobals& g = UiGlobals::of(*engine);
    keymap::install(g.get<WindowState>(), keymap::parse_bindings());
    // Drops what earlier actions recorded. It doesn't take handlers off, so those installed by an
    // earlier `start` method aren't removed here.
    calls_.clear();
    CallRecorder& r = *this;

    // The text uses the member's name without `_callback`; for export it keeps a trailing
    // underscore, `export_`, and tests have to compare with that spelling.
    record_calls(r, root->open_photo_callback, "MainWindow.open_photo");
    record_calls(r, root->export_callback, "MainWindow.export_");
    record_calls(r, root->show_editor_callback, "MainWindow.show_editor");

    auto& dialogs = g.get<DialogsState>();
    record_calls(r, dialogs.file_changed_choice_callback, "DialogsState.file_changed_choice");
    record_calls(r, dialogs.continue_export_callback, "DialogsState.continue_export");
    record_calls(r, dialogs.eject_confirmed_callback, "DialogsState.eject_confirmed");
    record_calls(r, dialogs.card_edit_confirmed_callback, "DialogsState.card_edit_confirmed");
    record_calls(r, dialogs.quit_answered_callback, "DialogsState.quit_answered");
    record_calls(r, dialogs.show_file_info_callback, "DialogsState.show_file_info");
    record_calls(r, dialogs.ask_stop_export_callback, "DialogsState.ask_stop_export");

    auto& library = g.get<LibraryState>();
    record_calls(r, library.open_folder_clicked_callback, "LibraryState.open_folder_clicked");
    record_calls(r, library.open_in_editor_callback, "LibraryState.open_in_editor");
    record_calls(r, library.select_all_callback, "LibraryState.select_all");
    record_calls(r, library.set_rating_callback, "LibraryState.set_rating");
    record_calls(r, library.set_flag_callback, "LibraryState.set_flag");
    record_calls(r, library.step_in_editor_callback, "LibraryState.step_in_editor");
    record_calls(r, library.focus_photo_at_callback, "LibraryState.focus_photo_at");

    auto& copy_paste = g.get<CopyPasteState>();
    record_calls(r, copy_paste.copy_callback, "CopyPasteState.copy");
    record_calls(r, copy_paste.paste_callback, "CopyPasteState.paste");

    auto& history = g.get<HistoryState>();
    record_calls(r, history.undo_callback, "HistoryState.undo");
    record_calls(r, history.redo_callback, "HistoryState.redo");
    record_calls(r, history.refresh_callback, "HistoryState.refresh");

    auto& editor = g.get<EditorState>();
    // The two switches need handlers that also write the state back, so they don't go through
    // `record_calls` like the callbacks below.
    record_switches(r, editor);
    record_calls(r, editor.zoom_step_callback, "EditorState.zoom_step");
    record_calls(r, editor.zoom_fit_callback, "EditorState.zoom_fit");
    record_calls(r, editor.zoom_fit_toggle_callback, "EditorState.zoom_fit_toggle");
    record_calls(r, editor.zoom_actual_size_callback, "EditorState.zoom_actual_size");
    record_calls(r, editor.view_resized_callback, "EditorState.view_resized");
    record_calls(r, editor.zoom_callback, "EditorState.zoom");
    record_calls(r, editor.pan_callback, "EditorState.pan");

    auto& crop = g.get<CropState>();
    record_calls(r, crop.open_tool_callback, "CropState.open_tool");
    record_calls(r, crop.close_tool_callback, "CropState.close_tool");
    record_calls(r, crop.apply_callback, "CropState.apply");
    record_calls(r, crop.cancel_callback, "CropState.cancel");
    record_calls(r, crop.swap_orientation_callback, "CropState.swap_orientation");
    record_calls(r, crop.set_aspect_locked_callback, "CropState.set_aspect_locked");
    record_calls(r, crop.rotate_quarter_callback, "CropState.rotate_quarter");
    record_calls(r, crop.set_straighten_callback, "CropState.set_straighten");

    record_calls(r, g.get<DevelopState>().reset_callback, "DevelopState.reset");

    auto& heal = g.get<HealState>();
    record_calls(r, heal.open_tool_callback, "HealState.open_tool");
    record_calls(r, heal.delete_selected_spot_callback, "HealState.delete_selected_spot");
    record_calls(r, heal.done_callback, "HealState.done");
    record_calls(r, heal.scale_spot_callback, "HealState.scale_spot");
    record_calls(r, heal.adjust_spot_softness_callback, "HealState.adjust_spot_softness");

    auto& masks = g.get<MasksState>();
    record_calls(r, masks.open_tool_callback, "MasksState.open_tool");
    record_calls(r, masks.close_tool_callback, "MasksState.close_tool");
    record_calls(r, masks.toggle_mask_mode_callback, "MasksState.toggle_mask_mode");
    record_calls(r, masks.select_layer_callback, "MasksState.select_layer");
}

// Sends one half of a key stroke, so a full stroke takes two calls, with `press` true and then
// false. The event carries no modifiers, which means chords such as Ctrl+Z can't be sent this way.
void CallRecorder::send_key(QObject* window, int key, bool press, bool auto_repeat) {
    // Qt's codes below 0x01000000 are characters and those from there on are keys without text,
    // beginning with Escape. Qt::Key_A is 0x41 and gives "a", as typing without Shift would;
    // Escape gives an empty string.
    const QString text = key < 0x01000000 ? QString(QChar(key)).toLower() : QString();
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text, auto_repeat);
    // `sendEvent` delivers the event before it returns and doesn't take ownership, so the event
    // can live on the stack, and calls made directly by its handlers are recorded by the time the
    // caller goes on.
    QCoreApplication::sendEvent(window, &event);
}

// Installs the bindings alone: no handler is added and `calls_` is left as it is, so it can be
// combined with one of the recording methods in either order.
void CallRecorder::start_keymap() {
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (!engine) qFatal("CallRecorder needs its engine as parent");
    keymap::install(ui::globals::UiGlobals::of(*engine).get<ui::globals::WindowState>(), keymap::parse_bindings());
}

// The recorder has to be created with the QML engine as its parent, since that is how the globals
// of the right engine are found. With another parent, or none, the process ends here, so callers
// use the result without a check.
ui::globals::UiGlobals& CallRecorder::engine_globals() {
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (!engine) qFatal("CallRecorder needs its engine as parent");
    return ui::globals::UiGlobals::of(*engine);
}

// Covers the photo canvas without a main window: zooming and panning, picking and sampling, and
// the pointer gestures of the heal, mask and crop tools. The key bindings aren't installed; a test
// that needs them calls `start_keymap` too.
void CallRecorder::start_canvas() {
    using namespace ui::globals;
    UiGlobals& g = engine_globals();
    calls_.clear();
    CallRecorder& r = *this;
    auto& editor = g.get<EditorState>();
    // The canvas reads the switches as well, so they are written back here just as they are for
    // the main window.
    record_switches(r, editor);
    record_calls(r, editor.zoom_step_callback, "EditorState.zoom_step");
    record_calls(r, editor.zoom_fit_callback, "EditorState.zoom_fit");
    record_calls(r, editor.zoom_actual_size_callback, "EditorState.zoom_actual_size");
    record_calls(r, editor.view_resized_callback, "EditorState.view_resized");
    record_calls(r, editor.histogram_resized_callback, "EditorState.histogram_resized");
    record_calls(r, editor.zoom_callback, "EditorState.zoom");
    record_calls(r, editor.pan_callback, "EditorState.pan");
    record_calls(r, editor.pan_callback, "EditorState.pan");
    record_calls(r, editor.zoom_callback, "EditorState.zoom");
    record_calls(r, editor.zoom_toggle_at_callback, "EditorState.zoom_toggle_at");
    record_calls(r, editor.navigator_pointer_callback, "EditorState.navigator_pointer");
    record_calls(r, editor.sample_at_callback, "EditorState.sample_at");
    record_calls(r, editor.pick_at_callback, "EditorState.pick_at");
    record_calls(r, g.get<DevelopState>().reset_callback, "DevelopState.reset");

    auto& heal = g.get<HealState>();
    record_calls(r, heal.add_spot_callback, "HealState.add_spot");
    record_calls(r, heal.scale_spot_callback, "HealState.scale_spot");
    record_calls(r, heal.adjust_spot_softness_callback, "HealState.adjust_spot_softness");
    record_calls(r, heal.pointer_hover_callback, "HealState.pointer_hover");
    auto& masks = g.get<MasksState>();
    record_calls(r, masks.gesture_callback, "MasksState.gesture");
    record_calls(r, masks.drag_handle_callback, "MasksState.drag_handle");
    record_calls(r, editor.pan_gesture_callback, "EditorState.pan_gesture");
    auto& crop = g.get<CropState>();
    record_calls(r, crop.drag_handle_callback, "CropState.drag_handle");
    record_calls(r, crop.drag_crop_callback, "CropState.drag_crop");
    record_calls(r, crop.scroll_callback, "CropState.scroll");
    record_calls(r, g.get<LibraryState>().open_folder_clicked_callback, "LibraryState.open_folder_clicked");
}

// Takes in choosing a step and clearing the history, which `start` leaves out; `refresh` in turn
// is recorded only there.
void CallRecorder::start_history() {
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (!engine) qFatal("CallRecorder needs its engine as parent");
    auto& history = ui::globals::UiGlobals::of(*engine).get<ui::globals::HistoryState>();
    calls_.clear();
    record_calls(*this, history.undo_callback, "HistoryState.undo");
    record_calls(*this, history.redo_callback, "HistoryState.redo");
    record_calls(*this, history.select_step_callback, "HistoryState.select_step");
    record_calls(*this, history.clear_callback, "HistoryState.clear");
}

// Records the tool buttons and the copy, paste and reset commands. Opening a tool is only
// recorded: nothing here sets a tool's state to open, so a test that needs it open has to write
// that state itself.
void CallRecorder::start_develop_sidebar() {
    using namespace ui::globals;
    UiGlobals& g = engine_globals();
    calls_.clear();
    record_calls(*this, g.get<CropState>().open_tool_callback, "CropState.open_tool");
    record_calls(*this, g.get<HealState>().open_tool_callback, "HealState.open_tool");
    record_calls(*this, g.get<MasksState>().open_tool_callback, "MasksState.open_tool");
    record_calls(*this, g.get<MasksState>().toggle_mask_mode_callback, "MasksState.toggle_mask_mode");
    record_calls(*this, g.get<CopyPasteState>().copy_callback, "CopyPasteState.copy");
    record_calls(*this, g.get<CopyPasteState>().paste_callback, "CopyPasteState.paste");
    record_calls(*this, g.get<DevelopState>().reset_callback, "DevelopState.reset");
    record_calls(*this, g.get<DevelopState>().reset_adjustments_callback, "DevelopState.reset_adjustments");
}

// `open_folder` and `open_folder_clicked` are separate callbacks and are recorded under their own
// names, so a test can tell which of the two was used.
void CallRecorder::start_locations() {
    auto& library = engine_globals().get<ui::globals::LibraryState>();
    calls_.clear();
    record_calls(*this, library.open_folder_callback, "LibraryState.open_folder");
    record_calls(*this, library.eject_card_callback, "LibraryState.eject_card");
    record_calls(*this, library.toggle_location_callback, "LibraryState.toggle_location");
    record_calls(*this, library.open_folder_clicked_callback, "LibraryState.open_folder_clicked");
    record_calls(*this, library.view_options_changed_callback, "LibraryState.view_options_changed");
}

// `set_visible_range` is recorded among the user's actions, so a test that compares the whole list
// of calls has to allow for ranges reported by the view itself.
void CallRecorder::start_library() {
    auto& library = engine_globals().get<ui::globals::LibraryState>();
    calls_.clear();
    record_calls(*this, library.photo_clicked_callback, "LibraryState.photo_clicked");
    record_calls(*this, library.open_in_editor_callback, "LibraryState.open_in_editor");
    record_calls(*this, library.set_visible_range_callback, "LibraryState.set_visible_range");
    record_calls(*this, library.import_clicked_callback, "LibraryState.import_clicked");
    record_calls(*this, library.stop_import_callback, "LibraryState.stop_import");
    record_calls(*this, library.eject_folder_volume_callback, "LibraryState.eject_folder_volume");
    record_calls(*this, library.open_folder_clicked_callback, "LibraryState.open_folder_clicked");
    record_calls(*this, library.view_options_changed_callback, "LibraryState.view_options_changed");
}

// The profile download is the one request recorded here; zooming and panning belong to
// `start_canvas`.
void CallRecorder::start_viewer() {
    calls_.clear();
    record_calls(*this, engine_globals().get<ui::globals::FilmState>().download_profiles_callback,
                 "FilmState.download_profiles");
}

void CallRecorder::start_profiling() {
    calls_.clear();
    record_calls(*this, engine_globals().get<ui::globals::ProfilingState>().clear_limit_violations_callback,
                 "ProfilingState.clear_limit_violations");
}

// The three requests of the watermark settings go through DialogsState, not SettingsState, and are
// recorded under that name.
void CallRecorder::start_watermark() {
    auto& dialogs = engine_globals().get<ui::globals::DialogsState>();
    calls_.clear();
    record_calls(*this, dialogs.refresh_watermark_preview_callback, "DialogsState.refresh_watermark_preview");
    record_calls(*this, dialogs.preview_watermark_font_callback, "DialogsState.preview_watermark_font");
    record_calls(*this, dialogs.pick_watermark_graphic_callback, "DialogsState.pick_watermark_graphic");
}

// The settings pages call into two state objects: showing the licences belongs to DialogsState,
// the rest to SettingsState.
void CallRecorder::start_settings_pages() {
    auto& settings = engine_globals().get<ui::globals::SettingsState>();
    auto& dialogs = engine_globals().get<ui::globals::DialogsState>();
    calls_.clear();
    record_calls(*this, settings.delete_preset_callback, "SettingsState.delete_preset");
    record_calls(*this, settings.import_preset_callback, "SettingsState.import_preset");
    record_calls(*this, settings.open_presets_folder_callback, "SettingsState.open_presets_folder");
    record_calls(*this, settings.check_for_updates_callback, "SettingsState.check_for_updates");
    record_calls(*this, settings.restart_to_update_callback, "SettingsState.restart_to_update");
    record_calls(*this, settings.open_link_callback, "SettingsState.open_link");
    record_calls(*this, settings.open_logs_folder_callback, "SettingsState.open_logs_folder");
    record_calls(*this, settings.set_switch_callback, "SettingsState.set_switch");
    record_calls(*this, dialogs.show_licences_callback, "DialogsState.show_licences");
}

// The strip reports its range through `set_strip_range`, apart from the `set_visible_range` that
// `start_library` records, so the two views can't be mistaken for each other in the list.
void CallRecorder::start_filmstrip() {
    auto& library = engine_globals().get<ui::globals::LibraryState>();
    calls_.clear();
    record_calls(*this, library.open_in_editor_callback, "LibraryState.open_in_editor");
    record_calls(*this, library.set_strip_range_callback, "LibraryState.set_strip_range");
}

// Deleting here is `delete_spot`, for a spot in the list; the main window's `delete_selected_spot`
// is another callback and isn't recorded by this method.
void CallRecorder::start_spots() {
    auto& heal = engine_globals().get<ui::globals::HealState>();
    calls_.clear();
    record_calls(*this, heal.select_spot_callback, "HealState.select_spot");
    record_calls(*this, heal.delete_spot_callback, "HealState.delete_spot");
}

// Records the answers given in the dialogs and the notice. Since the handlers only record, a
// dialog closes only if the UI closes it itself, which is what a test can then observe.
void CallRecorder::start_modal_layer() {
    using namespace ui::globals;
    UiGlobals& g = engine_globals();
    calls_.clear();
    CallRecorder& r = *this;
    auto& dialogs = g.get<DialogsState>();
    record_calls(r, dialogs.file_changed_choice_callback, "DialogsState.file_changed_choice");
    record_calls(r, dialogs.continue_export_callback, "DialogsState.continue_export");
    record_calls(r, dialogs.stop_export_callback, "DialogsState.stop_export");
    record_calls(r, dialogs.eject_confirmed_callback, "DialogsState.eject_confirmed");
    record_calls(r, dialogs.card_edit_confirmed_callback, "DialogsState.card_edit_confirmed");
    record_calls(r, dialogs.crash_reports_choice_callback, "DialogsState.crash_reports_choice");
    record_calls(r, dialogs.quit_answered_callback, "DialogsState.quit_answered");
    record_calls(r, dialogs.hide_notice_callback, "DialogsState.hide_notice");
    // The notice is already gone when its action runs.
    dialogs.notice_action_callback.install([&r, &dialogs] {
        // The flag is read when the action runs, not when the handler is installed. A notice
        // hidden first gives `DialogsState.notice_action(false)`; `true` would mean that the
        // action ran before the notice was hidden.
        r.record(call_text("DialogsState.notice_action", dialogs.notice_visible()));
    });
    record_calls(r, g.get<FilmState>().answer_download_prompt_callback, "FilmState.answer_download_prompt");
}

void CallRecorder::start_import() {
    auto& dialogs = engine_globals().get<ui::globals::DialogsState>();
    calls_.clear();
    record_calls(*this, dialogs.choose_import_folder_callback, "DialogsState.choose_import_folder");
    // The callback has no arguments, so the dialog's open flag at the moment of the call is
    // recorded in their place: `DialogsState.import(false)` says that the dialog had closed before
    // the import was asked for.
    dialogs.import_callback.install([this, &dialogs] { record(call_text("DialogsState.import", dialogs.import_open())); });
}

// Besides recording, this method gives the dialog an estimate to show, because
// `estimate_text_function` has to return a value and the callbacks don't.
void CallRecorder::start_export_dialog() {
    auto& g = engine_globals();
    auto& dialogs = g.get<ui::globals::DialogsState>();
    auto& settings = g.get<ui::globals::SettingsState>();
    calls_.clear();
    // Each with the dialog's open flag as the handler finds it.
    settings.export_options_changed_callback.install(
        [this, &dialogs] { record(call_text("SettingsState.export_options_changed", dialogs.export_dialog_open())); });
    dialogs.export_callback.install([this, &dialogs] { record(call_text("DialogsState.export_", dialogs.export_dialog_open())); });
    // The estimate echoes what it was asked, once a sample exists.
    dialogs.estimate_text_function = [this](int format, float quality, int width, int height) {
        // The text is put together by hand here, so the quality is written with `arg`'s default of
        // six significant digits: 0.9f reads `0.9`.
        record(QStringLiteral("DialogsState.estimate_text(%1, %2, %3, %4)").arg(format).arg(quality).arg(width).arg(height));
        // The size asked for comes back in the answer, so 800 by 600 shows as "≈ 800 × 600" and a
        // test can tell from the label which request it belongs to.
        return QStringLiteral("≈ %1 × %2").arg(width).arg(height);
    };
}

// The first layer of a chain: `start_develop_sections` calls this method and
// `start_detail_sections` calls that one. The list is cleared here for all three, and the later
// layers only add handlers.
void CallRecorder::start_develop_controls() {
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (!engine) qFatal("CallRecorder needs its engine as parent");
    using namespace ui::globals;
    UiGlobals& g = UiGlobals::of(*engine);
    calls_.clear();
    record_calls(*this, g.get<ViewportState>().interaction_ended_callback, "ViewportState.interaction_ended");
    record_calls(*this, g.get<MasksState>().add_mask_callback, "MasksState.add_mask");
    record_calls(*this, g.get<MasksState>().select_layer_callback, "MasksState.select_layer");
}

// `adjustments_changed` has no arguments and is recorded here as a bare
// `MasksState.adjustments_changed()`; `start_mask_adjustments` is the one to use when the values
// matter.
void CallRecorder::start_masks() {
    using namespace ui::globals;
    MasksState& m = engine_globals().get<MasksState>();
    calls_.clear();
    record_calls(*this, m.select_layer_callback, "MasksState.select_layer");
    record_calls(*this, m.move_layer_callback, "MasksState.move_layer");
    record_calls(*this, m.duplicate_layer_callback, "MasksState.duplicate_layer");
    record_calls(*this, m.delete_layer_callback, "MasksState.delete_layer");
    record_calls(*this, m.toggle_first_switch_callback, "MasksState.toggle_first_switch");
    record_calls(*this, m.toggle_second_switch_callback, "MasksState.toggle_second_switch");
    record_calls(*this, m.remove_part_callback, "MasksState.remove_part");
    record_calls(*this, m.clear_layer_paint_callback, "MasksState.clear_layer_paint");
    record_calls(*this, m.toggle_mask_mode_callback, "MasksState.toggle_mask_mode");
    record_calls(*this, m.close_tool_callback, "MasksState.close_tool");
    record_calls(*this, m.find_subject_callback, "MasksState.find_subject");
    record_calls(*this, m.add_mask_callback, "MasksState.add_mask");
    record_calls(*this, m.adjustments_changed_callback, "MasksState.adjustments_changed");
}

// Records a single callback, but with the state the controls have written by then, so a test sees
// which value a control changed and that the others stayed as they were.
void CallRecorder::start_mask_adjustments() {
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (!engine) qFatal("CallRecorder needs its engine as parent");
    using namespace ui::globals;
    MasksState& m = UiGlobals::of(*engine).get<MasksState>();
    calls_.clear();
    m.adjustments_changed_callback.install([this, &m] {
        // Tests depend on this order: fifteen values, from the mask's opacity to the colour shift
        // switch, which is written as 1 or 0 to fit among the numbers. A value added in the middle
        // would move those behind it.
        const QList<double> values{m.mask_opacity(), m.exposure(),   m.highlights(),  m.shadows(),
                                   m.brightness(),   m.contrast(),   m.temperature(), m.tint(),
                                   m.saturation(),   m.vibrance(),   m.clarity(),     m.hue_shift(),
                                   m.hue(),          m.color_shift_range(),
                                   m.color_shift_enabled() ? 1.0 : 0.0};
        QStringList parts;
        // The default of six significant digits keeps a float widened to double short, `0.1` for
        // 0.1f. The values are joined by a comma without a blank, unlike the arguments in
        // `call_text`.
        for (const double v : values) parts << QString::number(v);
        record(QStringLiteral("MasksState.adjustments_changed(%1)").arg(parts.join(QLatin1Char(','))));
    });
}

void CallRecorder::start_develop_sections() {
    // This has to come first: it clears the list and ends the process if the parent isn't an
    // engine, which is why the pointer below is used without a check.
    start_develop_controls();
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    using namespace ui::globals;
    UiGlobals& g = UiGlobals::of(*engine);
    auto& develop = g.get<DevelopState>();
    record_calls(*this, develop.auto_tone_callback, "DevelopState.auto_tone");
    record_calls(*this, develop.white_balance_chosen_callback, "DevelopState.white_balance_chosen");
    auto& curve = g.get<CurveState>();
    record_calls(*this, curve.drag_point_callback, "CurveState.drag_point");
    record_calls(*this, curve.remove_point_callback, "CurveState.remove_point");
    record_calls(*this, curve.select_channel_callback, "CurveState.select_channel");
    record_calls(*this, curve.reset_curve_callback, "CurveState.reset_curve");
}

// The top layer of the chain, with the handlers of both methods below it as well as its own.
void CallRecorder::start_detail_sections() {
    start_develop_sections();
    auto& develop = engine_globals().get<ui::globals::DevelopState>();
    // `changed` doesn't say what changed, so the lens profile is read at the moment of the call
    // and recorded with it. A change to any other develop value is recorded with the profile as it
    // stands.
    develop.changed_callback.install(
        [this, &develop] { record(call_text("DevelopState.changed", develop.lens_profile())); });
}

// Counts for one item at a time, starting again from 0 at each call. The filter comes off the old
// item before the pointer is replaced, as the old item couldn't be reached afterwards. Passing
// null ends the counting.
void CallRecorder::count_keys_reaching(QObject* item) {
    if (key_target_) key_target_->removeEventFilter(this);
    key_target_ = item;
    keys_reached_ = 0;
    if (item) item->installEventFilter(this);
}

// Sees an event before the watched item does, so it counts the key presses delivered to the item
// whether or not the item uses them. Releases aren't counted, but repeated presses from a held key
// are.
bool CallRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (watched != key_target_ || event->type() != QEvent::KeyPress) return false;
    // The modifiers pressed before a chord's key are no shortcut of their own.
    switch (static_cast<QKeyEvent*>(event)->key()) {
        // Ctrl+Z arrives as two presses, Control and then Z, and counts as one.
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_Meta: break;
        default: ++keys_reached_;
    }
    // Returning false lets the event go on to the item, so counting doesn't change what the key
    // does.
    return false;
}

}  // namespace vantrel::tests

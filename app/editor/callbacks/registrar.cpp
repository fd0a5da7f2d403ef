/*
 * Wires the window's callbacks to the editor by walking one table of installers. install_all goes
 * through the table in order and lets each usable row attach its handler; rows() shows the same
 * table to callers. The handlers defined here differ in how they reach the editor: some hold the
 * cell weakly and hand it on to a function that borrows for itself, others get the editor and
 * window through shared::install, and the view actions borrow, change and release by hand. The
 * rule behind these choices is that a frame request borrows the editor itself, so no handler may
 * still hold a borrow when it asks for one.
 */
#include "app/editor/callbacks/registrar.hpp"

#include "app/editor/about/show_licences.hpp"
#include "app/editor/callbacks/edit_actions.hpp"
#include "app/editor/callbacks/tool_actions.hpp"
#include "app/editor/catalog_page/catalog_page.hpp"
#include "app/editor/cloud/cloud_backups.hpp"
#include "app/editor/copy_paste/copy_dialog.hpp"
#include "app/editor/copy_paste/paste.hpp"
#include "app/editor/culling/culling.hpp"
#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/export_dialog/dialog.hpp"
#include "app/editor/export_dialog/estimate.hpp"
#include "app/editor/export_dialog/store_options.hpp"
#include "app/editor/export_dialog/watermark_preview.hpp"
#include "app/editor/exporting/export_open_photo.hpp"
#include "app/editor/file_info/show_file_info.hpp"
#include "app/editor/file_watch/file_watch.hpp"
#include "app/editor/film/answer_offer.hpp"
#include "app/editor/film/film_download.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/library_actions/library_actions.hpp"
#include "app/editor/presets/preset_actions.hpp"
#include "app/editor/presets/save_dialog.hpp"
#include "app/editor/settings/settings_actions.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/tools/tool_panels.hpp"
#include "app/editor/updates/updates.hpp"
#include "app/editor/viewport/actions.hpp"
#include "app/library/wiring/library_wiring.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/viewport_state.hpp"

#include <array>
#include <thread>

namespace vantrel::editor::callbacks {
namespace {

using namespace ui::globals;

// Holds nothing: the desktop opens the about page's addresses.
void install_open_link(const Wiring& w) {
    // The lambda captures neither the cell nor the window, so it works the same whether or not the
    // editor is borrowed or still exists. toStdString gives the platform the address as UTF-8.
    w.globals.get<SettingsState>().open_link_callback.install(
        [](const QString& link) { platform::desktop::platform().open_link(link.toStdString()); });
}

// A scroll over the crop overlay becomes the view's own pan or zoom; it holds no borrow, since
// those handlers borrow the editor themselves.
void install_crop_scroll(const Wiring& w) {
    // The QPointer becomes null once the window is destroyed, so a scroll that arrives late is
    // dropped instead of reaching a dead object. The thread id is the one of the thread that runs
    // this installer, which therefore has to be the thread the scrolls arrive on.
    w.globals.get<CropState>().scroll_callback.install(
        [window = QPointer<ui::MainWindowRoot>(&w.window), thread = std::this_thread::get_id()](
            float dx, float dy, float x, float y, quint8 pan) {
            // The thread is compared first, so that on a foreign thread the window pointer isn't
            // looked at.
            if (std::this_thread::get_id() != thread || !window) return;
            // The pan flag comes as a byte and any non-zero value counts as set. The position goes
            // along with the two deltas.
            forward_scroll(*window, dx, dy, x, y, pan != 0);
        });
}

// Accepts the event and does nothing.
void install_no_op(const Wiring& w) { w.globals.get<LibraryState>().no_op_callback.install([] {}); }

// A frame on the next turn of the event loop. Sizes follow property writes that handlers make
// with the editor borrowed, so the request cannot borrow it at once.
void frame_next_turn(const std::weak_ptr<EditorCell>& weak) {
    // A delay of zero still waits until control is back in the event loop, by which time the
    // handler that made the request has returned and given up its borrow. The timer copies the
    // weak pointer, so it doesn't keep the cell alive, and if the cell is gone when the timer
    // fires no frame is asked for.
    ui_timers().once(Millis{0}, [weak] {
        if (auto cell = weak.lock()) frame::request_frame(cell);
    });
}

// Holds the cell only to hand it on: the frame request borrows by itself. The end of a drag asks
// for a frame the same way, so that the frame records the drag as a history step. A drag also
// ends when its slider is hidden under the pointer, from inside the handler that hides it (a
// photo opened while a slider is held): its frame is then asked for on the next turn.
void install_redraw(const Wiring& w) {
    auto& viewport = w.globals.get<ViewportState>();
    // Both callbacks get the same handler, built anew for each with its own weak pointer. The
    // table has a row for the redraw alone, so this loop is where the end of an interaction gets
    // its handler.
    for (auto* callback : {&viewport.redraw_callback, &viewport.interaction_ended_callback})
        callback->install([weak = std::weak_ptr<EditorCell>(w.cell)] {
            auto cell = weak.lock();
            if (!cell) return;
            // A state other than 0 means that a caller further up the stack has the editor
            // borrowed, and a frame request made now would try to borrow it again. For example, a
            // slider released by the user finds 0 and gets its frame at once, while one hidden by
            // the handler that opens a photo finds a borrow and waits for the next turn.
            if (cell->borrow_state() != 0) return frame_next_turn(weak);
            frame::request_frame(cell);
        });
}

// A new canvas size is read by the next frame.
void install_view_resized(const Wiring& w) {
    // The two sizes are ignored, hence the unnamed parameters. Unlike the redraw handler, this one
    // doesn't look at the borrow state but defers every time, so it is right both from inside a
    // handler and outside one.
    w.globals.get<EditorState>().view_resized_callback.install(
        [weak = std::weak_ptr<EditorCell>(w.cell)](double, double) { frame_next_turn(weak); });
}

// The histogram is drawn at the box's size, which the next frame reads from the window.
void install_histogram_resized(const Wiring& w) {
    // Deferred every time, like a canvas resize, since the box can change size while a handler is
    // writing properties with the editor borrowed.
    w.globals.get<EditorState>().histogram_resized_callback.install(
        [weak = std::weak_ptr<EditorCell>(w.cell)] { frame_next_turn(weak); });
}

// A view action: the editor borrowed for the change, released, then a frame for the new view.
// Off the UI thread or with the window gone it does nothing.
template <class... A, class Action>
void install_view_action(const Wiring& w, ui::globals::Callback<A...>& callback, Action action) {
    // The argument types come from the callback, so the action has to accept an Editor& followed
    // by those arguments, or the install doesn't compile. The action is copied into the handler,
    // which outlives this call, and the cell is held weakly so that the handler doesn't own it.
    callback.install([weak = std::weak_ptr<EditorCell>(w.cell), action](A... args) {
        auto cell = weak.lock();
        if (!cell) return;
        {
            // The inner block exists for this borrow: it ends at the closing brace, before the
            // frame is requested. Without the block the borrow would last to the end of the
            // handler and request_frame would meet an editor that is still borrowed.
            auto editor = cell->borrow_mut();
            // Both tests read fields of the editor, which is why they come after the borrow.
            // Returning from here leaves the whole handler, so a refused action asks for no frame
            // either.
            if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
            // The callback's arguments are passed on in their own order, after the editor. With a
            // callback that has none, the action gets the editor alone.
            action(*editor, args...);
        }
        // Asked for after every action that ran, whether or not it moved the view: the action's
        // result isn't looked at.
        frame::request_frame(cell);
    });
}

void install_pan(const Wiring& w) {
    // pan_by works on the editor alone and never sees the window. The borrow, the checks and the
    // frame around it come from install_view_action, as for the drag and zoom installers below.
    install_view_action(w, w.globals.get<EditorState>().pan_callback, viewport::pan_by);
}
void install_image_drag(const Wiring& w) {
    install_view_action(w, w.globals.get<EditorState>().pan_gesture_callback, viewport::image_drag);
}
void install_zoom(const Wiring& w) {
    install_view_action(w, w.globals.get<EditorState>().zoom_callback, viewport::zoom_by);
}
void install_zoom_toggle_at(const Wiring& w) {
    install_view_action(w, w.globals.get<EditorState>().zoom_toggle_at_callback, viewport::zoom_toggle_at);
}
void install_zoom_fit(const Wiring& w) {
    install_view_action(w, w.globals.get<EditorState>().zoom_fit_callback, viewport::zoom_fit);
}
void install_zoom_actual(const Wiring& w) {
    install_view_action(w, w.globals.get<EditorState>().zoom_actual_size_callback, viewport::zoom_actual);
}
void install_zoom_step(const Wiring& w) {
    install_view_action(w, w.globals.get<EditorState>().zoom_step_callback, viewport::zoom_step);
}

// The file-changed dialog's three answers share one callback; its argument picks the answer.
void install_file_changed(const Wiring& w) {
    // The choice is passed on as the byte it came as, and file_watch::answer gives it its meaning.
    // The three rows of the table for this dialog name this one installer, since there is one
    // callback to fill.
    w.globals.get<DialogsState>().file_changed_choice_callback.install(
        [weak = std::weak_ptr<EditorCell>(w.cell)](quint8 choice) {
            if (auto cell = weak.lock()) file_watch::answer(cell, choice);
        });
}

// The export handlers that open a dialog of the desktop take the cell themselves: the dialog may
// answer before it returns.
void install_open_export_dialog(const Wiring& w) {
    // This callback belongs to the window itself, not to one of its globals. The handler takes no
    // borrow before calling open, so open is free to borrow the cell when it needs to.
    w.window.export_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        if (auto cell = weak.lock()) export_dialog::open(cell);
    });
}

void install_export(const Wiring& w) {
    w.globals.get<DialogsState>().export_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        // The platform is looked up at the click, not at install. The shared pointer made by
        // lock() keeps the cell alive until start_export returns, even if its other owners let go
        // meanwhile.
        if (auto cell = weak.lock()) exporting::start_export(cell, platform::desktop::platform());
    });
}

// The export dialog's options into the settings file; then a frame, as after any setting.
void install_store_export_options(const Wiring& w) {
    // The storing handler is made once, here, and moved into the callback. The template argument
    // spells out the function pointer type of store_options, so a change to that function's
    // signature reaches this line by itself.
    auto store = shared::callback_handler<decltype(&export_dialog::store_options)>(w.cell, &export_dialog::store_options);
    w.globals.get<SettingsState>().export_options_changed_callback.install(
        [store = std::move(store), weak = std::weak_ptr<EditorCell>(w.cell)] {
            // Storing comes first and has returned before the frame is requested, so the frame
            // follows the new options. The frame is then requested through the cell, which may be
            // gone by now; in that case the handler ends after the store call.
            store();
            if (auto cell = weak.lock()) frame::request_frame(cell);
        });
}

void install_remove_export_photo(const Wiring& w) {
    // The lambda takes the callback's index as an int and returns nothing, so a result of
    // remove_photo, if it has one, goes no further. The index is handed on as it came, without a
    // range check here.
    shared::install(w.globals.get<DialogsState>().remove_export_photo_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window, int index) {
                        export_dialog::remove_photo(editor, window, index);
                    });
}

void install_refresh_watermark_preview(const Wiring& w) {
    shared::install(w.globals.get<DialogsState>().refresh_watermark_preview_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window) { export_dialog::refresh_preview(editor, window); });
}

void install_preview_watermark_font(const Wiring& w) {
    shared::install(w.globals.get<DialogsState>().preview_watermark_font_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window, int index) {
                        export_dialog::preview_font(editor, window, index);
                    });
}

void install_choose_watermark_graphic(const Wiring& w) {
    // Like the other handlers that open a desktop dialog, this one goes without shared::install
    // and passes the cell on with no borrow held. An answer that comes while the dialog call is
    // still running can then borrow the editor.
    w.globals.get<DialogsState>().pick_watermark_graphic_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        if (auto cell = weak.lock()) export_dialog::choose_graphic(cell, platform::desktop::platform());
    });
}

// Pure: reads only the estimate kept on the UI thread.
void install_estimate_text(const Wiring& w) {
    // Assigned rather than installed, because this one returns a value: the window calls it to get
    // a text. The estimate slot is fetched anew at each call, so the text follows the latest
    // estimate, while the format, quality and size are whatever the window passes at that moment.
    // No cell is captured, so it can be evaluated while the editor is borrowed.
    w.globals.get<DialogsState>().estimate_text_function = [](int format, float quality, int width, int height) {
        return export_dialog::estimate_text(export_dialog::estimate_slot(), format, quality, width, height);
    };
}

void install_ask_stop_export(const Wiring& w) {
    // ask_stop is passed as it is, so its parameters have to fit what shared::install supplies.
    // The same goes for resume below; stop goes through a lambda that also carries the choice.
    shared::install(w.globals.get<DialogsState>().ask_stop_export_callback, w.cell, batch_export::ask_stop);
}

void install_resume_export(const Wiring& w) {
    shared::install(w.globals.get<DialogsState>().continue_export_callback, w.cell, batch_export::resume);
}

void install_stop_export(const Wiring& w) {
    // The choice is passed to batch_export::stop as the byte the dialog sent, with no check of its
    // value here.
    shared::install(w.globals.get<DialogsState>().stop_export_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window, quint8 choice) {
                        batch_export::stop(editor, window, choice);
                    });
}

void install_open_photo(const Wiring& w) {
    // Another callback of the window itself. The cell is passed with no borrow held because the
    // prompt may answer before open_photo_prompt returns.
    w.window.open_photo_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)] {
        if (auto cell = weak.lock()) export_dialog::open_photo_prompt(cell, platform::desktop::platform());
    });
}

// A row holds its group number, the global and the callback it stands for, its installer and the
// name of what handles it. Rows are installed from top to bottom. A row stands for a name, not for
// a distinct installer: presets::install_import is listed under PresetsState and SettingsState,
// and install_file_changed three times, so such an installer runs once for each of its rows. A
// null installer marks a callback that is listed on purpose without a handler. to_array takes the
// length from the list, so a new row needs no count changed.
constexpr std::array kRows = std::to_array<Row>({
    {1, "SettingsState", "export_options_changed", install_store_export_options, "editor::export_dialog::store_options"},
    {1, "SettingsState", "set_switch", settings_page::install_set_switch, "editor::settings::on_switch"},
    {1, "SettingsState", "set_choice", settings_page::install_set_choice, "editor::settings::on_choice"},
    {1, "SettingsState", "row_action", settings_page::install_row_action, "editor::settings::on_row_action"},
    {1, "SettingsState", "refresh_rows", settings_page::install_refresh_rows, "SettingsState.refresh_rows"},
    {1, "SettingsState", "delete_vendor_luts", film::install_delete_vendor_luts, "editor::film::delete_vendor_luts"},
    {1, "SettingsState", "open_link", install_open_link, "SettingsState.open_link"},
    {1, "SettingsState", "open_logs_folder", settings_page::install_open_logs_folder, "editor::settings::open_logs_folder"},
    {2, "DialogsState", "show_licenses", about::install_show_licences, "editor::about::show_licenses"},
    {3, "SettingsState", "check_for_updates", updates::install_check_for_updates, "SettingsState.check_for_updates"},
    {3, "SettingsState", "restart_to_update", updates::install_restart, "editor::updates::restart_now"},
    {4, "DialogsState", "answer_crash_reports", settings_page::install_crash_reports_answer, "editor::settings::on_crash_reports_answer"},
    {5, "PresetsState", "reload_presets", presets::install_reload, "editor::presets::on_reload"},
    {5, "PresetsState", "open_save_dialog", presets::install_open_save_dialog, "editor::presets::open_save_dialog"},
    {5, "PresetsState", "select_preset", presets::install_select, "editor::presets::on_select"},
    {5, "PresetsState", "save_preset", presets::install_save, "editor::presets::save"},
    {5, "PresetsState", "toggle_group", presets::install_toggle_group, "editor::presets::on_toggle_group"},
    {5, "PresetsState", "set_all_groups", presets::install_all_groups, "editor::presets::on_all_groups"},
    {5, "PresetsState", "import_preset", presets::install_import, "editor::presets::pick_import"},
    {5, "PresetsState", "open_presets_folder", presets::install_open_folder, "open_presets_folder"},
    {6, "SettingsState", "settings_opened", settings_page::install_settings_opened, "editor::settings::on_settings_opened"},
    {6, "SettingsState", "delete_preset", presets::install_delete, "editor::presets::delete"},
    {6, "SettingsState", "import_preset", presets::install_import, "editor::presets::pick_import"},
    {6, "SettingsState", "open_presets_folder", presets::install_open_folder, "open_presets_folder"},
    {6, "SettingsState", "back_up_edits", catalog_page::install_back_up, "catalog_page::pick_backup_dialog"},
    {6, "SettingsState", "restore_backup", catalog_page::install_restore, "SettingsState.restore_backup"},
    {6, "SettingsState", "import_edits", catalog_page::install_import, "catalog_page::pick_import"},
    {6, "SettingsState", "save_open_edit", cloud_backups::install_save_open_edit, "cloud::on_save_open_edit"},
    {6, "SettingsState", "restore_cloud_backup", catalog_page::install_restore_cloud, "SettingsState.restore_cloud_backup"},
    {7, "FilmState", "download_profiles", film::install_download, "FilmState.download_profiles"},
    {7, "FilmState", "answer_download_offer", film::install_answer, "editor::film::on_answer"},
    {8, "PresetsState", "hover_preset", presets::install_hover, "editor::presets::on_hover"},
    {8, "PresetsState", "toggle_favourite", presets::install_favourite, "editor::presets::on_favourite"},
    {8, "PresetsState", "apply_preset", presets::install_apply, "editor::presets::on_apply"},
    {9, "CopyPasteState", "copy", copy_paste::install_request_copy, "editor::copy_paste::copy"},
    {9, "CopyPasteState", "set_group", copy_paste::install_set_group, "editor::copy_paste::set_group"},
    {9, "CopyPasteState", "set_all_groups", copy_paste::install_set_all_groups, "editor::copy_paste::set_all_groups"},
    {9, "CopyPasteState", "confirm_copy", copy_paste::install_confirm_copy, "editor::copy_paste::confirm_copy"},
    {9, "CopyPasteState", "paste", copy_paste::install_paste, "editor::copy_paste::paste"},
    {10, "LibraryState", "set_rating", culling::install_set_rating, "editor::culling::set_rating"},
    {10, "LibraryState", "set_flag", culling::install_set_flag, "editor::culling::set_flag"},
    {10, "LibraryState", "open_import_dialog", library_actions::install_open_import_dialog, "library::selection::open_import_dialog"},
    {10, "LibraryState", "stop_import", library_actions::install_stop_import, "editor::importing::stop"},
    {11, "DialogsState", "choose_import_folder", library_actions::install_choose_import_folder, "editor::importing::choose_folder"},
    {11, "DialogsState", "import", library_actions::install_import, "editor::importing::start"},
    {11, "DialogsState", "eject_answered", library_actions::install_eject_answered, "editor::eject::answer_eject"},
    {11, "DialogsState", "card_edit_answered", library_actions::install_card_edit_answered, "editor::navigation::answer_card_edit"},
    {12, "DevelopState", "reset", edit_actions::install_reset, "DevelopState.reset"},
    {12, "DevelopState", "reset_adjustments", edit_actions::install_reset_adjustments, "DevelopState.reset_adjustments"},
    {12, "DevelopState", "values_changed", edit_actions::install_values_changed, "DevelopState.values_changed"},
    {12, "DevelopState", "choose_white_balance", edit_actions::install_choose_white_balance, "DevelopState.choose_white_balance"},
    {13, "EditorState", "hover_pick", edit_actions::install_hover_pick, "EditorState.hover_pick"},
    {13, "EditorState", "pick_at", edit_actions::install_pick_at, "EditorState.pick_at"},
    {14, "DevelopState", "auto_tone", edit_actions::install_auto_tone, "DevelopState.auto_tone"},
    {15, "MainWindow", "open_export_dialog", install_open_export_dialog, "editor::export_dialog::open"},
    {16, "DialogsState", "export_", install_export, "editor::exporting::start_export"},
    {16, "DialogsState", "remove_export_photo", install_remove_export_photo, "editor::export_dialog::remove_photo"},
    {16, "DialogsState", "refresh_watermark_preview", install_refresh_watermark_preview, "editor::export_dialog::refresh_preview"},
    {16, "DialogsState", "preview_watermark_font", install_preview_watermark_font, "editor::export_dialog::preview_font"},
    {16, "DialogsState", "choose_watermark_graphic", install_choose_watermark_graphic, "editor::export_dialog::choose_graphic"},
    {16, "DialogsState", "estimate_text", install_estimate_text, "editor::export_dialog::estimate_text"},
    {16, "DialogsState", "ask_stop_export", install_ask_stop_export, "editor::batch_export::ask_stop"},
    {16, "DialogsState", "resume_export", install_resume_export, "editor::batch_export::resume"},
    {16, "DialogsState", "stop_export", install_stop_export, "editor::batch_export::stop"},
    {17, "MainWindow", "open_photo", install_open_photo, "editor::dialogs::open_photo_prompt"},
    {18, "DialogsState", "show_file_info", install_show_file_info, "editor::show_file_info"},
    {19, "LibraryState", "view_options_changed", library::wiring::install_view_options_changed, "library::on_view_options_changed"},
    {19, "LibraryState", "toggle_location", library_actions::install_toggle_location, "LibraryState.toggle_location"},
    {19, "LibraryState", "open_location", library_actions::install_open_location, "LibraryState.open_location"},
    {19, "LibraryState", "eject_location", library_actions::install_eject_location, "LibraryState.eject_location"},
    {19, "LibraryState", "eject_folder_volume", library_actions::install_eject_folder_volume, "LibraryState.eject_folder_volume"},
    {19, "LibraryState", "no_op", install_no_op, "LibraryState.no_op"},
    {19, "LibraryState", "pick_folder", library_actions::install_pick_folder, "LibraryState.pick_folder"},
    {19, "LibraryState", "select_photo", library_actions::install_select_photo, "LibraryState.select_photo"},
    {19, "LibraryState", "photo_clicked", library::wiring::install_photo_clicked, "library::selection::click"},
    {19, "LibraryState", "select_all", library::wiring::install_select_all, "library::selection::select_all"},
    {19, "LibraryState", "show_photo", library_actions::install_show_photo, "LibraryState.show_photo"},
    {19, "LibraryState", "step_photo", library_actions::install_step_photo, "LibraryState.step_photo"},
    {20, "MainWindow", "show_editor", library_actions::install_show_editor, "MainWindow.show_editor"},
    {21, "LibraryState", "visible_rows_changed", library::wiring::install_visible_range, "editor::navigation::set_visible_range"},
    {21, "LibraryState", "strip_range_changed", library::wiring::install_strip_range, "editor::navigation::set_strip_range"},
    {22, "EditorState", "redraw_view", install_view_resized, "EditorState.redraw"},
    {22, "EditorState", "redraw", install_view_resized, "EditorState.redraw"},
    {22, "EditorState", "pan_by", install_pan, "EditorState.pan_by"},
    {22, "EditorState", "pan_gesture", install_image_drag, "editor::viewport::image_drag"},
    {22, "EditorState", "zoom_by", install_zoom, "EditorState.zoom_by"},
    {22, "EditorState", "zoom_toggle_at", install_zoom_toggle_at, "EditorState.zoom_toggle_at"},
    {22, "EditorState", "zoom_fit", install_zoom_fit, "EditorState.zoom_fit"},
    {22, "EditorState", "zoom_actual", install_zoom_actual, "EditorState.zoom_actual"},
    {22, "EditorState", "toggle_zoom", edit_actions::install_toggle_zoom, "EditorState.toggle_zoom"},
    {22, "EditorState", "zoom_step", install_zoom_step, "EditorState.zoom_step"},
    {22, "EditorState", "histogram_resized", install_histogram_resized, "EditorState.histogram_resized"},
    {22, "EditorState", "navigator_pointer", edit_actions::install_navigator_pointer, "EditorState.navigator_pointer"},
    {22, "EditorState", "show_before", edit_actions::install_show_before, "EditorState.show_before"},
    {22, "EditorState", "show_clipping", edit_actions::install_show_clipping, "EditorState.show_clipping"},
    {23, "MasksState", "add_mask", tool_actions::install_add_mask, "editor::masks::add_mask"},
    {23, "MasksState", "toggle_mask_mode", tool_actions::install_mask_panel, "editor::masks::toggle_mask_mode"},
    {23, "MasksState", "close_panel", tool_actions::install_close_masks, "editor::masks::close_panel"},
    {23, "MasksState", "select_layer", tool_actions::install_select_mask, "image_develop::masks::layers::select_layer"},
    {23, "MasksState", "remove_strokes", tool_actions::install_remove_part, "MasksState.remove_strokes"},
    {23, "MasksState", "duplicate_mask", tool_actions::install_duplicate_mask, "image_develop::masks::layers::duplicate_layer"},
    {23, "MasksState", "toggle_invert", tool_actions::install_invert_mask, "image_develop::masks::layers::toggle_second_switch"},
    {23, "MasksState", "delete_mask", tool_actions::install_delete_mask, "editor::masks::delete_mask"},
    {23, "MasksState", "move_mask", tool_actions::install_move_mask, "image_develop::masks::layers::move_layer"},
    {23, "MasksState", "toggle_visible", tool_actions::install_show_mask, "image_develop::masks::layers::toggle_first_switch"},
    {23, "MasksState", "adjustments_changed", tool_actions::install_mask_adjustments, "editor::masks::apply_adjustments"},
    {23, "MasksState", "clear_paint", tool_actions::install_clear_paint, "image_develop::masks::layers::clear_layer_paint"},
    {23, "MasksState", "canvas_gesture", tool_actions::install_mask_gesture, "MasksState.canvas_gesture"},
    {23, "MasksState", "drag_handle", tool_actions::install_mask_handle, "editor::masks::drag_handle"},
    {23, "MasksState", "toggle_overlay", tool_actions::install_mask_overlay, "editor::masks::toggle_overlay"},
    {24, "CurveState", "choose_channel", edit_actions::install_choose_channel, "CurveState.choose_channel"},
    {24, "CurveState", "drag_point", edit_actions::install_drag_point, "CurveState.drag_point"},
    {24, "CurveState", "remove_point", edit_actions::install_remove_point, "CurveState.remove_point"},
    {24, "CurveState", "reset_channel", edit_actions::install_reset_channel, "CurveState.reset_channel"},
    {25, "CropState", "toggle_crop", tool_actions::install_toggle_crop, "editor::tools::toggle_crop"},
    {25, "CropState", "done", tool_actions::install_crop_done, "CropState.done"},
    {25, "CropState", "cancel", tool_actions::install_crop_cancel, "CropState.cancel"},
    {25, "CropState", "reset", tool_actions::install_crop_reset, "CropState.reset"},
    {25, "CropState", "toggle_orientation", tool_actions::install_crop_orientation, "CropState.toggle_orientation"},
    {25, "CropState", "set_straighten", tool_actions::install_crop_straighten, "CropState.set_straighten"},
    {25, "CropState", "rotate", tool_actions::install_crop_rotate, "CropState.rotate"},
    {25, "CropState", "set_locked", tool_actions::install_crop_locked, "CropState.set_locked"},
    {25, "CropState", "choose_aspect", tool_actions::install_crop_aspect, "CropState.choose_aspect"},
    {25, "CropState", "drag_handle", tool_actions::install_crop_handle, "CropState.drag_handle"},
    {25, "CropState", "drag_straighten", tool_actions::install_crop_straighten_drag, "CropState.drag_straighten"},
    {25, "CropState", "geometry_changed", nullptr, "CropState.geometry_changed"},  // none: each frame writes the crop box
    {25, "CropState", "scroll", install_crop_scroll, "editor::forward_scroll"},
    {26, "HealState", "toggle_spot_removal", tool_actions::install_toggle_spots, "editor::tools::toggle_spot_removal"},
    {26, "HealState", "close_tool", tool_actions::install_close_spots, "HealState.close_tool"},
    {26, "HealState", "pointer", tool_actions::install_spot_pointer, "HealState.pointer"},
    {26, "HealState", "select_at", tool_actions::install_spot_select_at, "HealState.select_at"},
    {26, "HealState", "settings_changed", tool_actions::install_spot_settings, "HealState.settings_changed"},
    {26, "HealState", "scale_size", tool_actions::install_spot_scale, "HealState.scale_size"},
    {26, "HealState", "adjust_feather", tool_actions::install_spot_feather, "HealState.adjust_feather"},
    {26, "HealState", "delete_selected", tool_actions::install_spot_delete_selected, "HealState.delete_selected"},
    {26, "HealState", "clear_spots", tool_actions::install_spot_clear, "HealState.clear_spots"},
    {26, "HealState", "select_spot", tool_actions::install_spot_select, "HealState.select_spot"},
    {26, "HealState", "delete_spot", tool_actions::install_spot_delete, "HealState.delete_spot"},
    {27, "HistoryState", "undo", edit_actions::install_undo, "HistoryState.undo"},
    {27, "HistoryState", "redo", edit_actions::install_redo, "HistoryState.redo"},
    {27, "HistoryState", "select_step", edit_actions::install_select_step, "HistoryState.select_step"},
    {27, "HistoryState", "clear", edit_actions::install_clear_history, "HistoryState.clear"},
    {27, "HistoryState", "refresh", edit_actions::install_refresh_history, "HistoryState.refresh"},
    {28, "ViewportState", "redraw", install_redraw, "ViewportState.redraw"},
    {29, "DialogsState", "file_changed_keep", install_file_changed, "DialogsState.file_changed_choice"},
    {29, "DialogsState", "file_changed_reload", install_file_changed, "DialogsState.file_changed_choice"},
    {29, "DialogsState", "file_changed_close", install_file_changed, "DialogsState.file_changed_choice"},
});

}  // namespace

// The span looks into the static table, so it stays valid for the whole run and copies nothing. It
// covers every row, also those that install_all passes over, so a caller that counts rows
// shouldn't take the number for that of installed handlers.
std::span<const Row> rows() { return kRows; }

// Runs the installers in table order on the calling thread. That matters for the crop scroll,
// which remembers the thread it was installed on and ignores scrolls from others, so call this on
// the UI thread. `installed` is optional and hears of each row that was really installed.
void install_all(const Wiring& wiring, bool offer_updates, const std::function<void(const Row&)>& installed) {
    for (const Row& row : kRows) {
        // Two kinds of row are passed over: those with a null installer, such as CropState's
        // geometry_changed, and, when updates aren't offered, those of the update group. With
        // offer_updates true, a null installer is the sole reason to skip. The null test also
        // guards the call below, which goes through this pointer.
        if (!row.install || (row.group == kUpdateGroup && !offer_updates)) continue;
        row.install(wiring);
        // Told after the installer has returned, so the report never runs ahead of the handler,
        // and skipped rows aren't reported. The test is needed because calling an empty
        // std::function throws std::bad_function_call.
        if (installed) installed(row);
    }
}

}  // namespace vantrel::editor::callbacks

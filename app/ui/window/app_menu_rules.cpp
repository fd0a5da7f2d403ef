/*
 * Turns one snapshot of window state into the title, enabled flag and check mark of the menu
 * entries, keeping nothing between calls. Conditions that several entries share are worked out
 * first, then each entry is written into the slot its enum value names. The toggle for the history
 * panel is a separate pure function.
 */
#include "app/ui/window/app_menu_rules.hpp"

namespace vantrel::ui::window {
namespace {

MenuItemState plain(std::string title, bool enabled = true) { return {std::move(title), enabled, false, false}; }
MenuItemState check(std::string title, bool enabled, bool checked) { return {std::move(title), enabled, true, checked}; }

}  // namespace

MenuStates menu_states(const MenuInputs& in) {
    const bool loaded = in.photo_state == 3;
    const bool has_current = in.current_index >= 0;
    // On the editor page the open photo counts; in the library the current one.
    const bool page_photo = in.editor_showing ? loaded : has_current;
    const bool page_editable = in.editor_showing ? in.photo_editable : has_current;
    // Stricter than page_editable: false in the library even with a current photo, so undo, redo,
    // history and crop stay disabled there.
    const bool editing = in.photo_editable && in.editor_showing;
    const bool stepping = editing && in.history_ready;

    MenuStates s;
    // The enum value is the array index. A slot that is never assigned keeps the defaults: an
    // empty title, yet enabled.
    auto at = [&s](MenuItem item) -> MenuItemState& { return s[static_cast<std::size_t>(item)]; };
    at(MenuItem::open_folder) = plain("Open Folder\u2026");
    at(MenuItem::open_photo) = plain("Open Photo\u2026");
    at(MenuItem::export_) = plain("Export\u2026", page_editable && in.export_target.empty());
    at(MenuItem::file_info) = plain("File Info", page_photo);
    at(MenuItem::settings) = plain("Settings\u2026");

    // The title depends on can_undo alone, so it can name a step while the entry is disabled
    // because the history is not ready.
    at(MenuItem::undo) = plain(in.can_undo ? "Undo " + in.undo_label : "Undo", stepping && in.can_undo);
    at(MenuItem::redo) = plain(in.can_redo ? "Redo " + in.redo_label : "Redo", stepping && in.can_redo);
    at(MenuItem::copy_settings) = plain("Copy Settings\u2026", page_photo);
    at(MenuItem::paste_settings) = plain(in.can_paste ? "Paste Settings of " + in.copied_label : "Paste Settings",
                                         in.can_paste && page_editable);
    at(MenuItem::edit_history) = check("Edit History", editing, in.history_open);

    at(MenuItem::library) = check("Library", true, !in.editor_showing);
    // A photo in the editor without an open folder leaves both Library and Develop unchecked.
    at(MenuItem::develop) = check("Develop", has_current, in.folder_open && in.editor_showing);
    at(MenuItem::filmstrip) = check("Filmstrip", in.folder_open, in.filmstrip_visible);
    at(MenuItem::zoom_in) = plain("Zoom In", loaded);
    at(MenuItem::zoom_out) = plain("Zoom Out", loaded);
    at(MenuItem::fit) = plain("Fit", loaded);
    at(MenuItem::actual_size) = plain("Actual Size", loaded);
    at(MenuItem::show_original) = check("Show Original", loaded && in.editor_showing && !in.crop_active, in.show_original);
    at(MenuItem::show_clipping) = check("Show Clipping", loaded && in.editor_showing, in.show_clipping);

    at(MenuItem::previous_photo) = plain("Previous Photo", in.folder_open && in.current_index > 0);
    // With 5 photos, index 3 passes (3 < 4) and index 4, the last, does not.
    at(MenuItem::next_photo) =
        plain("Next Photo", in.folder_open && in.photo_count >= 0 && in.current_index < in.photo_count - 1);
    at(MenuItem::crop) = check("Crop & Straighten", editing, in.crop_active);
    at(MenuItem::reset) = plain(in.camera_rendering ? "Reset to Camera Rendering" : "Reset All Adjustments",
                                in.photo_editable);
    return s;
}

HistoryToggle toggle_history(bool history_open) { return {!history_open, !history_open}; }

}  // namespace vantrel::ui::window

/*
 * Takes a photo's edit to the settings clipboard in two steps: a request parks the edit in
 * `copy_source`, and the confirmation moves it on into `copied_settings`. The edit comes straight
 * from the editor for the open photo, otherwise from the store thread, whose answer is handed to
 * the UI before the dialog opens. In between, the tick handlers change `copy_groups` in the
 * settings and redraw the rows from the parked edit.
 */
#include "app/editor/copy_paste/copy_dialog.hpp"

#include "app/editor/copy_paste/group_rows.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/library/model/library.hpp"
#include "app/platform/desktop/folders.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "store/thread/edit_store.hpp"

namespace vantrel::editor::copy_paste {

using ui::globals::CopyPasteState;

void open_dialog(Editor& editor, CopyPasteState& state, vantrel_core::edit::Edit source, std::string file_name) {
    // The name is shown before the next line moves it away.
    state.set_source_name(QString::fromStdString(file_name));
    editor.copy_source.emplace(std::move(source), std::move(file_name));
    push_groups(editor, state);
    state.set_dialog_visible(true);
}

void push_groups(Editor& editor, CopyPasteState& state) {
    if (!editor.copy_source) return;
    push_copy_rows(state, editor.copy_source->first, editor.settings.copy_groups);
}

void confirm_copy(Editor& editor, CopyPasteState& state, ui::MainWindowRoot& window) {
    // The dialog closes and the ticks are saved even when no source is pending.
    state.set_dialog_visible(false);
    editor.settings.save();
    if (!editor.copy_source) return;
    auto [edit, name] = std::move(*editor.copy_source);
    // With the source gone, a repeated confirmation stops at the check above and leaves the
    // clipboard as it is.
    editor.copy_source.reset();
    // The whole edit is kept next to a copy of the ticked groups, so later ticks don't alter what
    // was copied.
    editor.copied_settings = CopiedSettings{std::move(edit), editor.settings.copy_groups, name};
    state.set_has_copied(true);
    state.set_source_name(QString::fromStdString(name));
    const QString text = QStringLiteral("Copied the settings of ") + QString::fromStdString(name);
    window.set_status_text(text);
    show_status(window, text);
}

void request_copy(Editor& editor, CopyPasteState& state, ui::MainWindowRoot& window) {
    std::optional<std::filesystem::path> source;
    if (window.editor_showing())
        source = editor.file;
    else if (editor.library)
        source = editor.library->current_path();
    if (!source) return;
    std::string name = platform::desktop::path_display(source->filename());
    // This also holds on the library page when the focused photo is the open one: the edit in the
    // editor is used, not the stored one.
    if (editor.file && *editor.file == *source && editor.saved_edit) {
        open_dialog(editor, state, editor.edit, std::move(name));
        return;
    }
    if (!editor.store) return;
    // The photo's edit as it shows, from the store thread, which alone holds the catalog and
    // knows what waits to be written into it.
    vantrel_store::load_edit_then(*editor.store, *source,
                                  [name = std::move(name)](std::optional<vantrel_core::edit::Edit> shown) mutable {
                                      // A photo without a stored edit gives a default edit, so the
                                      // dialog still opens, with no group marked as edited.
                                      shared::hand_to_ui([edit = shown.value_or(vantrel_core::edit::Edit{}),
                                                          name = std::move(name)](Editor& editor, ui::MainWindowRoot& window) {
                                          open_dialog(editor, ui::globals::UiGlobals::of(window).get<CopyPasteState>(),
                                                      edit, name);
                                      });
                                  });
}

void install_request_copy(const callbacks::Wiring& w) {
    auto& state = w.globals.get<CopyPasteState>();
    shared::install(state.copy_callback, w.cell, [&state](Editor& editor, ui::MainWindowRoot& window) {
        request_copy(editor, state, window);
    });
}

void install_set_group(const callbacks::Wiring& w) {
    auto& state = w.globals.get<CopyPasteState>();
    shared::install(state.toggle_group_callback, w.cell, [&state](Editor& editor, ui::MainWindowRoot&, int row, quint8 on) {
        // A row past the last group changes nothing, so the rows aren't written again.
        if (tick_row(editor.settings.copy_groups, copy_row_group(row), on != 0)) push_groups(editor, state);
    });
}

void install_set_all_groups(const callbacks::Wiring& w) {
    auto& state = w.globals.get<CopyPasteState>();
    shared::install(state.set_all_groups_callback, w.cell, [&state](Editor& editor, ui::MainWindowRoot&, quint8 on) {
        // The last argument picks the copy dialog's nine groups, not the preset dialog's seven.
        tick_all(editor.settings.copy_groups, on != 0, false);
        push_groups(editor, state);
    });
}

void install_confirm_copy(const callbacks::Wiring& w) {
    auto& state = w.globals.get<CopyPasteState>();
    shared::install(state.confirm_copy_callback, w.cell, [&state](Editor& editor, ui::MainWindowRoot& window) {
        confirm_copy(editor, state, window);
    });
}

}  // namespace vantrel::editor::copy_paste

/*
 * Compares the open file's stamp with the one the editor remembers and, on a difference, raises
 * the file-changed dialog through DialogsState. check() runs on each tick and leaves at once
 * unless a question makes sense; answer() hides the dialog and then keeps, reloads or closes the
 * photo. The remembered stamp is their shared state: it decides whether the next tick asks again.
 */
#include "app/editor/file_watch/file_watch.hpp"

#include "app/editor/close_photo.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"

#include <QPointer>

#include <thread>

namespace vantrel::editor::file_watch {
namespace {

constexpr std::string_view kTarget = "vantrel::editor::file_watch";

void show(ui::MainWindowRoot& window, const std::filesystem::path& path, FileChange kind) {
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    dialogs.set_file_changed_name(QString::fromStdString(load::file_name_of(path)));
    dialogs.set_file_changed(static_cast<int>(kind));
}

}  // namespace

void hide_file_changed(ui::MainWindowRoot& window) {
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    dialogs.set_file_changed(static_cast<int>(FileChange::None));
}

void check(const std::shared_ptr<EditorCell>& cell) {
    // A tick that finds the editor in use gives up; the next one compares the same stamps, so no
    // change is missed.
    auto editor = cell->try_borrow_mut();
    if (!editor) return;
    auto& e = **editor;
    if (std::this_thread::get_id() != e.ui_thread || !e.window) return;
    auto& window = *e.window;
    const auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    // A dialog already up blocks further ticks, so one change doesn't raise the question again and
    // again.
    if (!window.editor_showing() || window.photo_state() != 3 || dialogs.file_changed() != 0 || !e.file) return;
    if (!e.file_stamp) return;
    const auto now = file_stamp(*e.file);
    FileChange kind;
    if (!now) {
        base::log::info(kTarget, "{} is gone", e.file->string());
        // Nothing is lost: the edit goes to the store before anything is asked.
        save_open_edit(e);
        kind = FileChange::Missing;
    } else if (stamp_changed(*e.file_stamp, *now)) {
        base::log::info(kTarget, "{} changed on disk", e.file->string());
        kind = FileChange::Changed;
    } else {
        return;
    }
    show(window, *e.file, kind);
}

void answer(const std::shared_ptr<EditorCell>& cell, std::uint8_t choice) {
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread) return;
    QPointer<ui::MainWindowRoot> window = editor->window;
    if (!window) return;
    hide_file_changed(*window);
    switch (static_cast<Answer>(choice)) {
    case Answer::Keep:
        // Takes the file's present state as the new reference, so the change just answered isn't
        // reported again. If the file is gone the stamp becomes none, and check() stays quiet
        // while there is none.
        editor->file_stamp = editor->file ? file_stamp(*editor->file) : std::nullopt;
        return;
    case Answer::Reload:
        // The edit is sent to the store right below, so the timer's pending commit is called off
        // first.
        if (editor->commit_timer) editor->commit_timer->stop();
        if (editor->saved_edit) {
            send_edit_to_store(*editor, editor->edit.without_empty_masks());
            editor->saved_history_revision.reset();
            save_edit_history(*editor);
        }
        // reload_photo gets the cell and not the editor, so the borrow taken above has to end
        // before the call.
        editor.release();
        load::reload_photo(cell);
        return;
    case Answer::Close:
        clear_photo(*editor, *window);
        return;
    }
}

}  // namespace vantrel::editor::file_watch

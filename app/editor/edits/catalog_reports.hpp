#pragma once
// How the edit store thread reaches the user: its notices and status texts are handed to the UI
// thread and shown there while the main window exists.
#include "app/editor/editor.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "store/thread/run.hpp"

#include <QPointer>

#include <string>
#include <string_view>

namespace vantrel::editor {

namespace shared {
// Run on the UI thread: show the notice or status while the window exists; otherwise drop it.
void show_notice_later(const std::string& title, const std::string& text, const QPointer<ui::MainWindowRoot>& window);
void show_status_later(const std::string& text, const QPointer<ui::MainWindowRoot>& window);
}  // namespace shared

namespace edits {
// The store thread's view of the main window, taken on the UI thread.
vantrel_store::thread::Ui store_ui(QPointer<ui::MainWindowRoot> window);

// Said in the status line for as long as the photos show without their saved edits.
inline constexpr std::string_view kEditsHiddenText =
    "Saved edits are hidden: the catalog is in use by another VANTReL window";
// The catalog opened, or could not: the status line says so while it lasts, and once it opens
// the open photo and the thumbnails are shown again with their saved edits.
void set_edits_hidden(Editor& editor, ui::MainWindowRoot& window, bool hidden);
// The photos' saved edits and marks read again, and the open photo reopened: they changed under them.
void show_saved_edits_again(Editor& editor);
// The same without saving the open edit first: the catalog's job that changed them (an import, a
// restore) saved it before it began.
void show_stored_edits(Editor& editor);
// Over the photo while its saved edit is hidden, in the pill the photo's own notices use.
void push_edits_hidden_notice(Editor& editor, ui::MainWindowRoot& window);
// Over the photo while its stored edit can't be read: it is kept, and changes aren't saved.
void push_unreadable_edit_notice(Editor& editor, ui::MainWindowRoot& window);
// An export made while the edits were hidden says that it has the photos without them.
void tell_export_without_edits(Editor& editor, ui::MainWindowRoot& window);
}  // namespace edits

}  // namespace vantrel::editor

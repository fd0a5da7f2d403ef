#pragma once
// How the edit store thread reaches the user: its notices and status texts are handed to the UI
// thread and shown there while the main window exists.
#include "app/ui/window/main_window_root.hpp"
#include "store/thread/run.hpp"

#include <QPointer>

#include <string>

namespace vantrel::editor {

namespace shared {
// Run on the UI thread: show the notice or status while the window exists; otherwise drop it.
void show_notice_later(const std::string& title, const std::string& text, const QPointer<ui::MainWindowRoot>& window);
void show_status_later(const std::string& text, const QPointer<ui::MainWindowRoot>& window);
}  // namespace shared

namespace edits {
// The store thread's view of the main window, taken on the UI thread.
vantrel_store::thread::Ui store_ui(QPointer<ui::MainWindowRoot> window);
}  // namespace edits

}  // namespace vantrel::editor

#pragma once
// The import from the card shown in the library: started from the import dialog, stopped from
// the card panel, run on its own thread, and reported on the UI thread at the end.
#include "app/editor/editor.hpp"
#include "app/editor/importing/import_run.hpp"

#include <memory>

namespace vantrel::editor::importing {

void start(Editor& editor, ui::MainWindowRoot& window);
void choose_folder(const std::shared_ptr<EditorCell>& cell);
void stop(Editor& editor);
void show_progress(ui::MainWindowRoot& window, std::size_t position, std::size_t count);
void finish(Editor& editor, ui::MainWindowRoot& window, const ImportOutcome& outcome);

// The import dialog's destination: the chosen folder, else the user's pictures folder.
void push_import_destination(const Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::importing

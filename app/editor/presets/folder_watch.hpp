#pragma once
// Keeps the editor's preset list in step with the presets folder: when files there change (a
// preset copied in by hand, one removed), the folder is read again on a job thread and the list
// and the picker follow on the UI thread. Nothing reads the folder on the UI thread for it.
#include "app/editor/editor.hpp"

#include <filesystem>
#include <memory>

namespace vantrel::editor::presets {

// Starts watching for the editor's window (the watch ends with the window). The configuration
// folder is watched too, so that a presets folder made later is found.
void watch_folder(const std::shared_ptr<EditorCell>& cell, ui::MainWindowRoot& window);

// Reads the folder on a job thread and puts its presets into the editor's list.
void refresh_from_folder(const std::filesystem::path& folder);

}  // namespace vantrel::editor::presets

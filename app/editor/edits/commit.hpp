#pragma once
// Committing the open photo's edit: only a changed edit goes to the edit store, with its history.
#include "app/editor/editor.hpp"

#include <filesystem>
#include <optional>

namespace vantrel::editor {

// Sends the open edit to the store when it differs from the stored one and saves the history
// when it changed. Does nothing while no edit is stored for the photo (none open, or it is still
// loading or failed to load): a default edit must never overwrite the stored one.
void save_open_edit(Editor& editor);
// Records the RAW engine, sends the edit and makes it the stored edit.
void send_edit_to_store(Editor& editor, vantrel_core::edit::Edit edit);
// Sends the history when its revision moved since the last time.
void save_edit_history(Editor& editor);
// The file's size and modification time; none when its metadata can't be read.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);
// Whether two stamps say the file changed.
bool stamp_changed(const FileStamp& known, const FileStamp& now);

}  // namespace vantrel::editor

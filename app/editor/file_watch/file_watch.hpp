#pragma once
// Noticing that another program changed or removed the open photo's file, and the three
// answers of the file-changed dialog.
#include "app/editor/editor.hpp"

#include <cstdint>
#include <memory>

namespace vantrel::editor::file_watch {

enum class FileChange : std::uint8_t { None = 0, Changed = 1, Missing = 2 };

// The dialog's answers as `file_changed_choice` carries them.
enum class Answer : std::uint8_t { Keep = 0, Reload = 1, Close = 2 };

// The repeated timer's tick: skipped while the editor is borrowed.
void check(const std::shared_ptr<EditorCell>& cell);

// Hides the dialog.
void hide_file_changed(ui::MainWindowRoot& window);

// The dialog's answer; takes the cell (no borrow held).
void answer(const std::shared_ptr<EditorCell>& cell, std::uint8_t choice);

}  // namespace vantrel::editor::file_watch

#pragma once
// Closing the open photo and resetting the per-photo tool state.
#include "app/editor/editor.hpp"

#include <string>

namespace vantrel::editor {

// The last " · " piece of the description into `photo_details` (none when empty).
void push_photo_details(Editor& editor, ui::MainWindowRoot& window, const std::string& text);
// Releases the open photo and puts crop, masks and spots back to nothing.
void reset_photo_state(Editor& editor, ui::MainWindowRoot& window);
// Commits, forgets the photo and empties every per-photo text of the window.
void clear_photo(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor

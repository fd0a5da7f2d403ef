#pragma once
// Where a run ends, kept in the settings so that the next start can reopen it.
#include "app/editor/editor.hpp"
#include "app/settings/settings.hpp"

#include <filesystem>
#include <optional>

namespace vantrel::editor {

// None without an open folder. Editing while a photo is open and the editor shows; the photo is
// the open one then, else the library's current photo.
std::optional<settings::LastSession> session_at_exit(const std::optional<std::filesystem::path>& folder,
                                                     const std::optional<std::filesystem::path>& open_photo,
                                                     bool editor_showing,
                                                     const std::optional<std::filesystem::path>& current);

// The same from the editor and the main window's editor flag.
std::optional<settings::LastSession> session_at_exit(const Editor& editor, bool editor_showing);

}  // namespace vantrel::editor

#pragma once
// Moving between the library grid and the editor, between photos and between folders. Every
// operation takes the cell with no borrow held, and does nothing off the UI thread or once the
// main window is gone.
#include "app/editor/editor.hpp"
#include "base/error.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace vantrel::library {
class Library;
}

namespace vantrel::editor::navigation {

inline constexpr std::string_view kTarget = "vantrel::editor::navigation";

// Selects the photo at a view row (clamped) and shows it in the editor; the photo already open
// is shown again without decoding.
void show_photo_at(const std::shared_ptr<EditorCell>& cell, std::int32_t index);
// Opens a photo by its path, switching the library to its folder when needed.
void go_to_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path path);
// Opens a folder in the library (not read again when it is the open one) and shows the library.
void open_folder(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder,
                 std::optional<std::filesystem::path> select);
// The same, selecting the open photo when the folder holds it.
void open_folder_plain(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder);
// A folder the user picked: something else there (a file, a FIFO) is said once and the library
// stays as it was; otherwise as open_folder_plain.
void open_picked_folder(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& picked);
void back_to_library(const std::shared_ptr<EditorCell>& cell);
// The answer to "edit on the memory card?".
void answer_card_edit(const std::shared_ptr<EditorCell>& cell, bool open_anyway);
// A path handed over by a later start of the program or dropped onto the window: brings the
// window forward, then opens the folder or the photo.
void open_handed_path(std::optional<std::filesystem::path> path);

// Whether a photo may be opened now: not on a memory card, or on one the user allowed. Otherwise
// keeps the request and raises the card prompt.
bool card_edit_allowed(Editor& editor, const std::filesystem::path& photo, NavTarget target);

// Completions of the folder reads.
void on_folder_opened(const std::filesystem::path& folder, library::Library& library, const base::Error* error);
void on_photo_folder_listed(library::Library& library, const base::Error* error);

}  // namespace vantrel::editor::navigation

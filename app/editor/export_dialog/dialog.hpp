#pragma once
// The export dialog's own actions: filling it when it opens, removing a photo from its list, the
// watermark font list and keeping a chosen watermark graphic.
#include "app/editor/editor.hpp"
#include "app/editor/export_dialog/watermark_picture.hpp"
#include "base/error.hpp"

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::platform {
class Platform;
}

namespace vantrel::editor::export_dialog {

inline constexpr std::string_view kTarget = "vantrel::editor::export_dialog";

// The main window's "open the export dialog": the open photo on the editor page, else the
// library's selected photos (or its current one) with the thumbnails they have.
void open(const std::shared_ptr<EditorCell>& cell);

// The library's side of opening: the list, its thumbnails' aspect and the dialog's counts.
void open_for_photos(Editor& editor, ui::MainWindowRoot& window,
                     std::vector<std::pair<std::filesystem::path, std::optional<QImage>>> photos);

// A negative index counts as 0; one past the end changes nothing.
void remove_photo(Editor& editor, ui::MainWindowRoot& window, int index);

// The size fields for the photo's size and proportions, and the font list (listed once).
void fill_size_and_fonts(Editor& editor, ui::MainWindowRoot& window,
                         std::optional<std::pair<std::uint32_t, std::uint32_t>> photo, float aspect);

// The system's font families with `current` first when they lack it.
std::vector<std::string> font_names(const std::string& current);
// The font-list job thread's body; hands the list to the UI thread.
void list_fonts(std::string current);
void show_fonts(ui::MainWindowRoot& window, const std::vector<std::string>& names);

// Copies a usable graphic into "Watermarks" of the configuration folder (unless it lies there
// already); the kept path.
base::Result<std::filesystem::path> keep_graphic_file(const std::filesystem::path& chosen,
                                                      const std::optional<std::filesystem::path>& config);
// Continuation of the graphic file dialog: the file is checked and kept on a job thread, then
// `use_graphic` runs on the UI thread with the outcome.
void keep_graphic(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& chosen);
// The kept graphic becomes the watermark (saved in the settings, previewed); a failure is a notice.
void use_graphic(Editor& editor, ui::MainWindowRoot& window, const std::filesystem::path& chosen,
                 const base::Result<std::filesystem::path>& kept);
void choose_graphic(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform);

// "Open a photo…": the photo dialog, then the photo in the editor.
void open_photo_prompt(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform);

}  // namespace vantrel::editor::export_dialog

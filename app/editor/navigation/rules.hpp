#pragma once
// The decisions of moving between the library and the editor that need no window: the folder's
// written form under a cloud-drive location, the view kept for the next photo, the card a photo
// lies on.
#include "app/editor/editor.hpp"
#include "app/library/model/places.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::editor::navigation {

// The prologue's check: on the UI thread with the main window alive.
inline bool usable(const Editor& editor) { return std::this_thread::get_id() == editor.ui_thread && editor.window; }

// The folder as the library opens it: a folder inside a cloud-drive location keeps that
// location's own path even when reached through a link; the resolved form is only used to match.
std::filesystem::path written_form(const std::filesystem::path& folder, const std::vector<library::Location>& locations);

// Why `path` can't be opened as the library's folder, as a notice says it: "{path} isn't a folder"
// for anything there but a folder (a file, a FIFO, a socket, a device, a link that leads
// nowhere), else the system's error; none for a folder or a link to one. Nothing is opened.
std::optional<std::string> not_a_folder(const std::filesystem::path& path);

// The memory card (a card location that holds the path), when there is one.
std::optional<std::filesystem::path> card_of(const std::filesystem::path& path,
                                             const std::vector<library::Location>& locations);

// Where the view stood, for the next photo: only while the editor was shown, zoomed (not fit)
// with a photo open (`image` its size).
std::optional<KeepView> keep_view_of(bool editing, bool fit, std::optional<std::pair<std::uint32_t, std::uint32_t>> image,
                                     std::array<float, 2> pan, float zoom, std::array<std::uint32_t, 4> viewport_size);

}  // namespace vantrel::editor::navigation

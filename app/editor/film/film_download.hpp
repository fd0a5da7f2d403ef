#pragma once
// The camera maker's colour profiles (film-simulation LUTs): their download on a worker thread
// with its progress and outcome on the UI thread, the rescan of the film looks afterwards, and
// deleting what was downloaded.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "app/luts/download_pack.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace vantrel::editor::film {

inline constexpr std::string_view kTarget = "vantrel::editor::film";

// `film_download_state`: what the banner shows.
inline constexpr std::uint32_t kIdle = 0;
inline constexpr std::uint32_t kDownloading = 1;
inline constexpr std::uint32_t kFailed = 2;

// Starts the download of the maker's pack into `folder` (default: the maker's LUT folder)
// unless one runs. Takes the cell: call it with no borrow held. `options` carry where the pack
// comes from; the progress report is set here.
void reload_film_luts(const std::shared_ptr<EditorCell>& cell, luts::DownloadOptions options = {},
                      std::optional<std::filesystem::path> folder = std::nullopt);

// The worker thread's body.
void download_job(std::filesystem::path folder, luts::DownloadOptions options);
// On the UI thread: a new whole percentage, then the outcome.
void show_progress(std::uint32_t percent);
void on_downloaded(base::Result<std::size_t> outcome, const std::filesystem::path& folder);

// Removes "LUTs/vendor" in the configuration folder and rescans the film looks; refused while a
// download runs.
void delete_vendor_luts(Editor& editor, ui::MainWindowRoot& window);

// The film looks read again from `folder` (none: no looks).
void rescan(Editor& editor, const std::optional<std::filesystem::path>& folder);

void install_download(const callbacks::Wiring& wiring);
void install_delete_vendor_luts(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::film

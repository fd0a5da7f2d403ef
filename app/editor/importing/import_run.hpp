#pragma once
// Copying photos from a memory card: the job the import thread takes, its outcome, the copy loop
// and the texts the user sees at the end.
#include "base/error.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::editor::importing {

inline constexpr std::string_view kTarget = "vantrel::editor::importing";

struct ImportJob {
    std::filesystem::path card;
    std::filesystem::path destination;
    // None: every photo of the card.
    std::optional<std::vector<std::filesystem::path>> photos;
    bool by_date = true;
    bool videos = false;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
};

struct Imported {
    // Copied or already there.
    std::vector<std::filesystem::path> files;
    std::uint64_t copied = 0;
    std::uint64_t already_there = 0;
    std::vector<std::string> failures;
    bool stopped = false;
    // The folder of the imported photo taken last (by its capture day; undated ones count as
    // older than any day); none when nothing was imported.
    std::optional<std::filesystem::path> newest_folder;
    // Found by the import thread once the copy is over, so that the end's work on the UI thread
    // doesn't grow with the photos: the folder the library opens (`folder_to_show`) and the
    // folders the sidebar shows opened under their common one (`folders_down_to`).
    std::optional<std::filesystem::path> shown_folder;
    std::vector<std::filesystem::path> opened_folders;
    // The card's photos that can't be opened, so aren't copied: "{folder/name}: {why}".
    std::vector<std::string> left_out;
};

struct ImportOutcome {
    std::filesystem::path destination;
    // The error of listing the card, or what was imported.
    base::Result<Imported> result;
    std::chrono::nanoseconds elapsed{0};
};

// The copy loop; `progress` (position, count) is called before each file. Reads the stop flag
// before each file: a file being copied is finished.
ImportOutcome run(const ImportJob& job, const std::function<void(std::size_t, std::size_t)>& progress);

// "{} photo{}" with grouped digits.
std::string photos_text(std::uint64_t count);
// "3 of 120".
std::string progress_text(std::size_t position, std::size_t count);
// The line the end of an import shows; what it left out is counted with the reason.
std::string finish_message(const Imported& imported, const std::filesystem::path& destination,
                           std::chrono::nanoseconds elapsed);
// The notice of the photos an import couldn't copy or left out, each named with its reason
// (title, text); none when there are neither.
std::optional<std::pair<std::string, std::string>> unimported_notice(const Imported& imported);
// The destination folder's name as the import dialog shows it: its last component, separators
// and "." at its end passed over (/media/photos/ is photos); empty when it ends in no name (the
// root, "..").
std::filesystem::path destination_name(const std::filesystem::path& folder);
// The deepest folder that holds every file; none for no files.
std::optional<std::filesystem::path> common_folder(const std::vector<std::filesystem::path>& files);
// The folder the library opens after an import: the deepest one that holds every imported photo
// when they all lie in it; photos spread over day folders open the newest day's, since the one
// that holds them all shows none of them. None for no files.
std::optional<std::filesystem::path> folder_to_show(const Imported& imported);
// The folders below `common` down to the files' own folders, those included, each once in the
// order the files first reach it: opened in the sidebar, they show the day folders an import
// filled under the folder it opens.
std::vector<std::filesystem::path> folders_down_to(const std::vector<std::filesystem::path>& files,
                                                   const std::filesystem::path& common);

}  // namespace vantrel::editor::importing

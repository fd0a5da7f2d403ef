#pragma once
// Import from memory cards: the card scan, capture dates, day folders and the copy that never
// writes over a file at the destination.
#include "base/error.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel_io::import {

// The photos (and, when asked, videos) to copy from the card (those of list_card that aren't left
// out), sorted by path component by component. Fails only when DCIM can't be listed.
base::Result<std::vector<std::filesystem::path>> scan_card(const std::filesystem::path& card_root,
                                                           bool include_videos);

// "YYYY-MM-DD" from the Exif capture date, else from the file's modification time as a day of
// the local calendar; nothing when neither can be had.
std::optional<std::string> capture_date(const std::filesystem::path& file);

// D, D/YYYY/YYYY-MM-DD or D/Undated. Creates nothing.
std::filesystem::path dated_folder(const std::filesystem::path& destination, bool by_date,
                                   const std::optional<std::string>& date);

struct CopyOutcome {
    enum class Kind { Copied, AlreadyPresent };
    Kind kind = Kind::Copied;
    std::filesystem::path path;

    static CopyOutcome copied(std::filesystem::path p) { return {Kind::Copied, std::move(p)}; }
    static CopyOutcome already_present(std::filesystem::path p) { return {Kind::AlreadyPresent, std::move(p)}; }
    bool operator==(const CopyOutcome&) const = default;
};

// Copies the file into the folder through a hidden ".NAME.part" file. A regular file of the same
// content already there is reported as present; a different file of the name makes the copy take
// the next free numbered name (NAME-2.EXT, NAME-3.EXT, ...). Nothing at the destination is ever
// replaced.
base::Result<CopyOutcome> copy_file(const std::filesystem::path& source, const std::filesystem::path& destination_folder);

}  // namespace vantrel_io::import
